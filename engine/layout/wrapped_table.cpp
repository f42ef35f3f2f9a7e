#include "layout/wrapped_table.h"

#include "layout/wrap.h"

#include <QVarLengthArray>
#include <algorithm>
#include <utility>
#include <vector>

namespace lirovan {

namespace {

// Only a line with more UTF-16 units than the maximum can hold more code points.
bool may_hold_long_line(const std::vector<Line>& lines, const UnitSpan& span, int max_characters) {
    for (std::uint32_t i = 0; i < span.size; ++i) {
        if (lines[span.start + i].size > max_characters) {
            return true;
        }
    }
    return false;
}

// The lines of the cut units: pieces that start a line are views into it; each continuation
// is written once, with its indent, into the blocks of the table, where it stays put as more
// are added, so no continuation is moved or copied again however many there are.
class CutLines {
public:
    CutLines(LineTable& store, int indent) : store_(store), indent_(std::max(indent, 0), u' ') {}

    void add(const CutLine& line, std::vector<Line>& lines) {
        if (!line.indented || (indent_.isEmpty() && line.pad == 0)) {
            lines.push_back(Line{line.text.data(), std::int32_t(line.text.size()), 0});
            return;
        }
        piece_ = indent_;
        piece_.resize(piece_.size() + line.pad, u' ');
        piece_.append(line.text);
        const QStringView kept = store_.own_copy(piece_);
        lines.push_back(Line{kept.data(), std::int32_t(kept.size()), 0});
    }

private:
    LineTable& store_;
    QString indent_;
    QString piece_; // the continuation being written, reused from piece to piece
};

} // namespace

qsizetype wrap_long_units(LineTable& table, GroupedLines& grouped,
                          const PaginationOptions& options) {
    const QList<LinePart>& line_parts = *grouped.parts;
    std::size_t line_count = 0;
    for (const UnitSpan& span : grouped.units) {
        line_count += span.size;
    }
    // The table's own lines are read from here; the cut lines go into the table's storage,
    // which cleaning made room for, so that most of them land in memory already touched.
    std::vector<Line> source = table.lines;
    std::vector<UnitSpan> source_units = std::move(grouped.units);
    table.lines.clear();
    table.lines.reserve(2 * line_count);
    grouped.units.clear();
    grouped.units.reserve(2 * source_units.size());
    CutLines cut_lines(table, options.wrap_indent);
    qsizetype wrapped_lines = 0;
    CutUnit cut;
    QVarLengthArray<QStringView, 16> views;
    for (const UnitSpan& span : source_units) {
        const auto first = source.cbegin() + std::ptrdiff_t(span.start);
        const auto last = first + std::ptrdiff_t(span.size);
        cut.cut = false;
        if (may_hold_long_line(source, span, options.max_characters)) {
            views.clear();
            for (auto line = first; line != last; ++line) {
                views.append(line->view());
            }
            cut_unit(std::span(views.constData(), std::size_t(views.size())),
                     std::span(line_parts.constData() + span.start, span.size),
                     options.max_characters, options.wrap_indent, cut);
        }
        if (!cut.cut) {
            grouped.units.push_back(UnitSpan{std::uint32_t(table.lines.size()), span.size});
            table.lines.insert(table.lines.end(), first, last);
            continue;
        }
        wrapped_lines += cut.wrapped_lines;
        for_each_run(cut, options.lines_per_page, [&](qsizetype start, qsizetype size) {
            grouped.units.push_back(
                UnitSpan{std::uint32_t(table.lines.size()), std::uint32_t(size)});
            for (qsizetype k = start; k < start + size; ++k) {
                cut_lines.add(cut.lines[std::size_t(k)], table.lines);
            }
        });
    }
    return wrapped_lines;
}

} // namespace lirovan
