#pragma once

// The letter rule's line classes: headers (section lines) and chord lines, with the
// expressions they answer to and the token judging that chord lines rest on.

#include "clean/matchers.h"
#include "clean/token_verdicts.h"
#include "text/text_blocks.h"
#include "text/unicode_text.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

namespace lirovan {

// Whole-line patterns, built once on first use.
const QRegularExpression& SECTION_RE();
const QRegularExpression& SECTION_LABEL_RE();
const QRegularExpression& CHORD_RE();

// Lowercase lines that are headers on their own ("chords" among them).
const QSet<QString>& SECTION_WORDS();

// Lowercase tokens that count as chords although they name none ("n.c.", "x2", ...).
const QSet<QString>& FILLER_TOKENS();

bool is_section_line(QStringView line);

// A first look at a trimmed, non-empty line: false when it can be no header (with the
// English section words), from its first two characters. Inline, as every line asks.
inline bool _may_be_section_line(QStringView text) {
    switch (text[0].unicode()) {
    case u'[':
    case u'(':
    case u'<':
        return true;
    default:
        return _may_start_section_word(text, 0);
    }
}

bool is_chord_line(QStringView line);

// is_chord_line without its header test, for a caller that has just made that test itself:
// at least one chord token, and chord tokens at least 0.8 of those counted.
bool _chord_tokens_dominate(QStringView line);
// The same, with the verdict on each short chord name remembered for the next lines.
bool _chord_tokens_dominate(QStringView line, TokenVerdicts& verdicts);

// Marks that a token may carry at its ends; a token of nothing else is not counted.
inline bool is_token_edge(QChar c) {
    switch (c.unicode()) {
    case u'|':
    case u',':
    case u';':
    case u':':
        return true;
    default:
        return false;
    }
}

// A token's edge marks taken off both its ends.
inline QStringView strip_edges(QStringView token) {
    qsizetype start = 0;
    qsizetype end = token.size();
    while (start < end && is_token_edge(token[start])) {
        ++start;
    }
    while (end > start && is_token_edge(token[end - 1])) {
        --end;
    }
    return token.sliced(start, end - start);
}

// Marks that make a run counted as a chord token, as bars and pauses are written.
inline bool is_punctuation_run_character(QChar c) {
    switch (c.unicode()) {
    case u'.':
    case u'*':
    case u'-':
    case u'_':
    case u'/':
    case u'\\':
    case u'|':
        return true;
    default:
        return false;
    }
}

// Whether text is nothing but such marks (an empty text is).
inline bool is_punctuation_run(QStringView text) {
    return std::all_of(text.begin(), text.end(), is_punctuation_run_character);
}

// A chord name without the "." and "*" that may follow it.
inline QStringView strip_trailing_decoration(QStringView token) {
    qsizetype end = token.size();
    while (end > 0 && (token[end - 1] == u'.' || token[end - 1] == u'*')) {
        --end;
    }
    return token.first(end);
}

// The count behind _chord_tokens_dominate, for any rule that tells a chord token and any
// line: the line split at whitespace, tokens made of edge marks alone not counted.
template <typename IsChord> bool any_chord_tokens_dominate(QStringView line, IsChord is_chord) {
    const char16_t* const data = line.utf16();
    const qsizetype size = line.size();
    qsizetype counted = 0;
    qsizetype chords = 0;
    qsizetype at = 0;
    while (at < size) {
        at = blocks::skip_space_run(data, at, size);
        while (at < size && is_space(data[at])) {
            ++at;
        }
        const qsizetype start = at;
        while (at < size && !is_space(data[at])) {
            ++at;
        }
        const QStringView token(data + start, at - start);
        if (token.isEmpty() || std::all_of(token.begin(), token.end(), is_token_edge)) {
            continue;
        }
        ++counted;
        chords += is_chord(token) ? 1 : 0;
        // Each token that is no chord needs four chords to make up for it, and what is left
        // of the line holds at most one more token per two characters (a space and a
        // letter): a lyric line is settled after its first few words.
        if (4 * (counted - chords) > chords + (size - at) / 2) {
            return false;
        }
    }
    // 0.8 as a ratio of integers, so that exactly four in five counts.
    return chords >= 1 && 5 * chords >= 4 * counted;
}

// The same count for an ASCII line that fits a whitespace mask, as nearly every line does:
// the tokens are read off the mask, and their number bounds what the rest of the line can
// add. Empty for any other line.
template <typename IsChord>
std::optional<bool> ascii_chord_tokens_dominate(QStringView line, IsChord is_chord) {
    const qsizetype size = line.size();
    std::uint64_t spaces = 0;
    if (size > blocks::SPACE_MASK_UNITS || !blocks::ascii_space_mask(line.utf16(), size, spaces)) {
        return std::nullopt;
    }
    constexpr std::uint64_t ALL = ~std::uint64_t(0);
    std::uint64_t words = ~spaces & (size == blocks::SPACE_MASK_UNITS ? ALL : ~(ALL << size));
    auto left = qsizetype(std::popcount(words & ~(words << 1))); // tokens not looked at yet
    qsizetype chords = 0;
    qsizetype balance = 0; // 5 × chords − 4 × tokens counted: four in five at 0
    while (words != 0) {
        const int start = std::countr_zero(words);
        const std::uint64_t after = ~words & (ALL << start);
        const int end = after == 0 ? int(blocks::SPACE_MASK_UNITS) : std::countr_zero(after);
        words = after == 0 ? 0 : words & (ALL << end);
        --left;
        const QStringView token = line.sliced(start, end - start);
        if (std::all_of(token.begin(), token.end(), is_token_edge)) {
            continue;
        }
        const bool chord = is_chord(token);
        chords += chord ? 1 : 0;
        balance += chord ? 1 : -4;
        // Not even a chord in every token left would make up for those that are none.
        if (balance + left < 0) {
            return false;
        }
    }
    return chords >= 1 && balance >= 0;
}

// The count behind _chord_tokens_dominate, for any rule that tells a chord token.
template <typename IsChord> bool chord_tokens_dominate(QStringView line, IsChord is_chord) {
    if (const std::optional<bool> settled = ascii_chord_tokens_dominate(line, is_chord)) {
        return *settled;
    }
    return any_chord_tokens_dominate(line, is_chord);
}

// Judges one whitespace-free token; only is_chord_line needs it.
bool _token_is_chord(QStringView token);

} // namespace lirovan
