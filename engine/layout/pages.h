#pragma once

// Units placed on pages: blank lines where a unit would not fit in what is left of a page,
// no blank line at the end, long lines marked. Laid out as lines for the window, or
// encoded straight from the table for the converter.

#include "clean/line_table.h"
#include "layout/options.h"
#include "layout/units.h"
#include "write/encode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace lirovan {

// Lines that look like chords but that the line rule does not take, so that a transposition
// left them in the old key: how many, and the first one's output line (from 1; 0 for none).
struct UnmovedChordLines {
    qsizetype count = 0;
    qsizetype first_line = 0;

    void add(qsizetype line) { first_line = count++ == 0 ? line : first_line; }
    friend bool operator==(const UnmovedChordLines&, const UnmovedChordLines&) = default;
};

struct PaginationResult {
    QStringList lines;        // the whole output, padding included
    QList<QStringList> pages; // lines cut into pages
    qsizetype chord_pairs = 0;
    qsizetype padding_lines = 0;
    qsizetype removed_page_labels = 0;
    QList<qsizetype> long_line_numbers; // 1-based positions in lines, ascending
    qsizetype wrapped_lines = 0;        // source lines cut to fit (only with wrap)
    int capo = 0;                       // the fret the source's capo line states; 0 for none
    qsizetype moved_chords = 0;         // transposed chords that could not keep their column
    UnmovedChordLines unmoved;          // chord-like lines a transposition left as they were
};

// What the converter writes: encode_output_checked of paginate_text's lines, and their
// long_line_numbers, without building the lines as a list.
struct PaginatedOutput {
    EncodedOutput encoded;
    QList<qsizetype> long_line_numbers;
    UnmovedChordLines unmoved;
};

// The pages of the spans: padding where a unit would not fit, long lines marked.
PaginationResult lay_out(const LineTable& table, const GroupedLines& grouped,
                         const PaginationOptions& options);

// Called with each output line in order, a padding line as an empty view.
using OutputLineVisit = std::function<void(QStringView line)>;

// lay_out's figures with its lines and pages left empty: each line goes to visit instead, so
// that a writer can take them as they come, as often as it needs, without a list of them.
PaginationResult walk_laid_out(const LineTable& table, const GroupedLines& grouped,
                               const PaginationOptions& options, const OutputLineVisit& visit);

// The bytes of the laid-out lines as encode_output_checked gives them, without a line list.
PaginatedOutput encode_laid_out(const LineTable& table, const PaginationOptions& options,
                                const QString& encoding);

} // namespace lirovan
