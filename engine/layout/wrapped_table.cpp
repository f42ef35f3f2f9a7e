#include "layout/wrapped_table.h"

#include "layout/wrap.h"

#include <QVarLengthArray>
#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace lirovan {

namespace {

// Only a line with more UTF-16 units than the maximum can hold more code points.
bool may_hold_long_line(const LineTable& table, const Line* lines, std::uint32_t size,
                        int max_characters) {
    for (std::uint32_t i = 0; i < size; ++i) {
        if (table.length(lines[i]) > max_characters) {
            return true;
        }
    }
    return false;
}

// Cuts a unit of size lines, with their parts, into cut; cut.cut tells whether any line of it
// was long enough.
void cut_span(const LineTable& table, const Line* lines, std::uint32_t size, const LinePart* parts,
              const PaginationOptions& options, CutUnit& cut) {
    cut.cut = false;
    if (!may_hold_long_line(table, lines, size, options.max_characters)) {
        return;
    }
    QVarLengthArray<QStringView, 16> views;
    for (std::uint32_t i = 0; i < size; ++i) {
        views.append(table.view(lines[i]));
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

    void add(const CutLine& line, bool starts_unit) {
        const std::uint8_t flags = starts_unit ? Line::UNIT_START : 0;
        if (!line.indented || (indent_.isEmpty() && line.pad == 0)) {
            store_.append(line.text, flags);
            return;
        }
        piece_ = indent_;
        piece_.resize(piece_.size() + line.pad, u' ');
        piece_.append(line.text);
        store_.append(store_.own_copy(piece_), flags);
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
    std::optional<std::size_t> first;
    for_each_unit(table.lines, [&](std::size_t start, std::uint32_t size) {
        if (!first) {
            cut_span(table, table.lines.data() + start, size, parts + start, options, cut);
            first = cut.cut ? std::optional(start) : std::nullopt;
        }
    });
    if (!first) {
        return 0;
    }
    const std::size_t kept = *first;
    // The lines from there on are read from a copy; the cut lines go into the table's storage,
    // which cleaning made room for, so that most of them land in memory already touched.
    const std::vector<Line> source(table.lines.begin() + std::ptrdiff_t(kept), table.lines.end());
    table.lines.resize(kept);
    table.lines.reserve(kept + 2 * source.size());
    CutLines cut_lines(table, options.wrap_indent);
    qsizetype wrapped_lines = 0;
    for_each_unit(source, [&](std::size_t start, std::uint32_t size) {
        const Line* const lines = source.data() + start;
        cut_span(table, lines, size, parts + kept + start, options, cut);
        if (!cut.cut) {
            table.lines.insert(table.lines.end(), lines, lines + size);
            return;
        }
        wrapped_lines += cut.wrapped_lines;
        for_each_run(cut, options.lines_per_page, [&](qsizetype run, qsizetype run_size) {
            for (qsizetype k = run; k < run + run_size; ++k) {
                cut_lines.add(cut.lines[std::size_t(k)], k == run);
            }
        });
    });
    return wrapped_lines;
}

} // namespace lirovan
