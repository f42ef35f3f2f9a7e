/*
 * Cuts units with wrap_units and checks the outcome against pieces obtained unit by unit from
 * wrap_pair and wrap_line. For each source unit, expected_unit cuts the long lines, proves the
 * pieces sound through check_pieces and gathers the lines and the places where a page may break.
 * check_runs then matches these with the cut units, moving a shared position forward, so source
 * units must be taken in order. check_wrap adds up the counts, compares them with both results and
 * returns the cut units for the page layout check.
 */
#include "wrap_check.h"

#include "check.h"
#include "layout/wrap.h"
#include "text/unicode_text.h"

#include <algorithm>

namespace lirovan::fuzz {
namespace {

// A line as its code points; columns past the end are blank.
class Points {
public:
    // A surrogate pair becomes one entry and a lone surrogate an entry of its own, so an index
    // here is a column counted in code points.
    explicit Points(const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool pair =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            points_.append(text.mid(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
    }

    qsizetype size() const { return points_.size(); }
    const QString& at(qsizetype i) const { return points_[i]; }
    // The range is tested first, so a column before the start or past the end is never looked up.
    bool blank(qsizetype i) const { return i < 0 || i >= size() || is_space(points_[i][0]); }

private:
    QStringList points_;
};

// True when a cut before this column would split a word. In "ab cd" that holds for columns 1 and
// 4, but not for 2 or 3, which touch the space.
bool straddled(const Points& line, qsizetype column) {
    return !line.blank(column - 1) && !line.blank(column);
}

// One source line, or a pair, and the pieces it was cut into.
struct Cut {
    // Holds references, so the lines and pieces must outlive it. For a line alone, chords is empty
    // and lyric holds the line.
    const QString& chords;
    const QString& lyric;
    const QList<WrapPiece>& pieces;
    int max_characters;
    int indent;
};

// The piece at column 0 starts the line and has no indent. An empty text has none either: the
// piece then shows only the other line of its pair.
QString without_indent(const QString& text, qsizetype column, int indent) {
    if (column == 0 || text.isEmpty()) {
        return text;
    }
    check(text.startsWith(QString(indent, u' ')), "a continuation lacks its indent");
    return text.sliced(indent);
}

// Each piece put back at its column gives the line again; only whitespace where a cut fell
// may differ, since no line keeps trailing whitespace. A chord line's piece may reach past
// the next piece's column (its last chord reaches over the next lyric word's start); the
// next chord piece then begins with spaces over what went before.
void check_rebuilt(const QString& original, const Cut& cut, QString WrapPiece::*line,
                   bool may_reach_over) {
    const Points source(original);
    // The column just past what has been rebuilt so far; everything before it is accounted for.
    qsizetype end = 0;
    for (qsizetype k = 0; k < cut.pieces.size(); ++k) {
        const WrapPiece& piece = cut.pieces[k];
        const Points text(without_indent(piece.*line, piece.column, cut.indent));
        check(text.size() == 0 || !text.blank(text.size() - 1), "a piece ends in whitespace");
        qsizetype first = 0;
        while (first < text.size() && text.blank(first)) {
            ++first;
        }
        check(text.size() == 0 || piece.column + first >= end, "pieces overlap");
        for (qsizetype i = end; i < piece.column + first && i < source.size(); ++i) {
            check(source.blank(i), "something between two pieces went missing");
        }
        for (qsizetype i = first; i < text.size(); ++i) {
            const qsizetype column = piece.column + i;
            check(column < source.size() && source.at(column) == text.at(i),
                  "a piece is not the line at its column");
        }
        // A chord piece at column 10 may start with three spaces when the one before it ended at
        // 12: columns 10 and 11 are already covered, and column 12 must be blank in the source.
        for (qsizetype i = 0; i < first; ++i) {
            check(piece.column + i < end || source.blank(piece.column + i),
                  "a piece's leading spaces hide a character");
        }
        // An empty text moves the end no further than its piece's column, so whatever the source
        // holds after that is still checked by the next piece or by the loop below.
        end = text.size() == 0 ? std::max(end, piece.column) : piece.column + text.size();
        if (k + 1 < cut.pieces.size() && !may_reach_over) {
            check(end <= cut.pieces[k + 1].column, "a piece runs into the next one");
        }
    }
    for (qsizetype i = end; i < source.size(); ++i) {
        check(source.blank(i), "the end of the line went missing");
    }
}

// A piece wider than its room is one that no clean cut could have shortened.
void check_widths(const Cut& cut) {
    const Points chords(cut.chords);
    const Points lyric(cut.lyric);
    const qsizetype width = std::max(chords.size(), lyric.size());
    for (qsizetype k = 0; k < cut.pieces.size(); ++k) {
        const WrapPiece& piece = cut.pieces[k];
        // Counted with the indent, as that takes up room on the line too.
        const qsizetype longest = std::max(code_points(piece.chords), code_points(piece.lyric));
        if (longest <= cut.max_characters) {
            continue;
        }
        const qsizetype end = k + 1 < cut.pieces.size() ? cut.pieces[k + 1].column : width;
        bool content = false;
        // Starts one past the piece's column, since a cut at the column itself would shorten
        // nothing.
        for (qsizetype c = piece.column + 1; c < end; ++c) {
            // A cut is possible at c only when the piece has something before c and something at
            // c, and splits no word in either line. With a maximum of 4, "ab cd" left whole fails
            // at column 3.
            content = content || !chords.blank(c - 1) || !lyric.blank(c - 1);
            const bool shows = !chords.blank(c) || !lyric.blank(c);
            check(!content || !shows || straddled(chords, c) || straddled(lyric, c),
                  "a line longer than the maximum could have been cut at a space");
        }
    }
}

void check_pieces(const Cut& cut) {
    check(!cut.pieces.isEmpty(), "a cut line has no pieces");
    check(cut.pieces.first().column == 0, "the first piece does not start the line");
    for (qsizetype k = 1; k < cut.pieces.size(); ++k) {
        // Columns must rise strictly; two pieces at one column would show the same text twice or
        // leave one without any.
        check(cut.pieces[k].column > cut.pieces[k - 1].column, "pieces out of order");
    }
    for (const WrapPiece& piece : cut.pieces) {
        check(!piece.chords.isEmpty() || !piece.lyric.isEmpty(), "an empty piece");
    }
    // Only the chord line may reach past the next piece's column; a lyric piece must end at or
    // before it.
    check_rebuilt(cut.chords, cut, &WrapPiece::chords, true);
    check_rebuilt(cut.lyric, cut, &WrapPiece::lyric, false);
    check_widths(cut);
}

// Trimmed first, so the indent of a continuation does not count as a gap between words. A blank
// line passes as well.
bool one_word(const QString& line) {
    const QStringView words = trimmed(line);
    return std::none_of(words.cbegin(), words.cend(), [](QChar c) { return is_space(c); });
}

bool is_long(const QString& line, int max_characters) {
    return code_points(line) > max_characters;
}

// What one unit should become: its lines, where a page-sized run may end, how many lines
// were cut.
struct Expected {
    QStringList lines;
    // Indexes into lines at which a later piece of a cut line begins. A unit may be divided there
    // and nowhere else.
    QList<qsizetype> breaks;
    // Counts source lines that were cut, not the pieces they gave.
    qsizetype wrapped_lines = 0;
    qsizetype pairs = 0;
};

void add_pieces(Expected& expected, const QList<WrapPiece>& pieces) {
    qsizetype chord_pieces = 0;
    qsizetype lyric_pieces = 0;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0) {
            // Taken before the piece's own lines are added. A pair in three pieces of two lines
            // each, at the start of a unit, gives breaks at 2 and 4, so no chord line is parted
            // from its lyric.
            expected.breaks.append(expected.lines.size());
        }
        if (!pieces[k].chords.isEmpty()) {
            expected.lines.append(pieces[k].chords);
            ++chord_pieces;
        }
        if (!pieces[k].lyric.isEmpty()) {
            expected.lines.append(pieces[k].lyric);
            ++lyric_pieces;
        }
    }
    // A pair counts 0, 1 or 2. A long lyric in three pieces under a chord line that fits in the
    // first counts 1, and a line left in one piece counts nothing.
    expected.wrapped_lines += (chord_pieces > 1 ? 1 : 0) + (lyric_pieces > 1 ? 1 : 0);
}

Expected expected_unit(const QStringList& unit, const QList<LinePart>& given, int max_characters,
                       int indent) {
    Expected expected;
    // Found again from the lines alone, the parts must be those make_units gave.
    const QList<LinePart> parts = unit_parts(unit);
    check(parts == given, "make_units and unit_parts see different parts");
    static const QString none;
    for (qsizetype i = 0; i < unit.size(); ++i) {
        if (parts[i] == LinePart::PairChords) {
            check(i + 1 < unit.size() && parts[i + 1] == LinePart::PairLyric,
                  "a pair's chord line without its lyric");
            ++expected.pairs;
            const QString& chords = unit[i];
            // Steps over the lyric so that the loop does not meet it again; the last branch would
            // take it for a lyric without chords.
            const QString& lyric = unit[++i];
            // One long line is enough to cut both, as the pair shares its cut columns and the
            // chords must stay above their words.
            if (is_long(chords, max_characters) || is_long(lyric, max_characters)) {
                const QList<WrapPiece> pieces = wrap_pair(chords, lyric, max_characters, indent);
                check_pieces({chords, lyric, pieces, max_characters, indent});
                add_pieces(expected, pieces);
            } else {
                expected.lines << chords << lyric;
            }
        } else if (parts[i] == LinePart::Alone && is_long(unit[i], max_characters) &&
                   !is_blank(unit[i])) {
            const QList<WrapPiece> pieces = wrap_line(unit[i], max_characters, indent);
            check_pieces({none, unit[i], pieces, max_characters, indent});
            for (const WrapPiece& piece : pieces) {
                check(piece.chords.isEmpty(), "a line alone gained a chord line");
                check(code_points(piece.lyric) <= max_characters || one_word(piece.lyric),
                      "a line alone is too long but holds more than one word");
            }
            add_pieces(expected, pieces);
        } else {
            check(parts[i] != LinePart::PairLyric, "a pair's lyric without its chord line");
            expected.lines.append(unit[i]);
        }
    }
    return expected;
}

// The cut units from `at` on that make up one source unit: page-sized runs, or one whole.
void check_runs(const QList<QStringList>& wrapped, qsizetype& at, const Expected& expected,
                int lines_per_page) {
    // Takes whole cut units until there are as many lines as expected. The position is left at the
    // next source unit's first run.
    QStringList lines;
    QList<qsizetype> ends;
    while (lines.size() < expected.lines.size()) {
        check(at < wrapped.size(), "cut units went missing");
        check(!wrapped[at].isEmpty(), "an empty cut unit");
        lines += wrapped[at++];
        ends.append(lines.size());
    }
    check(lines == expected.lines, "the cut unit is not its pieces in order");
    check(ends.size() == 1 || lines.size() > lines_per_page, "a unit that fits a page was divided");
    // A run longer than a page is one that could not be divided: the layout check then
    // keeps every shorter run, and so every piece, on one page.
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        check(end == lines.size() || expected.breaks.contains(end),
              "a unit was divided inside a piece");
        // With 10 lines per page, a run from 0 to 14 with a possible break at 8 fails. Breaks at
        // the run's own start or end do not count, as they would not divide it.
        for (const qsizetype possible : expected.breaks) {
            check(end - start <= lines_per_page || possible <= start || possible >= end,
                  "a run longer than a page could have been divided");
        }
        start = end;
    }
}

} // namespace

QList<QStringList> check_wrap(const Units& units, const PaginationOptions& options,
                              const PaginationResult& result) {
    // The pieces are checked with a negative indent taken as 0, while wrap_units gets the option
    // as given, so it has to treat the two alike.
    const int indent = std::max(options.wrap_indent, 0);
    const WrappedUnits wrapped =
        wrap_units(units, options.max_characters, options.wrap_indent, options.lines_per_page);
    qsizetype at = 0;
    qsizetype wrapped_lines = 0;
    qsizetype pairs = 0;
    // The parts of all units lie in one flat list, one for each line; this is where the current
    // unit's parts begin.
    qsizetype first_line = 0;
    for (const QStringList& unit : units.units) {
        const Expected expected = expected_unit(unit, units.parts.mid(first_line, unit.size()),
                                                options.max_characters, indent);
        first_line += unit.size();
        check_runs(wrapped.units, at, expected, options.lines_per_page);
        wrapped_lines += expected.wrapped_lines;
        pairs += expected.pairs;
    }
    // The loop looks only at what the source units ask for, so leftover cut units or parts show up
    // here.
    check(at == wrapped.units.size(), "cut units of no source unit");
    check(first_line == units.parts.size(), "make_units gave parts of no line");
    check(pairs == units.chord_pairs, "unit_parts finds other pairs than make_units");
    check(wrapped.wrapped_lines == wrapped_lines, "wrapped_lines is not the lines cut");
    check(result.wrapped_lines == wrapped_lines, "the result's wrapped_lines differs");
    return wrapped.units;
}

} // namespace lirovan::fuzz
