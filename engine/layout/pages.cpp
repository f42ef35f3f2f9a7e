#include "layout/pages.h"

#include "layout/shared_lines.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lirovan {

namespace {

// Places units one after another: a unit that does not fit in what is left of a begun page
// starts the next one, after blank lines. The place on the page is kept as it goes rather
// than taken as a remainder, which costs a division per unit.
class PagePlacement {
public:
    explicit PagePlacement(int lines_per_page) : lines_per_page_(lines_per_page) {}

    // The blank lines that go before a unit of size lines.
    qsizetype place(std::uint32_t size) {
        const qsizetype remaining = lines_per_page_ - position_;
        const qsizetype padding = position_ != 0 && size > remaining ? remaining : 0;
        position_ = padding != 0 ? 0 : position_;
        position_ += size;
        while (position_ >= lines_per_page_) {
            position_ -= lines_per_page_;
        }
        return padding;
    }

private:
    qsizetype lines_per_page_;
    qsizetype position_ = 0; // lines on the page begun, from 0
};

// Whether a line holds more than whitespace, as a non-empty trimmed form; nearly every line
// settles it at its first character.
bool has_text(QStringView line) {
    for (const QChar c : line) {
        if (!is_space(c)) {
            return true;
        }
    }
    return false;
}

// Whether any line of the unit has text; nearly always its first line tells.
bool has_text(const LineTable& table, std::size_t start, std::uint32_t size) {
    for (std::size_t i = start; i < start + size; ++i) {
        if (has_text(table.view(i))) {
            return true;
        }
    }
    return false;
}

// What one walk over the placed units tells before anything is written: a unit nearly always
// shows at its first line that it has text, and only the last such unit is looked into for
// its last line with text.
struct OutputShape {
    qsizetype length = 0;        // output lines without the trailing blank ones
    qsizetype padding_lines = 0; // every padding line placed
};

// UTF-16 units of every line of the table, at least those of the output.
qsizetype units_of_lines(const LineTable& table) {
    qsizetype units = 0;
    for (const Line& line : table.lines) {
        units += table.length(line);
    }
    return units;
}

// The lines of a unit with text up to its last line with text.
std::uint32_t lines_to_last_text(const LineTable& table, std::size_t start, std::uint32_t size) {
    while (!has_text(table.view(start + size - 1))) {
        --size;
    }
    return size;
}

OutputShape shape_of(const LineTable& table, int lines_per_page) {
    PagePlacement placement(lines_per_page);
    // Locals rather than the result's fields, so that they stay in registers.
    qsizetype count = 0;
    qsizetype padding_lines = 0;
    qsizetype last_start = 0; // where the last unit with text starts in the output
    std::optional<std::pair<std::size_t, std::uint32_t>> last;
    for_each_unit(table.lines, [&](std::size_t start, std::uint32_t size) {
        const qsizetype padding = placement.place(size);
        padding_lines += padding;
        count += padding;
        if (has_text(table, start, size)) {
            last.emplace(start, size);
            last_start = count;
        }
        count += size;
    });
    OutputShape shape;
    shape.padding_lines = padding_lines;
    if (last) {
        shape.length = last_start + lines_to_last_text(table, last->first, last->second);
    }
    return shape;
}

// Calls visit(view, padding, flags) for each output line, padding as an empty view, up to
// line length of the output.
template <typename Visit>
void for_each_output_line(const LineTable& table, int lines_per_page, qsizetype length,
                          Visit visit) {
    PagePlacement placement(lines_per_page);
    qsizetype left = length;
    // The units after the last output line are blank ones: walked, but nothing of them shown.
    for_each_unit(table.lines, [&](std::size_t start, std::uint32_t unit_size) {
        if (left == 0) {
            return;
        }
        const qsizetype padding = std::min(placement.place(unit_size), left);
        for (qsizetype i = 0; i < padding; ++i) {
            visit(QStringView(), true, std::uint8_t(0));
        }
        left -= padding;
        const qsizetype size = std::min(qsizetype(unit_size), left);
        for (std::size_t i = start; i < start + std::size_t(size); ++i) {
            const Line& line = table.lines[i];
            visit(table.view(line), false, line.flags());
        }
        left -= size;
    });
}

void cut_into_pages(PaginationResult& result, int lines_per_page) {
    result.pages.reserve((result.lines.size() + lines_per_page - 1) / lines_per_page);
    for (qsizetype start = 0; start < result.lines.size(); start += lines_per_page) {
        result.pages.append(result.lines.mid(start, lines_per_page));
    }
}

} // namespace

namespace {

// Each output line to visit(line, padding, index), gathering the figures every walk reports:
// the unmoved and long lines and the padding.
template <typename Visit>
PaginationResult walk_with_figures(const LineTable& table, const PaginationOptions& options,
                                   const OutputShape& shape, Visit visit) {
    PaginationResult result;
    qsizetype number = 0;
    for_each_output_line(table, options.lines_per_page, shape.length,
                         [&](QStringView line, bool padding, std::uint8_t flags) {
                             visit(line, padding, number);
                             ++number;
                             if ((flags & Line::UNMOVED) != 0) {
                                 result.unmoved.add(number);
                             }
                             if (is_long_line(line, options.max_characters)) {
                                 result.long_line_numbers.append(number);
                             }
                         });
    // Padding always comes before a unit with text in it, so none is ever trailing.
    result.padding_lines = shape.padding_lines;
    return result;
}

// What grouping found, for a result that reports it.
PaginationResult with_grouping(PaginationResult result, const GroupedLines& grouped) {
    result.chord_pairs = grouped.chord_pairs;
    result.removed_page_labels = grouped.removed_page_labels;
    return result;
}

} // namespace

PaginationResult lay_out(const LineTable& table, const GroupedLines& grouped,
                         const PaginationOptions& options) {
    const OutputShape shape = shape_of(table, options.lines_per_page);
    // Sized at once, padding lines staying the null strings they start as; each line is then
    // moved into its place, which costs less than appending. The lines' text is in shared blocks.
    QStringList lines(shape.length);
    QString* const places = lines.data();
    // A NUL after each line.
    SharedLines text(units_of_lines(table) + qsizetype(table.lines.size()));
    PaginationResult result =
        with_grouping(walk_with_figures(table, options, shape,
                                        [&](QStringView line, bool padding, qsizetype number) {
                                            if (!padding) {
                                                places[number] = text.add(line);
                                            }
                                        }),
                      grouped);
    result.lines = std::move(lines);
    cut_into_pages(result, options.lines_per_page);
    return result;
}

PaginationResult walk_laid_out(const LineTable& table, const GroupedLines& grouped,
                               const PaginationOptions& options, const OutputLineVisit& visit) {
    const OutputShape shape = shape_of(table, options.lines_per_page);
    return with_grouping(walk_with_figures(table, options, shape,
                                           [&](QStringView line, bool, qsizetype) { visit(line); }),
                         grouped);
}

PaginatedOutput encode_laid_out(const LineTable& table, const PaginationOptions& options,
                                const QString& encoding) {
    OutputEncoder encoder(encoding);
    const OutputShape shape = shape_of(table, options.lines_per_page);
    // Every unit of the table bounds those of the output without a walk over its lines; the
    // buffer's pages past what is written are never touched.
    encoder.measure(shape.length, units_of_lines(table));
    encoder.start();
    PaginationResult walked = walk_with_figures(
        table, options, shape, [&](QStringView line, bool, qsizetype) { encoder.write(line); });
    return {encoder.finish(), std::move(walked.long_line_numbers), walked.unmoved};
}

} // namespace lirovan
