/*
 * Lays out each piece between form feeds through the callback and joins the results into one list
 * of lines. Figures that simply add up are summed as pieces join. Pages and long line numbers
 * depend on places in the whole output, so they are worked out after the last piece.
 */
#include "layout/page_breaks.h"

#include "text/unicode_text.h"

namespace lirovan {

namespace {

void append_piece(PaginationResult& result, const PaginationResult& piece, int lines_per_page) {
    const qsizetype position = result.lines.size() % lines_per_page;
    if (position != 0) {
        const qsizetype rest_of_page = lines_per_page - position;
        for (qsizetype i = 0; i < rest_of_page; ++i) {
            result.lines.append(QString());
        }
        result.padding_lines += rest_of_page;
    }
    if (piece.unmoved.count > 0) {
        const qsizetype offset = result.lines.size();
        const qsizetype first = result.unmoved.count == 0 ? offset + piece.unmoved.first_line
                                                          : result.unmoved.first_line;
        result.unmoved.count += piece.unmoved.count;
        result.unmoved.first_line = first;
    }
    result.lines += piece.lines;
    result.chord_pairs += piece.chord_pairs;
    result.padding_lines += piece.padding_lines;
    result.removed_page_labels += piece.removed_page_labels;
    result.wrapped_lines += piece.wrapped_lines;
    result.moved_chords += piece.moved_chords;
}

} // namespace

PaginationResult
paginate_with_page_breaks(const QString& text, const PaginationOptions& options,
                          const std::function<PaginationResult(const QString&)>& lay_out) {
    PaginationResult result;
    for (const QString& piece : text.split(u'\f')) {
        const PaginationResult laid_out = lay_out(piece);
        // Skipped before any padding, so repeated or trailing breaks leave no blank page.
        if (!laid_out.lines.isEmpty()) {
            append_piece(result, laid_out, options.lines_per_page);
        }
    }
    for (qsizetype start = 0; start < result.lines.size(); start += options.lines_per_page) {
        result.pages.append(result.lines.mid(start, options.lines_per_page));
    }
    // Over the whole output: the padding between pieces counts as well, as any padding does.
    for (qsizetype i = 0; i < result.lines.size(); ++i) {
        if (is_long_line(result.lines[i], options.max_characters)) {
            result.long_line_numbers.append(i + 1);
        }
    }
    return result;
}

} // namespace lirovan
