#include "unicode_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LIROVAN_SSE2 1
#endif

namespace lirovan {

QList<QStringView> split_at_whitespace(QStringView text) {
    QList<QStringView> pieces;
    for_each_word(text, [&pieces](QStringView piece) { pieces.append(piece); });
    return pieces;
}

namespace {

constexpr char16_t DOTTED_CAPITAL_I = 0x0130;

} // namespace

bool lowercase_matches_at(QStringView text, qsizetype at, QStringView word) {
    const qsizetype last = word.size() - 1;
    for (qsizetype j = 0; j < last; ++j) {
        if (lowercase_ascii(text[at + j].unicode()) != word[j]) {
            return false;
        }
    }
    // The "i" of U+0130 is followed by its dot, so it can only end a match.
    const char16_t c = text[at + last].unicode();
    return lowercase_ascii(c) == word[last] || (c == DOTTED_CAPITAL_I && word[last] == u'i');
}

bool lowercase_contains(QStringView text, QStringView word) {
    if (word.isEmpty()) {
        return true; // as QString::contains has it
    }
    // Only a character that lowercases to the word's first letter can start a match (U+0130
    // only when the word is "i" alone, which lowercase_matches_at handles).
    const char16_t first = word[0].unicode();
    const qsizetype last_start = text.size() - word.size();
    for (qsizetype at = 0; at <= last_start; ++at) {
        const char16_t c = text[at].unicode();
        if ((lowercase_ascii(c) == first || c >= 0x80) && lowercase_matches_at(text, at, word)) {
            return true;
        }
    }
    return false;
}

// Only U+0130 lowercases to more than one character ("i" and a combining dot), and the
// dot is never in an ASCII word: such a character can end a prefix, never match inside.
bool lowercase_equals(QStringView text, QStringView word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (lowercase_ascii(text[i].unicode()) != word[i]) {
            return false;
        }
    }
    return true;
}

bool lowercase_starts_with(QStringView text, QStringView word) {
    return word.isEmpty() || (text.size() >= word.size() && lowercase_matches_at(text, 0, word));
}

qsizetype skip_fours_at_least(QStringView text, qsizetype at, char16_t bound) {
    constexpr std::uint64_t LANES = 0x0001000100010001;
    constexpr std::uint64_t HIGH_BITS = 0x8000800080008000;
    const char16_t* const data = text.utf16();
    const qsizetype size = text.size();
#ifdef LIROVAN_SSE2
    // Eight at a time where the processor has it: a character is below bound exactly when
    // bound minus it, saturated, is not zero. The group of eight that holds one is left to
    // the groups of four below, so the answer is the same.
    const __m128i bounds = _mm_set1_epi16(static_cast<short>(bound));
    const __m128i zero = _mm_setzero_si128();
    for (; at + 8 <= size; at += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(bounds, eight), zero)) != 0xFFFF) {
            break;
        }
    }
#endif
    for (; at + 4 <= size; at += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, data + at, sizeof four);
        // Nonzero exactly when one of the four characters is below bound.
        if (((four - LANES * bound) & ~four & HIGH_BITS) != 0) {
            break;
        }
    }
    return at;
}

qsizetype skip_below(QStringView text, qsizetype at, char16_t bound) {
    const char16_t* const data = text.utf16();
    const qsizetype size = text.size();
#ifdef LIROVAN_SSE2
    // A character is below bound exactly when it, less bound - 1 and saturated, is zero.
    const __m128i highest = _mm_set1_epi16(static_cast<short>(bound - 1));
    const __m128i zero = _mm_setzero_si128();
    for (; at + 8 <= size; at += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(eight, highest), zero)) != 0xFFFF) {
            break;
        }
    }
#endif
    while (at < size && data[at] < bound) {
        ++at;
    }
    return at;
}

qsizetype line_end_from(QStringView text, qsizetype from) {
    const char16_t* const data = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = from;
    while (at < size) {
        // Every line end is below U+000E.
        at = skip_fours_at_least(text, at, 0x0E);
        for (const qsizetype stop = std::min(at + 4, size); at < stop; ++at) {
            if (is_line_end(data[at])) {
                return at;
            }
        }
    }
    return size;
}

qsizetype code_point_count(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) {
            --count;
        }
    }
    return count;
}

QRegularExpression whole_string_pattern(const QString& pattern,
                                        QRegularExpression::PatternOptions extra) {
    QRegularExpression expression(QRegularExpression::anchoredPattern(pattern),
                                  extra | QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
}

bool matches_whole(const QRegularExpression& pattern, QStringView text) {
    return pattern.match(text).hasMatch();
}

} // namespace lirovan
