#pragma once

// The line patterns written out by hand, for the lines every song passes through; the
// expressions stay as their definition and as the tests' oracle.

#include <QStringView>

namespace lirovan {

// Hand-written forms of the line patterns, one pass each and no allocation. Each gives the
// answer of its expression (named beside it) on every text: Unicode whitespace and decimal
// digits, case-insensitive letters as the expressions fold them (the Kelvin sign is a "k",
// the long s an "s"), and no match at all for a text holding a lone surrogate, which the
// expressions refuse as invalid UTF-16.

bool _section_bracket_matches(QStringView text); // SECTION_RE
bool _section_label_matches(QStringView text);   // SECTION_LABEL_RE
bool _chord_name_matches(QStringView text);      // CHORD_RE
bool _separator_matches(QStringView text);       // SEPARATOR_RE
bool _page_label_matches(QStringView text);      // PAGE_LABEL_RE

// c as the case-insensitive patterns compare it, when that is an ASCII letter; else 0.
// Besides ASCII only the long s (as "s") and the Kelvin sign (as "k") fold to one.
inline char16_t folded_letter(char16_t c) {
    if (c < 0x80) {
        const char16_t lower = c | 0x20;
        return lower >= u'a' && lower <= u'z' ? lower : char16_t(0);
    }
    return c == 0x017F ? u's' : c == 0x212A ? u'k' : char16_t(0);
}

// Whether c matches the lowercase ASCII letter of a case-insensitive pattern.
inline bool folds_to(char16_t c, char16_t letter) {
    return folded_letter(c) == letter;
}

// Whether a header word (of SECTION_LABEL_RE or of the section word table) can begin at
// text[at]: every one begins with one of a few pairs of letters and has at least three, so
// a look at two letters turns most lines away. Inline, as every line asks.
inline bool _may_start_section_word(QStringView text, qsizetype at) {
    if (text.size() - at < 3) {
        return false;
    }
    const char16_t second = folded_letter(text[at + 1].unicode());
    switch (folded_letter(text[at].unicode())) {
    case u'v': // verse
    case u'l': // lead
        return second == u'e';
    case u'c': // chorus, chords
        return second == u'h';
    case u'r': // refrain, riff
        return second == u'e' || second == u'i';
    case u'b': // bridge
        return second == u'r';
    case u'i': // intro, instrumental, interlude
    case u'e': // ending
        return second == u'n';
    case u'o': // outro
        return second == u'u';
    case u's': // solo
        return second == u'o';
    case u't': // tab, tabs
        return second == u'a';
    case u'p': // pre-chorus, post-chorus
        return second == u'r' || second == u'o';
    default:
        return false;
    }
}

} // namespace lirovan
