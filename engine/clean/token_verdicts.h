#pragma once

// What the chord test found of each short token of a song, remembered for its other lines.

#include <QStringView>
#include <array>
#include <cstdint>
#include <cstring>

namespace lirovan {

// A song names a handful of chords, hundreds of times: the verdict on each distinct short
// token is worked out once and remembered, for the lines of one song. Tokens longer than
// eight characters are judged every time (they are rare, and mostly words).
class TokenVerdicts {
public:
    template <typename Judge> bool judged(QStringView token, Judge judge) {
        if (token.size() > qsizetype(MAX_SIZE)) {
            return judge(token);
        }
        Key key{};
        for (qsizetype i = 0; i < token.size(); ++i) {
            key[std::size_t(i)] = token[i].unicode();
        }
        Entry& entry = entries_[slot_of(key, token.size())];
        if (entry.size != token.size() + 1 || entry.key != key) {
            entry = Entry{key, std::uint8_t(token.size() + 1), judge(token)};
        }
        return entry.chord;
    }

private:
    static constexpr std::size_t MAX_SIZE = 8;
    static constexpr std::size_t SLOTS = 256;   // slot_of keeps eight bits of its hash
    using Key = std::array<char16_t, MAX_SIZE>; // the token, zero after its end

    struct Entry {
        Key key{};
        std::uint8_t size = 0; // the token's size plus one; 0 for a slot not used yet
        bool chord = false;
    };

    // A multiplicative hash of the token's sixteen bytes: its high bits pick the slot.
    static std::size_t slot_of(const Key& key, qsizetype size) {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::memcpy(&low, key.data(), sizeof low);
        std::memcpy(&high, key.data() + 4, sizeof high);
        const std::uint64_t mixed =
            (low ^ (high * 0x9E3779B97F4A7C15) ^ std::uint64_t(size)) * 0xBF58476D1CE4E5B9;
        return std::size_t(mixed >> 56); // 8 bits: SLOTS is 256
    }

    std::array<Entry, SLOTS> entries_{};
};

} // namespace lirovan
