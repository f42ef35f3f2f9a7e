#pragma once

#include "paginator.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lirovan {

// The parts of a unit's lines, found again from the lines themselves: a unit always starts
// where make_units started one, so pairing from its first line forms the same pairs. For
// units made by hand; make_units gives them without classifying anything again.
QList<LinePart> unit_parts(const QStringList& unit);

// One piece of a cut line or pair. column is where the piece starts in the source line(s),
// in code points; chords and lyric are the output lines, indent included, empty when that
// line has nothing in the piece's columns (a lone line has only a lyric).
struct WrapPiece {
    qsizetype column = 0;
    QString chords;
    QString lyric;
};

// A chord line and its lyric, cut at the same columns into pieces of at most max_characters
// (continuations indented by indent spaces, which count). A cut falls at a space of the
// lyric that no chord name straddles; failing that, just before a chord that straddles a
// space, so the chord takes its syllable along; a piece that cannot be cut stays long.
QList<WrapPiece> wrap_pair(QStringView chords, QStringView lyric, int max_characters, int indent);

// A line alone (a lyric or a chord line), cut at word boundaries.
QList<WrapPiece> wrap_line(QStringView line, int max_characters, int indent);

struct WrappedUnits {
    QList<QStringList> units;
    qsizetype wrapped_lines = 0; // source lines that were cut
};

// Units with their over-long lines and pairs cut. A cut unit longer than a page becomes
// several units, each ending after a whole piece, so that a page break never falls between
// a chord piece and its lyric piece or right after a header.
WrappedUnits wrap_units(const Units& units, int max_characters, int indent, int lines_per_page);

} // namespace lirovan
