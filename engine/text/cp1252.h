#pragma once

// The Windows-1252 code page, which decoding reads and encoding writes.

#include <array>
#include <optional>

namespace lirovan {

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the code page equals Latin-1.
// The five bytes the code page leaves undefined read as U+FFFD.
inline constexpr std::array<char16_t, 32> CP1252_HIGH = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The byte that holds code_point, or nothing where the code page has none.
inline std::optional<char> cp1252_byte(char32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
        return static_cast<char>(code_point);
    }
    for (std::size_t i = 0; i < CP1252_HIGH.size(); ++i) {
        if (CP1252_HIGH[i] == code_point && code_point != REPLACEMENT_CHARACTER) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace lirovan
