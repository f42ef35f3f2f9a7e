#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringView>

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
bool is_chord_line(QStringView line);

// is_chord_line without its header test, for a caller that has just made that test itself:
// at least one chord token, and chord tokens at least 0.8 of those counted.
bool _chord_tokens_dominate(QStringView line);

// Judges one whitespace-free token; only is_chord_line needs it.
bool _token_is_chord(QStringView token);

} // namespace lirovan
