#include "token_verdicts.h"

namespace lirovan {

// A multiplicative hash of the token's sixteen bytes: its high bits pick the slot.
std::size_t TokenVerdicts::slot_of(const Key& key, qsizetype size) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, key.data(), sizeof low);
    std::memcpy(&high, key.data() + 4, sizeof high);
    const std::uint64_t mixed =
        (low ^ (high * 0x9E3779B97F4A7C15) ^ std::uint64_t(size)) * 0xBF58476D1CE4E5B9;
    return std::size_t(mixed >> 56); // 8 bits: SLOTS is 256
}

} // namespace lirovan
