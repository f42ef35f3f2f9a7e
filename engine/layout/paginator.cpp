#include "layout/paginator.h"

#include "layout/cleaned_table.h"
#include "layout/page_breaks.h"
#include "layout/transposed_table.h"
#include "layout/wrapped_table.h"
#include "text/unicode_text.h"

#include <utility>

namespace lirovan {

namespace {

const char* const LINES_PER_PAGE_MESSAGE =
    "Het aantal regels per pagina moet tussen 6 en 40 liggen.";

void check_lines_per_page(int lines_per_page) {
    if (lines_per_page < MIN_LINES_PER_PAGE || lines_per_page > MAX_LINES_PER_PAGE) {
        throw PaginationError(LINES_PER_PAGE_MESSAGE);
    }
}

// A stated chord line's annotation marks become the spaces they stand for, once no chord
// reading is left to come.
void space_annotations(LineTable& table) {
    for (Line& line : table.lines) {
        if ((line.flags() & Line::CHORD) == 0 || !table.view(line).contains(ANNOTATION_MARK)) {
            continue;
        }
        QString spaced = table.view(line).toString();
        spaced.replace(ANNOTATION_MARK, u' ');
        table.set_text(line, table.own(right_trimmed(spaced).toString()));
    }
}

// What the options make of the cleaned table before layout: transposed chords.
LineTable prepared_table(const QString& piece, const PaginationOptions& options,
                         const QString& song, int capo, bool first_piece, qsizetype& moved_chords) {
    LineTable table = cleaned_table(piece, options);
    if (options.stated_lines) {
        if (moves_chords(options, capo)) {
            transpose_stated_table(table, options, capo, first_piece, moved_chords);
        }
        space_annotations(table);
        return table;
    }
    if (moves_chords(options, capo)) {
        transpose_table(table, song, options, capo, moved_chords);
    }
    return table;
}

// The table and its units as they are laid out: transposed, grouped and, when asked, cut.
// first_piece: the piece the song starts with, or the whole song.
SongLayout prepared(const QString& piece, const PaginationOptions& options, const QString& song,
                    int capo, bool first_piece) {
    SongLayout result;
    result.capo = capo;
    result.table = prepared_table(piece, options, song, capo, first_piece, result.moved_chords);
    result.grouped = group_lines(result.table, options.wrap);
    if (options.wrap) {
        result.wrapped_lines = wrap_long_units(result.table, result.grouped, options);
    }
    return result;
}

// One run of the song between forced page breaks, or the whole song.
PaginationResult paginate_piece(const QString& piece, const PaginationOptions& options,
                                const QString& song, int capo, bool first_piece) {
    const SongLayout laid = prepared(piece, options, song, capo, first_piece);
    PaginationResult result = lay_out(laid.table, laid.grouped, options);
    result.wrapped_lines = laid.wrapped_lines;
    result.moved_chords = laid.moved_chords;
    result.capo = capo;
    return result;
}

int song_capo(const QString& text, const PaginationOptions& options) {
    // Cleaning drops the capo line, so it is read first, over the whole song; a stated song
    // states its capo in a directive or not at all.
    if (options.stated_capo || options.stated_lines) {
        return options.stated_capo.value_or(0);
    }
    return read_capo(text);
}

bool breaks_pages(const QString& text, const PaginationOptions& options) {
    return options.form_feed_breaks_page && text.contains(u'\f');
}

} // namespace

PaginationResult paginate_text(const QString& text, const PaginationOptions& options) {
    check_lines_per_page(options.lines_per_page);
    const int capo = song_capo(text, options);
    bool first_piece = true;
    const auto piece = [&](const QString& part) {
        const bool first = std::exchange(first_piece, false);
        return paginate_piece(part, options, text, capo, first);
    };
    if (breaks_pages(text, options)) {
        PaginationResult result = paginate_with_page_breaks(text, options, piece);
        result.capo = capo;
        return result;
    }
    return piece(text);
}

PaginationResult paginate_text(const QString& text, int lines_per_page, int max_characters,
                               bool normalize_smart, bool show_chords) {
    return paginate_text(
        text, PaginationOptions{lines_per_page, max_characters, normalize_smart, show_chords});
}

PaginatedOutput paginate_to_output(const QString& text, const PaginationOptions& options,
                                   const QString& encoding) {
    check_lines_per_page(options.lines_per_page);
    // Forced breaks are laid out piece by piece from line lists; the rest straight from spans.
    if (breaks_pages(text, options)) {
        PaginationResult result = paginate_text(text, options);
        return {encode_output_checked(result.lines, encoding), std::move(result.long_line_numbers),
                result.unmoved};
    }
    const SongLayout laid = prepared(text, options, text, song_capo(text, options), true);
    return encode_laid_out(laid.table, options, encoding);
}

SongLayout song_layout(const QString& text, const PaginationOptions& options) {
    check_lines_per_page(options.lines_per_page);
    if (breaks_pages(text, options)) {
        SongLayout layout;
        layout.pieces = paginate_text(text, options);
        return layout;
    }
    return prepared(text, options, text, song_capo(text, options), true);
}

PaginationResult walk_song_layout(const SongLayout& layout, const PaginationOptions& options,
                                  const OutputLineVisit& visit) {
    if (layout.pieces) {
        PaginationResult result = *layout.pieces;
        for (const QString& line : result.lines) {
            visit(line);
        }
        result.lines.clear();
        result.pages.clear();
        return result;
    }
    PaginationResult result = walk_laid_out(layout.table, layout.grouped, options, visit);
    result.wrapped_lines = layout.wrapped_lines;
    result.moved_chords = layout.moved_chords;
    result.capo = layout.capo;
    return result;
}

} // namespace lirovan
