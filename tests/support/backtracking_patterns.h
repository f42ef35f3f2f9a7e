#pragma once

// The line patterns as they read before their quantifiers were made possessive. The
// engine's own must accept exactly the same lines; these are the reference to compare with.

#include "text/unicode_text.h"

#include <QRegularExpression>
#include <QString>

namespace backtracking {

inline const QRegularExpression& section_re() {
    static const QRegularExpression pattern =
        lirovan::whole_string_pattern(QStringLiteral(R"(\s*\[[^\]]+\](?:\s+\([^)]*\))?\s*)"));
    return pattern;
}

inline const QRegularExpression& section_label_re() {
    static const QRegularExpression pattern = lirovan::whole_string_pattern(
        QStringLiteral(R"(\s*[\[(<]?\s*)"
                       R"((?:verse|chorus|refrain|bridge|intro|outro|solo|instrumental|interlude)"
                       R"(|pre(?:-| )?chorus|post(?:-| )?chorus|ending|lead|riff|tab|tabs))"
                       R"((?:\s+\d+|\s+x\d+)?\s*[\])>:]?\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

inline const QRegularExpression& chord_re() {
    static const QRegularExpression pattern = lirovan::whole_string_pattern(
        QStringLiteral(R"([A-G](?:#|b)?(?:m|min|maj|dim|aug|sus|add)?(?:\d+)?)"
                       R"((?:[#b]\d+)?(?:[-+]\d+)?(?:/[A-G][#b]?)?(?:\([^)]*\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace backtracking
