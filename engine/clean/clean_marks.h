#pragma once

// What the cleaning rules look for inside a line, found a block at a time: the first letters
// of the rule words and the marks of the chord-free rewrite. Both forms, as in text_blocks.h.

#include "text/text_blocks.h"

namespace lirovan::blocks {

namespace portable {

// Whether unit is one of what the cleaning rules look for inside a line: the first letters
// of "please note", "chord" and "riff" in either case, '|' and '-'.
inline bool is_rule_mark(char16_t unit) {
    switch (unit) {
    case u'p':
    case u'P':
    case u'c':
    case u'C':
    case u'r':
    case u'R':
    case u'|':
    case u'-':
        return true;
    default:
        return false;
    }
}

// Calls visit(at) for each unit of data[0..size) that is_rule_mark, in order.
template <typename Visit>
void for_each_rule_mark(const char16_t* data, qsizetype size, Visit visit) {
    for (qsizetype at = 0; at < size; ++at) {
        if (is_rule_mark(data[at])) {
            visit(at);
        }
    }
}

// Whether the chord-free rewrite must look at data[at]: a bracket, a control, a unit outside
// ASCII (whitespace among them), or a space before a space.
inline bool is_chord_free_mark(const char16_t* data, qsizetype at, qsizetype size) {
    const char16_t unit = data[at];
    return unit < 0x20 || unit >= 0x80 || unit == u'(' || unit == u')' ||
           (unit == u' ' && at + 1 < size && data[at + 1] == u' ');
}

// Index of the first unit of data[from..size) that is_chord_free_mark, or size. Single spaces
// between words are passed over, so that most lyric lines need no stop at all.
inline qsizetype find_chord_free_mark(const char16_t* data, qsizetype from, qsizetype size) {
    qsizetype at = from;
    while (at < size && !is_chord_free_mark(data, at, size)) {
        ++at;
    }
    return at;
}

} // namespace portable

#ifdef LIROVAN_TEXT_BLOCKS_SSE2

namespace sse2 {

// Bits of the bytes of the units among the next eight that is_rule_mark: with the case bit
// set, only the two cases of each letter equal the lowercase letter.
inline int rule_mark_mask(const char16_t* data) {
    const auto lanes = [](char16_t unit) { return _mm_set1_epi16(static_cast<short>(unit)); };
    const __m128i units = load(data);
    const __m128i lower = _mm_or_si128(units, lanes(0x20));
    const __m128i letters = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(lower, lanes(u'p')), _mm_cmpeq_epi16(lower, lanes(u'c'))),
        _mm_cmpeq_epi16(lower, lanes(u'r')));
    const __m128i marks =
        _mm_or_si128(_mm_cmpeq_epi16(units, lanes(u'|')), _mm_cmpeq_epi16(units, lanes(u'-')));
    return _mm_movemask_epi8(_mm_or_si128(letters, marks));
}

template <typename Visit>
void for_each_rule_mark(const char16_t* data, qsizetype size, Visit visit) {
    if (size < 8) {
        portable::for_each_rule_mark(data, size, visit);
        return;
    }
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        visit_marks(quint32(rule_mark_mask(data + at)), at, visit);
    }
    if (at < size) {
        // The last eight units as one block, without the bits of those already visited.
        const qsizetype block = size - 8;
        const quint32 done = (1U << (2 * (at - block))) - 1;
        visit_marks(quint32(rule_mark_mask(data + block)) & ~done, block, visit);
    }
}

// Bits of the bytes of the eight units from data on that is_chord_free_mark; data[8] is read
// to tell whether the last of them is a space before a space.
inline int chord_free_mark_mask(const char16_t* data) {
    const auto lanes = [](char16_t unit) { return _mm_set1_epi16(static_cast<short>(unit)); };
    const __m128i zero = _mm_setzero_si128();
    const __m128i units = load(data);
    const __m128i next = load(data + 1);
    // Below a space or outside ASCII: less 0x20 (wrapping), the unit is at or above 0x60, which
    // a saturating subtraction of 0x5F leaves nonzero.
    const __m128i printable =
        _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(units, lanes(0x20)), lanes(0x5F)), zero);
    // "(" and ")" differ in their last bit alone.
    const __m128i brackets = _mm_cmpeq_epi16(_mm_or_si128(units, lanes(1)), lanes(u')'));
    const __m128i two_spaces =
        _mm_and_si128(_mm_cmpeq_epi16(units, lanes(u' ')), _mm_cmpeq_epi16(next, lanes(u' ')));
    return _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(printable, lanes(0xFFFF)),
                                          _mm_or_si128(brackets, two_spaces)));
}

inline qsizetype find_chord_free_mark(const char16_t* data, qsizetype from, qsizetype size) {
    qsizetype at = from;
    for (; at + 9 <= size; at += 8) {
        if (const int mask = chord_free_mark_mask(data + at); mask != 0) {
            return at + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
        }
    }
    // What is left but the last unit, as one block that overlaps what is done (no mark was
    // there, and none is found there again), rather than one unit at a time.
    if (at + 1 < size && size - 9 >= from) {
        const qsizetype block = size - 9;
        if (const int mask = chord_free_mark_mask(data + block); mask != 0) {
            return block + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
        }
        at = size - 1;
    }
    return portable::find_chord_free_mark(data, at, size);
}

} // namespace sse2

using sse2::find_chord_free_mark;
using sse2::for_each_rule_mark;

#else

using portable::find_chord_free_mark;
using portable::for_each_rule_mark;

#endif

} // namespace lirovan::blocks
