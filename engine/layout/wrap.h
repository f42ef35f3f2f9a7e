#pragma once

// Cutting over-long lines at word boundaries, a chord line at the same columns as its
// lyric, so that every chord stays over its character and no page break splits a pair.

#include "layout/paginator.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <span>
#include <vector>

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
// lyric that no chord name straddles; failing that, at the start of a lyric word that the
// chord above reaches over, the chord ending its piece's chord line; failing that, just
// before a chord that straddles a space, so the chord takes its syllable along; a piece
// that cannot be cut stays long.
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

// The same cut of one unit as views into its lines, for callers that keep the lines alive
// and should pay only for the continuations they must build.
// Kept small: a song of one long line cut at a narrow width has millions of them at once.
struct CutLine {
    QStringView text;        // without the indent
    std::int32_t source = 0; // the unit's line it comes from
    std::int32_t pad = 0;    // spaces between the indent and text (a continuation only)
    bool indented = false;   // a continuation: the indent goes before text
};

struct CutUnit {
    std::vector<CutLine> lines;
    std::vector<qsizetype> breaks; // where a page may break: before these lines
    qsizetype wrapped_lines = 0;
    bool cut = false; // a pair or lone line was long enough to be cut; else lines is empty
};

// Cuts one unit's lines (with their parts) into out, reusing its storage.
void cut_unit(std::span<const QStringView> unit, std::span<const LinePart> parts,
              int max_characters, int indent, CutUnit& out);

// The runs [start, start + size) of a cut unit that become units: the whole when it fits a
// page, else page-sized runs that each end at a break.
template <typename Visit> void for_each_run(const CutUnit& unit, int lines_per_page, Visit visit) {
    const auto size = qsizetype(unit.lines.size());
    if (size <= lines_per_page || unit.breaks.empty()) {
        visit(qsizetype(0), size);
        return;
    }
    qsizetype start = 0;
    qsizetype last_break = 0;
    for (const qsizetype at : unit.breaks) {
        if (at - start > lines_per_page && last_break > start) {
            visit(start, last_break - start);
            start = last_break;
        }
        last_break = at;
    }
    if (size - start > lines_per_page && last_break > start) {
        visit(start, last_break - start);
        start = last_break;
    }
    visit(start, size - start);
}

} // namespace lirovan
