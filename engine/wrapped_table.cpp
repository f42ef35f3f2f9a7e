#include "wrapped_table.h"

#include "parallel.h"
#include "wrap.h"

#include <QVarLengthArray>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace lirovan {

namespace {

// Below some thousands of units a thread costs more than it saves.
constexpr qsizetype MIN_CHUNK_UNITS = 4096;

// Only a line with more UTF-16 units than the maximum can hold more code points.
bool may_hold_long_line(const LineTable& table, const UnitSpan& span, int max_characters) {
    for (std::uint32_t i = 0; i < span.size; ++i) {
        if (table.lines[span.start + i].size > max_characters) {
            return true;
        }
    }
    return false;
}

// The lines of the cut units: pieces that start a line are views into it; continuations
// are written one after another into one buffer, which becomes a text of store once it is
// complete, and only then do their lines learn where they are.
class CutLines {
public:
    CutLines(LineTable& store, int indent) : store_(store), indent_(std::max(indent, 0), u' ') {}

    void add(const CutLine& line, std::vector<Line>& lines) {
        if (!line.indented || indent_.empty()) {
            lines.push_back(Line{line.text.data(), std::int32_t(line.text.size()), 0});
            return;
        }
        placed_.push_back({lines.size(), continuations_.size()});
        continuations_ += indent_;
        continuations_.append(line.text.utf16(), std::size_t(line.text.size()));
        lines.push_back(Line{nullptr, std::int32_t(indent_.size() + line.text.size()), 0});
    }

    // For about this many lines cut, each into a piece that starts it and a continuation.
    void reserve(std::size_t lines) {
        placed_.reserve(lines);
        continuations_.reserve(lines * (indent_.size() + CONTINUATION_UNITS));
    }

    void finish(std::vector<Line>& lines) {
        if (placed_.empty()) {
            return;
        }
        const QStringView kept =
            store_.own(QString(reinterpret_cast<const QChar*>(continuations_.data()),
                               qsizetype(continuations_.size())));
        for (const auto& [index, offset] : placed_) {
            lines[index].text = kept.data() + offset;
        }
    }

private:
    // About what a continuation holds at the widths lines are cut to; a longer one only
    // grows the buffer once more.
    static constexpr std::size_t CONTINUATION_UNITS = 24;

    LineTable& store_;
    std::u16string indent_;
    std::u16string continuations_; // grows without a text's bookkeeping on every piece
    std::vector<std::pair<std::size_t, std::size_t>> placed_; // line index, offset in the text
};

// What one run of units becomes: its lines, its units (counted from its own first line)
// and the continuations it wrote, kept alive in store until they join the table.
struct CutChunk {
    std::size_t first_unit = 0;
    std::size_t end_unit = 0;
    std::vector<Line> lines;
    std::vector<UnitSpan> units;
    LineTable store;
    qsizetype wrapped_lines = 0;
};

// Room for what the chunk's units become when most of them are cut, taken before the threads
// fill their chunks side by side: each growth of a vector would be an allocation from the
// heap they share, and a copy into fresh memory.
void make_room(const GroupedLines& grouped, CutChunk& chunk, CutLines& cut_lines) {
    std::size_t lines = 0;
    for (std::size_t u = chunk.first_unit; u < chunk.end_unit; ++u) {
        lines += grouped.units[u].size;
    }
    chunk.lines.reserve(2 * lines);
    chunk.units.reserve(2 * (chunk.end_unit - chunk.first_unit));
    cut_lines.reserve(lines);
}

void cut_chunk(const LineTable& table, const GroupedLines& grouped,
               const PaginationOptions& options, CutChunk& chunk) {
    const QList<LinePart>& line_parts = *grouped.parts;
    CutLines cut_lines(chunk.store, options.wrap_indent);
    make_room(grouped, chunk, cut_lines);
    CutUnit cut;
    QVarLengthArray<QStringView, 16> views;
    for (std::size_t u = chunk.first_unit; u < chunk.end_unit; ++u) {
        const UnitSpan& span = grouped.units[u];
        const auto first = table.lines.cbegin() + std::ptrdiff_t(span.start);
        const auto last = first + std::ptrdiff_t(span.size);
        cut.cut = false;
        if (may_hold_long_line(table, span, options.max_characters)) {
            views.clear();
            for (auto line = first; line != last; ++line) {
                views.append(line->view());
            }
            cut_unit(std::span(views.constData(), std::size_t(views.size())),
                     std::span(line_parts.constData() + span.start, span.size),
                     options.max_characters, options.wrap_indent, cut);
        }
        if (!cut.cut) {
            chunk.units.push_back(UnitSpan{std::uint32_t(chunk.lines.size()), span.size});
            chunk.lines.insert(chunk.lines.end(), first, last);
            continue;
        }
        chunk.wrapped_lines += cut.wrapped_lines;
        for_each_run(cut, options.lines_per_page, [&](qsizetype start, qsizetype size) {
            chunk.units.push_back(UnitSpan{std::uint32_t(chunk.lines.size()), std::uint32_t(size)});
            for (qsizetype k = start; k < start + size; ++k) {
                cut_lines.add(cut.lines[std::size_t(k)], chunk.lines);
            }
        });
    }
    cut_lines.finish(chunk.lines);
}

std::vector<CutChunk> split_units(std::size_t units, std::size_t count) {
    std::vector<CutChunk> chunks(std::max<std::size_t>(count, 1));
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        chunks[k].first_unit = units * k / chunks.size();
        chunks[k].end_unit = units * (k + 1) / chunks.size();
    }
    return chunks;
}

} // namespace

qsizetype wrap_long_units(LineTable& table, GroupedLines& grouped, const PaginationOptions& options,
                          std::size_t chunks) {
    const std::size_t count =
        chunks == 0 ? parallel_chunks(qsizetype(grouped.units.size()), MIN_CHUNK_UNITS) : chunks;
    std::vector<CutChunk> split = split_units(grouped.units.size(), count);
    run_in_parallel(split.size(),
                    [&](std::size_t k) { cut_chunk(table, grouped, options, split[k]); });
    std::size_t lines = 0;
    std::size_t units = 0;
    for (const CutChunk& chunk : split) {
        lines += chunk.lines.size();
        units += chunk.units.size();
    }
    // The table's own lines are no longer read: where the cut lines fit its storage, they
    // go there, into memory already touched.
    std::vector<Line> joined_lines = std::move(table.lines);
    joined_lines.clear();
    joined_lines.reserve(lines);
    std::vector<UnitSpan> joined_units = std::move(grouped.units);
    joined_units.clear();
    joined_units.reserve(units);
    qsizetype wrapped_lines = 0;
    for (CutChunk& chunk : split) {
        const auto base = std::uint32_t(joined_lines.size());
        for (const UnitSpan& unit : chunk.units) {
            joined_units.push_back(UnitSpan{base + unit.start, unit.size});
        }
        joined_lines.insert(joined_lines.end(), chunk.lines.begin(), chunk.lines.end());
        table.take_texts(chunk.store);
        wrapped_lines += chunk.wrapped_lines;
    }
    table.lines = std::move(joined_lines);
    grouped.units = std::move(joined_units);
    return wrapped_lines;
}

} // namespace lirovan
