#include "unicode_text.h"

namespace lirovan {

QStringView right_trimmed(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && is_space(text[end - 1])) {
        --end;
    }
    return text.first(end);
}

QStringView trimmed(QStringView text) {
    const QStringView right = right_trimmed(text);
    qsizetype start = 0;
    while (start < right.size() && is_space(right[start])) {
        ++start;
    }
    return right.sliced(start);
}

QList<QStringView> split_at_whitespace(QStringView text) {
    QList<QStringView> pieces;
    for_each_word(text, [&pieces](QStringView piece) { pieces.append(piece); });
    return pieces;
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
