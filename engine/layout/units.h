#pragma once

// Lines that must stay on one page, grouped: a chord line with its lyric, a header with
// what follows it. Units are marked in the table; the line-list form is for callers that
// hold lists.

#include "clean/chord_rules.h"
#include "clean/line_table.h"

#include <QList>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lirovan {

// What a line of a unit is, as make_units grouped it. One byte: wrapping holds one a line.
enum class LinePart : std::uint8_t { Alone, Header, PairChords, PairLyric };

struct Units {
    QList<QStringList> units;
    qsizetype chord_pairs = 0;
    qsizetype removed_page_labels = 0;
    QList<LinePart> parts; // one per line of the units, in order, so nothing is judged twice
};

Units make_units(const QStringList& lines);
Units make_units(const QStringList& lines, const LineRules& rules);

// How a table's lines were grouped; the units themselves are marked in the table, each at
// its first line (Line::UNIT_START), so that they cost no memory of their own.
struct GroupedLines {
    // What each line became, when asked for: stages that cut lines later need it.
    std::optional<QList<LinePart>> parts;
    qsizetype chord_pairs = 0;
    qsizetype removed_page_labels = 0;
};

// make_units's rules: page labels are removed from the table, the opening chord block is
// merged in it, and what is left is marked in units.
GroupedLines group_lines(LineTable& table, bool with_parts = false);

// Calls visit(start, size) for each unit of a grouped table's lines, in order: a unit runs
// from a line that starts one up to the next.
template <typename Visit> void for_each_unit(const std::vector<Line>& lines, Visit visit) {
    const std::size_t count = lines.size();
    std::size_t start = 0;
    while (start < count) {
        std::size_t end = start + 1;
        while (end < count && !lines[end].starts_unit()) {
            ++end;
        }
        visit(start, std::uint32_t(end - start));
        start = end;
    }
}

// Line lists of the units, the form stages between grouping and layout work on.
Units units_of(const LineTable& table, const GroupedLines& grouped);

} // namespace lirovan
