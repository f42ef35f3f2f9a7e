#pragma once

// Lines that must stay on one page, grouped: a chord line with its lyric, a header with
// what follows it. Units are spans of the table; the line-list form is for callers that
// hold lists.

#include "clean/chord_rules.h"
#include "clean/line_table.h"

#include <QList>
#include <QStringList>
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

// A run of lines of a table that pagination keeps together.
struct UnitSpan {
    std::uint32_t start = 0;
    std::uint32_t size = 1;
};

struct GroupedLines {
    std::vector<UnitSpan> units;
    // What each line became, when asked for: stages that cut lines later need it.
    std::optional<QList<LinePart>> parts;
    qsizetype chord_pairs = 0;
    qsizetype removed_page_labels = 0;
};

// make_units's rules: page labels are removed from the table, the opening chord block is
// merged in it, and the units are spans of what is left.
GroupedLines group_lines(LineTable& table, bool with_parts = false);

// Line lists of the spans, the form stages between grouping and layout work on.
Units units_of(const LineTable& table, const GroupedLines& grouped);

} // namespace lirovan
