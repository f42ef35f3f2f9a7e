#include "clean/matchers.h"

#include "text/unicode_text.h"

#include <array>
#include <initializer_list>

namespace lirovan {

namespace {

// Length in UTF-16 units of the decimal digit at text[at], 0 when there is none there.
qsizetype digit_at(QStringView text, qsizetype at) {
    const char16_t c = text[at].unicode();
    if (c < 0x80) {
        return c >= u'0' && c <= u'9' ? 1 : 0;
    }
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return QChar::isDigit(QChar::surrogateToUcs4(c, text[at + 1].unicode())) ? 2 : 0;
    }
    return QChar::isDigit(char32_t(c)) ? 1 : 0;
}

qsizetype skip_digits(QStringView text, qsizetype at) {
    while (at < text.size()) {
        const qsizetype width = digit_at(text, at);
        if (width == 0) {
            break;
        }
        at += width;
    }
    return at;
}

// The end of a case-insensitive word at text[at], or -1.
qsizetype word_end(QStringView text, qsizetype at, std::u16string_view word) {
    if (text.size() - at < qsizetype(word.size())) {
        return -1;
    }
    for (const char16_t letter : word) {
        if (!folds_to(text[at++].unicode(), letter)) {
            return -1;
        }
    }
    return at;
}

// What every expression ends with when the rest has matched: the subject must be valid
// UTF-16, which is checked last as most lines never get this far.
bool matched(QStringView text) {
    // Text without surrogates is valid; most subjects are short and have none, and this
    // look costs less than the call.
    for (const QChar c : text) {
        if (c.isSurrogate()) {
            return text.isValidUtf16();
        }
    }
    return true;
}

// A plain loop over a literal's characters, which the compiler unrolls.
template <std::size_t N> bool is_one_of(QChar c, const char16_t (&characters)[N]) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (characters[i] == c.unicode()) {
            return true;
        }
    }
    return false;
}

// (?:\s++x?+\d++)?+\s*+[\])>:]?+\s*+ and the end, from text[at].
bool label_rest_matches(QStringView text, qsizetype at) {
    const qsizetype spaced = skip_spaces(text, at);
    if (spaced > at) {
        qsizetype digits = spaced;
        if (digits < text.size() && folds_to(text[digits].unicode(), u'x')) {
            ++digits;
        }
        const qsizetype end = skip_digits(text, digits);
        if (end > digits) {
            at = end;
        }
    }
    at = skip_spaces(text, at);
    if (at < text.size() && is_one_of(text[at], u"])>:")) {
        ++at;
    }
    return skip_spaces(text, at) == text.size();
}

constexpr std::array<std::u16string_view, 14> LABEL_WORDS = {
    u"verse",        u"chorus",    u"refrain", u"bridge", u"intro", u"outro", u"solo",
    u"instrumental", u"interlude", u"ending",  u"lead",   u"riff",  u"tab",   u"tabs",
};

// "pre" or "post", then "-", " " or nothing, then "chorus": each way the word can end.
bool prefixed_chorus_matches(QStringView text, qsizetype at, std::u16string_view prefix) {
    const qsizetype after = word_end(text, at, prefix);
    if (after < 0) {
        return false;
    }
    if (after < text.size() && (text[after] == u'-' || text[after] == u' ')) {
        const qsizetype end = word_end(text, after + 1, u"chorus");
        if (end >= 0 && label_rest_matches(text, end)) {
            return true;
        }
    }
    const qsizetype end = word_end(text, after, u"chorus");
    return end >= 0 && label_rest_matches(text, end);
}

bool is_chord_root(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 && u >= u'A' && (u | 0x20) >= u'a' && (u | 0x20) <= u'g';
}

// Past the ASCII digits and any other decimal digits from text[at].
qsizetype skip_chord_digits(QStringView text, qsizetype at) {
    while (at < text.size() && text[at].unicode() >= u'0' && text[at].unicode() <= u'9') {
        ++at;
    }
    return at < text.size() && text[at].unicode() >= 0x80 ? skip_digits(text, at) : at;
}

// The chord name after its root, from the quality on: extension, altered note, added or
// lowered note, bass and remark, each optional; all but the quality have one way to match.
bool chord_tail_matches(QStringView text, qsizetype at) {
    const qsizetype n = text.size();
    at = skip_chord_digits(text, at);
    if (at == n) {
        return true; // most chord names end here
    }
    const auto optional_signed_number = [&](auto is_sign) {
        if (at < n && is_sign(text[at].unicode())) {
            const qsizetype end = skip_chord_digits(text, at + 1);
            if (end > at + 1) {
                at = end;
            }
        }
    };
    optional_signed_number([](char16_t c) { return c == u'#' || folds_to(c, u'b'); });
    optional_signed_number([](char16_t c) { return c == u'-' || c == u'+'; });
    if (at + 1 < n && text[at] == u'/' && is_chord_root(text[at + 1])) {
        at += 2;
        if (at < n && (text[at] == u'#' || folds_to(text[at].unicode(), u'b'))) {
            ++at;
        }
    }
    if (at < n && text[at] == u'(') {
        // The remark is the rest of the name when it holds a closing bracket at all: only
        // its first one can close it, and the name must end right there.
        qsizetype close = at + 1;
        while (close < n && text[close] != u')') {
            ++close;
        }
        if (close < n) {
            at = close + 1;
        }
    }
    return at == n;
}

// A quality that begins at text[at] and the tail after it; several can begin with the same
// letter ("m", "min" and "maj"), so each is tried.
bool quality_and_tail_match(QStringView text, qsizetype at) {
    const auto word_and_tail = [&](std::u16string_view word) {
        const qsizetype end = word_end(text, at, word);
        return end >= 0 && chord_tail_matches(text, end);
    };
    switch (folded_letter(text[at].unicode())) {
    case u'm':
        return chord_tail_matches(text, at + 1) || word_and_tail(u"min") || word_and_tail(u"maj");
    case u'd':
        return word_and_tail(u"dim");
    case u'a':
        return word_and_tail(u"aug") || word_and_tail(u"add");
    case u's':
        return word_and_tail(u"sus");
    default:
        return false;
    }
}

bool chord_after_accidental_matches(QStringView text, qsizetype at) {
    // The tail also matches at the end of the text, so text[at] exists below.
    return chord_tail_matches(text, at) || quality_and_tail_match(text, at);
}

} // namespace

bool _section_bracket_matches(QStringView text) {
    qsizetype at = skip_spaces(text, 0);
    if (at == text.size() || text[at] != u'[') {
        return false;
    }
    const qsizetype close = text.indexOf(u']', at + 1);
    if (close <= at + 1) {
        return false;
    }
    at = close + 1;
    const qsizetype spaced = skip_spaces(text, at);
    if (spaced > at && spaced < text.size() && text[spaced] == u'(') {
        const qsizetype end = text.indexOf(u')', spaced + 1);
        if (end >= 0) {
            at = end + 1;
        }
    }
    return skip_spaces(text, at) == text.size() && matched(text);
}

bool _section_label_matches(QStringView text) {
    qsizetype at = skip_spaces(text, 0);
    if (at < text.size() && is_one_of(text[at], u"[(<")) {
        at = skip_spaces(text, at + 1);
    }
    if (!_may_start_section_word(text, at)) {
        return false;
    }
    const char16_t first = folded_letter(text[at].unicode());
    for (const std::u16string_view word : LABEL_WORDS) {
        if (word[0] != first) {
            continue;
        }
        const qsizetype end = word_end(text, at, word);
        if (end >= 0 && label_rest_matches(text, end)) {
            return matched(text);
        }
    }
    return first == u'p' &&
           (prefixed_chorus_matches(text, at, u"pre") ||
            prefixed_chorus_matches(text, at, u"post")) &&
           matched(text);
}

// The accidental is tried taken and left: a "b" could also start the altered note.
bool _chord_name_matches(QStringView text) {
    if (text.isEmpty() || !is_chord_root(text[0])) {
        return false;
    }
    const bool accidental =
        text.size() > 1 && (text[1] == u'#' || folds_to(text[1].unicode(), u'b'));
    return ((accidental && chord_after_accidental_matches(text, 2)) ||
            chord_after_accidental_matches(text, 1)) &&
           matched(text);
}

bool _separator_matches(QStringView text) {
    const qsizetype start = skip_spaces(text, 0);
    qsizetype at = start;
    while (at < text.size() && is_one_of(text[at], u"-=_#*|")) {
        ++at;
    }
    return at - start >= 4 && skip_spaces(text, at) == text.size() && matched(text);
}

bool _page_label_matches(QStringView text) {
    const qsizetype start = skip_spaces(text, 0);
    for (const std::u16string_view word :
         {std::u16string_view(u"page"), std::u16string_view(u"pagina"),
          std::u16string_view(u"p\u00E1gina"), std::u16string_view(u"seite")}) {
        qsizetype at = -1;
        if (word[1] == u'\u00E1') {
            // The accented letter folds within its own pair only.
            at = word_end(text, start, u"p");
            if (at < 0 || at == text.size() || (text[at] != u'\u00E1' && text[at] != u'\u00C1')) {
                continue;
            }
            at = word_end(text, at + 1, u"gina");
        } else {
            at = word_end(text, start, word);
        }
        if (at < 0) {
            continue;
        }
        const qsizetype number = skip_spaces(text, at);
        const qsizetype number_end = skip_digits(text, number);
        if (number == at || number_end == number) {
            continue;
        }
        const qsizetype slash = skip_spaces(text, number_end);
        if (slash == text.size() || text[slash] != u'/') {
            continue;
        }
        const qsizetype second = skip_spaces(text, slash + 1);
        const qsizetype end = skip_digits(text, second);
        if (end > second && skip_spaces(text, end) == text.size()) {
            return matched(text);
        }
    }
    return false;
}

} // namespace lirovan
