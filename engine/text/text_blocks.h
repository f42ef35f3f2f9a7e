#pragma once

// Whole songs pass through decoding, cleaning, the ChordPro and capo looks and encoding,
// nearly all of them ASCII; these loops take the text a block at a time and leave every
// character that needs a closer look to the caller. They know nothing of the rules: a look
// for what one rule wants lives beside that rule. SSE2 (part of every x86-64 processor) takes
// sixteen bytes a step; elsewhere the portable forms take eight, in a 64-bit word. Both forms are
// always compiled, so that the tests hold one against the other on any machine.

#include <QtAlgorithms>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define LIROVAN_TEXT_BLOCKS_SSE2 1
#include <emmintrin.h>
#endif

namespace lirovan::blocks {

// The most units ascii_space_mask takes: one bit each in a 64-bit word.
constexpr qsizetype SPACE_MASK_UNITS = 64;

namespace portable {

constexpr std::uint64_t UNIT_LANES = 0x0001000100010001;
constexpr std::uint64_t UNIT_HIGH_BITS = 0x8000800080008000;

inline std::uint64_t load_four(const char16_t* data) {
    std::uint64_t four = 0;
    std::memcpy(&four, data, sizeof four);
    return four;
}

// Nonzero exactly when one of the four units equals value (at most 0x7FFF).
inline std::uint64_t has_unit(std::uint64_t four, char16_t value) {
    const std::uint64_t differences = four ^ (UNIT_LANES * value);
    return (differences - UNIT_LANES) & ~differences & UNIT_HIGH_BITS;
}

// How many units of in[0..size) are ASCII before the first that is not; those are copied
// to out as bytes.
inline qsizetype narrow_ascii(const char16_t* in, qsizetype size, char* out) {
    constexpr std::uint64_t NOT_ASCII = 0xFF80FF80FF80FF80;
    qsizetype at = 0;
    for (; at + 4 <= size; at += 4) {
        if ((load_four(in + at) & NOT_ASCII) != 0) {
            break;
        }
        for (qsizetype i = 0; i < 4; ++i) {
            out[at + i] = static_cast<char>(in[at + i]);
        }
    }
    for (; at < size && in[at] < 0x80; ++at) {
        out[at] = static_cast<char>(in[at]);
    }
    return at;
}

// How many bytes of in[0..size) are ASCII before the first that is not; those are copied
// to out as UTF-16 units.
inline qsizetype widen_ascii(const unsigned char* in, qsizetype size, char16_t* out) {
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, in + at, sizeof eight);
        if ((eight & 0x8080808080808080) != 0) {
            break;
        }
        for (qsizetype i = 0; i < 8; ++i) {
            out[at + i] = in[at + i];
        }
    }
    for (; at < size && in[at] < 0x80; ++at) {
        out[at] = in[at];
    }
    return at;
}

// Index of the first '[' or '{' in data[from..size), or size.
inline qsizetype find_bracket_or_brace(const char16_t* data, qsizetype from, qsizetype size) {
    qsizetype at = from;
    // Setting bit 5 makes both marks, and only them, U+007B.
    for (; at + 4 <= size; at += 4) {
        if (has_unit(load_four(data + at) | (UNIT_LANES * 0x20), 0x7B) != 0) {
            break;
        }
    }
    for (; at < size; ++at) {
        if (data[at] == u'[' || data[at] == u'{') {
            return at;
        }
    }
    return size;
}

// Index of the first unit at or below U+000D in data[from..size), or size: every line end
// is one, and so are tabs and other controls, which the caller looks past.
inline qsizetype find_control(const char16_t* data, qsizetype from, qsizetype size) {
    qsizetype at = from;
    for (; at + 4 <= size; at += 4) {
        const std::uint64_t four = load_four(data + at);
        if (((four - UNIT_LANES * 0x0E) & ~four & UNIT_HIGH_BITS) != 0) {
            break;
        }
    }
    for (; at < size; ++at) {
        if (data[at] <= 0x0D) {
            return at;
        }
    }
    return size;
}

// How many units of data[0..size) are value, an ASCII character other than NUL.
inline qsizetype count_unit(const char16_t* data, qsizetype size, char16_t value) {
    qsizetype count = 0;
    for (qsizetype at = 0; at < size; ++at) {
        count += data[at] == value ? 1 : 0;
    }
    return count;
}

inline bool is_line_end(char16_t unit) {
    return unit == u'\n' || unit == u'\r' || unit == u'\f';
}

// Calls visit(start) with the start of every line of data[0..size), in order: 0 and the place
// after each line end (line feed, carriage return or form feed), size among them when the
// text ends with one. Stops when visit gives false.
template <typename Visit>
void for_each_line_start(const char16_t* data, qsizetype size, Visit visit) {
    if (!visit(qsizetype(0))) {
        return;
    }
    for (qsizetype at = find_control(data, 0, size); at < size;
         at = find_control(data, at + 1, size)) {
        if (is_line_end(data[at]) && !visit(at + 1)) {
            return;
        }
    }
}

// Index of the first unit at or above bound in data[from..size), or size.
inline qsizetype find_at_least(const char16_t* data, qsizetype from, qsizetype size,
                               char16_t bound) {
    qsizetype at = from;
    while (at < size && data[at] < bound) {
        ++at;
    }
    return at;
}

// Index of the first unit that is a or b (each at most 0x7FFF) in data[from..size), or size.
inline qsizetype find_either(const char16_t* data, qsizetype from, qsizetype size, char16_t a,
                             char16_t b) {
    qsizetype at = from;
    for (; at + 4 <= size; at += 4) {
        const std::uint64_t four = load_four(data + at);
        if ((has_unit(four, a) | has_unit(four, b)) != 0) {
            break;
        }
    }
    while (at < size && data[at] != a && data[at] != b) {
        ++at;
    }
    return at;
}

// Index of the first unit that is a or b (each at most 0x7FFF), or at or above bound, in
// data[from..size), or size: two searches in one look.
inline qsizetype find_either_or_at_least(const char16_t* data, qsizetype from, qsizetype size,
                                         char16_t a, char16_t b, char16_t bound) {
    qsizetype at = from;
    while (at < size && data[at] != a && data[at] != b && data[at] < bound) {
        ++at;
    }
    return at;
}

// Index of the first line feed in data[from..size), or size; has_tab is set when a tab comes
// before it. Only a group of four holding a unit below U+000B, as both are, is looked at
// one by one.
inline qsizetype find_line_feed(const char16_t* data, qsizetype from, qsizetype size,
                                bool& has_tab) {
    qsizetype at = from;
    while (at < size) {
        for (; at + 4 <= size; at += 4) {
            const std::uint64_t four = load_four(data + at);
            if (((four - UNIT_LANES * 0x0B) & ~four & UNIT_HIGH_BITS) != 0) {
                break;
            }
        }
        for (const qsizetype stop = std::min(at + 4, size); at < stop; ++at) {
            if (data[at] == u'\n') {
                return at;
            }
            has_tab = has_tab || data[at] == u'\t';
        }
    }
    return size;
}

// Past the run of U+0020 that starts at data[from], four units a step: chord lines put long
// runs between their chords.
inline qsizetype skip_space_run(const char16_t* data, qsizetype from, qsizetype size) {
    constexpr std::uint64_t FOUR_SPACES = UNIT_LANES * u' ';
    qsizetype at = from;
    while (at + 4 <= size && load_four(data + at) == FOUR_SPACES) {
        at += 4;
    }
    while (at < size && data[at] == u' ') {
        ++at;
    }
    return at;
}

// For data[0..size), size at most SPACE_MASK_UNITS: false when a unit is not ASCII;
// otherwise true, with bit i of spaces set exactly when unit i is ASCII whitespace (U+0020,
// U+0009 to U+000D).
inline bool ascii_space_mask(const char16_t* data, qsizetype size, std::uint64_t& spaces) {
    std::uint64_t mask = 0;
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = data[at];
        if (unit >= 0x80) {
            return false;
        }
        if (unit == u' ' || (unit >= u'\t' && unit <= u'\r')) {
            mask |= std::uint64_t(1) << at;
        }
    }
    spaces = mask;
    return true;
}

} // namespace portable

#ifdef LIROVAN_TEXT_BLOCKS_SSE2

namespace sse2 {

inline __m128i load(const void* data) {
    return _mm_loadu_si128(static_cast<const __m128i*>(data));
}

// One bit per byte of the units at or above U+0080 (a saturating add carries them, and only
// them, into bit 15), in the mask's odd bits.
inline int not_ascii_mask(__m128i units) {
    return _mm_movemask_epi8(_mm_adds_epu16(units, _mm_set1_epi16(0x7F80))) & 0xAAAA;
}

// Copies eight units as bytes when all are ASCII.
inline bool narrow_eight(const char16_t* in, char* out) {
    const __m128i eight = load(in);
    if (not_ascii_mask(eight) != 0) {
        return false;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(eight, eight));
    return true;
}

// Copies sixteen units as bytes when all are ASCII.
inline bool narrow_sixteen(const char16_t* in, char* out) {
    const __m128i low = load(in);
    const __m128i high = load(in + 8);
    // A unit is below U+0080 in both halves exactly when it is in their union.
    if (not_ascii_mask(_mm_or_si128(low, high)) != 0) {
        return false;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
    return true;
}

// The last block again, overlapping what is done, rather than the rest one by one.
inline qsizetype narrow_ascii(const char16_t* in, qsizetype size, char* out) {
    qsizetype at = 0;
    if (size >= 16) {
        while (at + 16 <= size && narrow_sixteen(in + at, out + at)) {
            at += 16;
        }
        if (at + 16 > size && (at == size || narrow_sixteen(in + size - 16, out + size - 16))) {
            return size;
        }
    } else if (size >= 8 && narrow_eight(in, out)) {
        at = 8;
        if (narrow_eight(in + size - 8, out + size - 8)) {
            return size;
        }
    }
    return at + portable::narrow_ascii(in + at, size - at, out + at);
}

inline qsizetype widen_ascii(const unsigned char* in, qsizetype size, char16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    qsizetype at = 0;
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = load(in + at);
        if (_mm_movemask_epi8(bytes) != 0) {
            break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    return at + portable::widen_ascii(in + at, size - at, out + at);
}

// Bits of the bytes of the units among the next eight that are '[' or '{'.
inline int mark_mask(const char16_t* data) {
    const __m128i folded = _mm_or_si128(load(data), _mm_set1_epi16(0x20));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(folded, _mm_set1_epi16(0x7B)));
}

inline qsizetype find_bracket_or_brace(const char16_t* data, qsizetype from, qsizetype size) {
    qsizetype at = from;
    // Sixty-four units a step, as marks are rare and the text long. The units are packed to
    // bytes first: packing turns every unit above U+00FF into 0x00 or 0xFF, neither a mark.
    const auto marks_in = [data](qsizetype at) {
        const __m128i bytes = _mm_packus_epi16(load(data + at), load(data + at + 8));
        return _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8(0x7B));
    };
    for (; at + 64 <= size; at += 64) {
        const __m128i first = marks_in(at);
        const __m128i second = marks_in(at + 16);
        const __m128i third = marks_in(at + 32);
        const __m128i fourth = marks_in(at + 48);
        const __m128i any = _mm_or_si128(_mm_or_si128(first, second), _mm_or_si128(third, fourth));
        if (_mm_movemask_epi8(any) != 0) {
            // One bit for each of the sixty-four units, as each is one byte now.
            const quint64 mask = quint64(quint32(_mm_movemask_epi8(first))) |
                                 quint64(quint32(_mm_movemask_epi8(second))) << 16 |
                                 quint64(quint32(_mm_movemask_epi8(third))) << 32 |
                                 quint64(quint32(_mm_movemask_epi8(fourth))) << 48;
            return at + qCountTrailingZeroBits(mask);
        }
    }
    for (; at + 8 <= size; at += 8) {
        if (const int mask = mark_mask(data + at); mask != 0) {
            return at + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
        }
    }
    return portable::find_bracket_or_brace(data, at, size);
}

inline qsizetype find_control(const char16_t* data, qsizetype from, qsizetype size) {
    const __m128i thirteen = _mm_set1_epi16(0x0D);
    const __m128i zero = _mm_setzero_si128();
    qsizetype at = from;
    for (; at + 8 <= size; at += 8) {
        // Saturating subtraction leaves zero exactly for the units at or below U+000D.
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(load(data + at), thirteen), zero);
        if (const int mask = _mm_movemask_epi8(low); mask != 0) {
            return at + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
        }
    }
    return portable::find_control(data, at, size);
}

// The sum of the sixteen byte lanes: the sums of the two halves' bytes land in the low bits
// of each 64-bit half.
inline qsizetype sum_of_lanes(__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
}

inline qsizetype count_unit(const char16_t* data, qsizetype size, char16_t value) {
    Q_ASSERT(value > 0 && value < 0x80);
    // Packed to bytes, as above: no unit but value itself becomes value's byte.
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    const __m128i zero = _mm_setzero_si128();
    qsizetype count = 0;
    qsizetype at = 0;
    while (at + 32 <= size) {
        // Each equal unit adds one to its byte lane, at most two a step: 127 steps cannot
        // overflow a lane.
        __m128i lanes = zero;
        for (int step = 0; step < 127 && at + 32 <= size; ++step, at += 32) {
            const __m128i first = _mm_packus_epi16(load(data + at), load(data + at + 8));
            const __m128i second = _mm_packus_epi16(load(data + at + 16), load(data + at + 24));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(first, wanted));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(second, wanted));
        }
        count += sum_of_lanes(lanes);
    }
    return count + portable::count_unit(data + at, size - at, value);
}

// Calls visit(start) as the portable form does, taking the line ends from a mask of sixteen
// units at a time: packed to bytes (every unit above U+00FF becomes 0x00 or 0xFF, no line
// end), one bit for each.
template <typename Visit>
void for_each_line_start(const char16_t* data, qsizetype size, Visit visit) {
    if (!visit(qsizetype(0))) {
        return;
    }
    qsizetype at = 0;
    for (; at + 16 <= size; at += 16) {
        const __m128i bytes = _mm_packus_epi16(load(data + at), load(data + at + 8));
        const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\f')));
        for (quint32 mask = quint32(_mm_movemask_epi8(ends)); mask != 0; mask &= mask - 1) {
            if (!visit(at + qCountTrailingZeroBits(mask) + 1)) {
                return;
            }
        }
    }
    for (; at < size; ++at) {
        if (portable::is_line_end(data[at]) && !visit(at + 1)) {
            return;
        }
    }
}

inline qsizetype find_at_least(const char16_t* data, qsizetype from, qsizetype size,
                               char16_t bound) {
    // A unit is below bound exactly when it, less bound - 1 and saturated, is zero.
    const __m128i highest = _mm_set1_epi16(static_cast<short>(bound - 1));
    const __m128i zero = _mm_setzero_si128();
    qsizetype at = from;
    for (; at + 8 <= size; at += 8) {
        const __m128i below = _mm_cmpeq_epi16(_mm_subs_epu16(load(data + at), highest), zero);
        if (const int mask = _mm_movemask_epi8(below); mask != 0xFFFF) {
            return at + qCountTrailingZeroBits(static_cast<quint32>(~mask)) / 2;
        }
    }
    return portable::find_at_least(data, at, size, bound);
}

inline qsizetype find_either(const char16_t* data, qsizetype from, qsizetype size, char16_t a,
                             char16_t b) {
    const __m128i first = _mm_set1_epi16(static_cast<short>(a));
    const __m128i second = _mm_set1_epi16(static_cast<short>(b));
    qsizetype at = from;
    for (; at + 8 <= size; at += 8) {
        const __m128i units = load(data + at);
        const __m128i found =
            _mm_or_si128(_mm_cmpeq_epi16(units, first), _mm_cmpeq_epi16(units, second));
        if (const int mask = _mm_movemask_epi8(found); mask != 0) {
            return at + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
        }
    }
    return portable::find_either(data, at, size, a, b);
}

inline qsizetype find_either_or_at_least(const char16_t* data, qsizetype from, qsizetype size,
                                         char16_t a, char16_t b, char16_t bound) {
    const __m128i first = _mm_set1_epi16(static_cast<short>(a));
    const __m128i second = _mm_set1_epi16(static_cast<short>(b));
    // As in find_at_least: below bound exactly when, less bound - 1 and saturated, zero.
    const __m128i highest = _mm_set1_epi16(static_cast<short>(bound - 1));
    const __m128i zero = _mm_setzero_si128();
    qsizetype at = from;
    for (; at + 8 <= size; at += 8) {
        const __m128i units = load(data + at);
        const __m128i either =
            _mm_or_si128(_mm_cmpeq_epi16(units, first), _mm_cmpeq_epi16(units, second));
        const __m128i high = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_subs_epu16(units, highest), zero),
                                              _mm_set1_epi16(-1));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(either, high)); mask != 0) {
            return at + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
        }
    }
    return portable::find_either_or_at_least(data, at, size, a, b, bound);
}

inline qsizetype find_line_feed(const char16_t* data, qsizetype from, qsizetype size,
                                bool& has_tab) {
    const __m128i line_feed = _mm_set1_epi16(u'\n');
    const __m128i tab = _mm_set1_epi16(u'\t');
    qsizetype at = from;
    for (; at + 8 <= size; at += 8) {
        const __m128i units = load(data + at);
        const auto feeds = quint32(_mm_movemask_epi8(_mm_cmpeq_epi16(units, line_feed)));
        const auto tabs = quint32(_mm_movemask_epi8(_mm_cmpeq_epi16(units, tab)));
        if (feeds != 0) {
            // Two bits a unit: the tabs that count are those below the feed's bits.
            const quint32 first = qCountTrailingZeroBits(feeds);
            has_tab = has_tab || (tabs & ((1U << first) - 1)) != 0;
            return at + first / 2;
        }
        has_tab = has_tab || tabs != 0;
    }
    return portable::find_line_feed(data, at, size, has_tab);
}

// Calls visit(start + place) for each unit whose bits mask holds, in order.
template <typename Visit> void visit_marks(quint32 mask, qsizetype start, Visit visit) {
    while (mask != 0) {
        const quint32 place = qCountTrailingZeroBits(mask);
        mask &= ~(3U << place); // both bits of the unit
        visit(start + place / 2);
    }
}

// One bit for each of the eight units that is ASCII whitespace; a unit at or above
// U+0080 reads as negative or above U+000D, so it never sets one.
inline std::uint64_t space_bits(__m128i units) {
    const auto lanes = [](char16_t unit) { return _mm_set1_epi16(static_cast<short>(unit)); };
    const __m128i controls = _mm_and_si128(_mm_cmpgt_epi16(units, lanes(u'\t' - 1)),
                                           _mm_cmplt_epi16(units, lanes(u'\r' + 1)));
    const __m128i spaces = _mm_or_si128(_mm_cmpeq_epi16(units, lanes(u' ')), controls);
    return std::uint64_t(_mm_movemask_epi8(_mm_packs_epi16(spaces, spaces)) & 0xFF);
}

inline bool ascii_space_mask(const char16_t* data, qsizetype size, std::uint64_t& spaces) {
    if (size < 8) {
        return portable::ascii_space_mask(data, size, spaces);
    }
    std::uint64_t mask = 0;
    __m128i seen = _mm_setzero_si128();
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        const __m128i units = load(data + at);
        seen = _mm_or_si128(seen, units);
        mask |= space_bits(units) << at;
    }
    if (at < size) {
        // The last eight units as one block: those already seen give the same bits again.
        const qsizetype block = size - 8;
        const __m128i units = load(data + block);
        seen = _mm_or_si128(seen, units);
        mask |= space_bits(units) << block;
    }
    if (not_ascii_mask(seen) != 0) {
        return false;
    }
    spaces = mask;
    return true;
}

} // namespace sse2

using portable::skip_space_run; // a run is shorter than a block
using sse2::ascii_space_mask;
using sse2::count_unit;
using sse2::find_at_least;
using sse2::find_bracket_or_brace;
using sse2::find_control;
using sse2::find_either;
using sse2::find_either_or_at_least;
using sse2::find_line_feed;
using sse2::for_each_line_start;
using sse2::narrow_ascii;
using sse2::widen_ascii;

#else

using portable::ascii_space_mask;
using portable::count_unit;
using portable::find_at_least;
using portable::find_bracket_or_brace;
using portable::find_control;
using portable::find_either;
using portable::find_either_or_at_least;
using portable::find_line_feed;
using portable::for_each_line_start;
using portable::narrow_ascii;
using portable::skip_space_run;
using portable::widen_ascii;

#endif

// Index of the first unit that is unit (at most 0x7FFF) in data[from..size), or size.
inline qsizetype find_unit(const char16_t* data, qsizetype from, qsizetype size, char16_t unit) {
    return find_either(data, from, size, unit, unit);
}

// Index of the first line end (line feed, carriage return or form feed) in data[from..size),
// or size.
inline qsizetype find_line_end(const char16_t* data, qsizetype from, qsizetype size) {
    for (qsizetype at = find_control(data, from, size); at < size;
         at = find_control(data, at + 1, size)) {
        if (portable::is_line_end(data[at])) {
            return at;
        }
    }
    return size;
}

} // namespace lirovan::blocks
