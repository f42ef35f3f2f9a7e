#include "text/unicode_text.h"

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

namespace {

// False when text holds no surrogate (U+D800 to U+DFFF): the bits of all its units together
// then stay below U+D800. A plain loop the compiler can run many units at a time; most
// lines pass it and need no counting.
bool may_hold_surrogate(QStringView text) {
    const char16_t* const units = text.utf16();
    char16_t all = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        all |= units[i];
    }
    return all >= 0xD800;
}

} // namespace

qsizetype code_point_count(QStringView text) {
    if (!may_hold_surrogate(text)) {
        return text.size();
    }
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
