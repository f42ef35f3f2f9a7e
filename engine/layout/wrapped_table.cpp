#include "layout/wrapped_table.h"

#include "layout/wrap.h"

#include <QVarLengthArray>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace lirovan {

namespace {

// Only a line with more UTF-16 units than the maximum can hold more code points.
bool may_hold_long_line(const Line* lines, std::uint32_t size, int max_characters) {
    for (std::uint32_t i = 0; i < size; ++i) {
        if (lines[i].size > max_characters) {
            return true;
        }
    }
    return false;
}

// Cuts a unit of size lines, with their parts, into cut; cut.cut tells whether any line of it
// was long enough.
void cut_span(const Line* lines, std::uint32_t size, const LinePart* parts,
              const PaginationOptions& options, CutUnit& cut) {
    cut.cut = false;
    if (!may_hold_long_line(lines, size, options.max_characters)) {
        return;
    }
    QVarLengthArray<QStringView, 16> views;
    for (std::uint32_t i = 0; i < size; ++i) {
        views.append(lines[i].view());
    }
    cut_unit(std::span(views.constData(), std::size_t(views.size())), std::span(parts, size),
             options.max_characters, options.wrap_indent, cut);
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
    const LinePart* const parts = grouped.parts->constData();
    CutUnit cut;
    // The units before the first one that is cut stay where they are, as they are: a song with
    // no line to cut is not copied at all.
    std::size_t first = 0;
    for (; first < grouped.units.size(); ++first) {
        const UnitSpan& span = grouped.units[first];
        cut_span(table.lines.data() + span.start, span.size, parts + span.start, options, cut);
        if (cut.cut) {
            break;
        }
    }
    if (first == grouped.units.size()) {
        return 0;
    }
    const std::size_t kept = grouped.units[first].start;
    // The lines from there on are read from a copy; the cut lines go into the table's storage,
    // which cleaning made room for, so that most of them land in memory already touched.
    const std::vector<Line> source(table.lines.begin() + std::ptrdiff_t(kept), table.lines.end());
    const std::vector<UnitSpan> units = std::move(grouped.units);
    const std::span source_units(units.begin() + std::ptrdiff_t(first), units.end());
    table.lines.resize(kept);
    table.lines.reserve(kept + 2 * source.size());
    grouped.units.assign(units.begin(), units.begin() + std::ptrdiff_t(first));
    grouped.units.reserve(first + 2 * source_units.size());
    CutLines cut_lines(table, options.wrap_indent);
    qsizetype wrapped_lines = 0;
    for (const UnitSpan& span : source_units) {
        const Line* const lines = source.data() + (span.start - kept);
        cut_span(lines, span.size, parts + span.start, options, cut);
        if (!cut.cut) {
            grouped.units.push_back(UnitSpan{std::uint32_t(table.lines.size()), span.size});
            table.lines.insert(table.lines.end(), lines, lines + span.size);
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
