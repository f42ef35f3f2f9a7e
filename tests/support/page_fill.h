#pragma once

// The page fill as the rules describe it, written out plainly over units given as line
// lists: the tests' reading of what layout must give, for the whole song and after a
// stage that rewrites units between grouping and layout (wrapping).

#include "layout/paginator.h"

#include <QString>
#include <QStringList>

namespace lirovan::test {

inline PaginationResult filled(const Units& units, int lines_per_page, int max_characters) {
    PaginationResult result;
    for (const QStringList& unit : units.units) {
        const qsizetype position = result.lines.size() % lines_per_page;
        const qsizetype remaining = lines_per_page - position;
        if (position != 0 && unit.size() > remaining) {
            for (qsizetype i = 0; i < remaining; ++i) {
                result.lines.append(QString());
            }
            result.padding_lines += remaining;
        }
        result.lines.append(unit);
    }
    while (!result.lines.isEmpty() && result.lines.last().trimmed().isEmpty()) {
        result.lines.removeLast();
    }
    for (qsizetype start = 0; start < result.lines.size(); start += lines_per_page) {
        result.pages.append(result.lines.mid(start, lines_per_page));
    }
    for (qsizetype i = 0; i < result.lines.size(); ++i) {
        if (result.lines[i].toUcs4().size() > max_characters) {
            result.long_line_numbers.append(i + 1);
        }
    }
    result.chord_pairs = units.chord_pairs;
    result.removed_page_labels = units.removed_page_labels;
    return result;
}

} // namespace lirovan::test
