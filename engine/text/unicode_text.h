#pragma once

// Unicode whitespace, trimming, word walks and case-insensitive ASCII comparison over views,
// with no rule of the program in them.

#include <QChar>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace lirovan {

// Whitespace exactly as the engine's regular expressions see it (\s with Unicode
// properties), so that hand-written trimming and splitting agree with every pattern.
// PCRE2 still counts the Mongolian vowel separator, which Unicode no longer does.
inline bool is_space(QChar c) {
    const char16_t u = c.unicode();
    if (u <= u' ') { // ordered so that a printable ASCII character costs two comparisons
        return u == u' ' || (u >= u'\t' && u <= u'\r');
    }
    return u >= 0x80 && (c.isSpace() || u == 0x180E);
}

inline QStringView right_trimmed(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && is_space(text[end - 1])) {
        --end;
    }
    return text.first(end);
}

inline QStringView trimmed(QStringView text) {
    const QStringView right = right_trimmed(text);
    qsizetype start = 0;
    while (start < right.size() && is_space(right[start])) {
        ++start;
    }
    return right.sliced(start);
}

// Past the whitespace from text[at].
inline qsizetype skip_spaces(QStringView text, qsizetype at) {
    while (at < text.size() && is_space(text[at])) {
        ++at;
    }
    return at;
}

// Calls visit with each piece between runs of whitespace, in order; no empty pieces.
template <typename Visit> void for_each_word(QStringView text, Visit visit) {
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_space(text[at])) {
            ++at;
        }
        const qsizetype start = at;
        while (at < text.size() && !is_space(text[at])) {
            ++at;
        }
        if (at > start) {
            visit(text.sliced(start, at - start));
        }
    }
}

QList<QStringView> split_at_whitespace(QStringView text);

// What a character's lowercase form is when that is one ASCII character, else 0. Apart
// from ASCII, only the Kelvin sign lowercases to ASCII; U+0130 lowercases to "i" and a
// combining dot, which lowercase_matches_at handles.
inline char16_t lowercase_ascii(char16_t c) {
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    return c == 0x212A ? u'k' : char16_t(0);
}

// Whether text.toLower() has word, a lowercase ASCII word, where text[at] is lowercased;
// text[at..] holds at least as many characters as word.
bool lowercase_matches_at(QStringView text, qsizetype at, QStringView word);

// Whether text.toLower() holds word, a lowercase ASCII word, without a lowercase copy of
// what may be a very long line.
bool lowercase_contains(QStringView text, QStringView word);

// Whether text.toLower() is word, or begins with it; word is lowercase ASCII.
bool lowercase_equals(QStringView text, QStringView word);
bool lowercase_starts_with(QStringView text, QStringView word);

// Whether c ends a line as cleaning has it: line feed, carriage return or form feed.
inline bool is_line_end(char16_t c) {
    return c <= u'\r' && (c == u'\n' || c == u'\r' || c == u'\f');
}

// Length in Unicode code points: a surrogate pair counts once.
qsizetype code_point_count(QStringView text);

// Whether a line has more code points than the display's line holds. Code points never
// outnumber UTF-16 units, so most lines need no counting.
inline bool is_long_line(QStringView line, int max_characters) {
    return line.size() > max_characters && code_point_count(line) > max_characters;
}

// A whole-string, Unicode-aware pattern, compiled at once.
QRegularExpression whole_string_pattern(
    const QString& pattern,
    QRegularExpression::PatternOptions extra = QRegularExpression::NoPatternOption);

bool matches_whole(const QRegularExpression& pattern, QStringView text);

} // namespace lirovan
