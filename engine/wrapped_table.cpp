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
constexpr qsizetype MIN_PART_UNITS = 4096;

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
    LineTable& store_;
    std::u16string indent_;
    std::u16string continuations_; // grows without a text's bookkeeping on every piece
    std::vector<std::pair<std::size_t, std::size_t>> placed_; // line index, offset in the text
};

// What one run of units becomes: its lines, its units (counted from its own first line)
// and the continuations it wrote, kept alive in store until they join the table.
struct CutPart {
    std::size_t first_unit = 0;
    std::size_t end_unit = 0;
    std::vector<Line> lines;
    std::vector<UnitSpan> units;
    LineTable store;
    qsizetype wrapped_lines = 0;
};

void cut_part(const LineTable& table, const GroupedLines& grouped, const PaginationOptions& options,
              CutPart& part) {
    const QList<LinePart>& parts = *grouped.parts;
    CutLines cut_lines(part.store, options.wrap_indent);
    CutUnit cut;
    QVarLengthArray<QStringView, 16> views;
    for (std::size_t u = part.first_unit; u < part.end_unit; ++u) {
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
                     std::span(parts.constData() + span.start, span.size), options.max_characters,
                     options.wrap_indent, cut);
        }
        if (!cut.cut) {
            part.units.push_back(UnitSpan{std::uint32_t(part.lines.size()), span.size});
            part.lines.insert(part.lines.end(), first, last);
            continue;
        }
        part.wrapped_lines += cut.wrapped_lines;
        for_each_run(cut, options.lines_per_page, [&](qsizetype start, qsizetype size) {
            part.units.push_back(UnitSpan{std::uint32_t(part.lines.size()), std::uint32_t(size)});
            for (qsizetype k = start; k < start + size; ++k) {
                cut_lines.add(cut.lines[std::size_t(k)], part.lines);
            }
        });
    }
    cut_lines.finish(part.lines);
}

std::vector<CutPart> split_units(std::size_t units, std::size_t count) {
    std::vector<CutPart> parts(std::max<std::size_t>(count, 1));
    for (std::size_t k = 0; k < parts.size(); ++k) {
        parts[k].first_unit = units * k / parts.size();
        parts[k].end_unit = units * (k + 1) / parts.size();
    }
    return parts;
}

} // namespace

qsizetype wrap_long_units(LineTable& table, GroupedLines& grouped, const PaginationOptions& options,
                          std::size_t parts) {
    const std::size_t count =
        parts == 0 ? parallel_parts(qsizetype(grouped.units.size()), MIN_PART_UNITS) : parts;
    std::vector<CutPart> split = split_units(grouped.units.size(), count);
    run_in_parallel(split.size(),
                    [&](std::size_t k) { cut_part(table, grouped, options, split[k]); });
    std::size_t lines = 0;
    std::size_t units = 0;
    for (const CutPart& part : split) {
        lines += part.lines.size();
        units += part.units.size();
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
    for (CutPart& part : split) {
        const auto base = std::uint32_t(joined_lines.size());
        for (const UnitSpan& unit : part.units) {
            joined_units.push_back(UnitSpan{base + unit.start, unit.size});
        }
        joined_lines.insert(joined_lines.end(), part.lines.begin(), part.lines.end());
        table.take_texts(part.store);
        wrapped_lines += part.wrapped_lines;
    }
    table.lines = std::move(joined_lines);
    grouped.units = std::move(joined_units);
    return wrapped_lines;
}

} // namespace lirovan
