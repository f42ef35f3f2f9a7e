#pragma once

// The whole way of a song text to its pages: cleaned, its chords moved when asked, grouped,
// cut when asked, and laid out. The chief header of the engine's layout.

#include "layout/options.h"
#include "layout/pages.h"
#include "layout/units.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace lirovan {

// Thrown for a lines-per-page value outside 6 to 40; what() is the Dutch message in UTF-8.
class PaginationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

PaginationResult paginate_text(const QString& text, const PaginationOptions& options);

PaginationResult paginate_text(const QString& text, int lines_per_page, int max_characters = 55,
                               bool normalize_smart = true, bool show_chords = true);

// What the converter writes, straight from the table: encode_output_checked of
// paginate_text's lines, and their long_line_numbers.
PaginatedOutput paginate_to_output(const QString& text, const PaginationOptions& options,
                                   const QString& encoding);

// A song laid out and ready to be walked line by line, as often as a writer needs (the JSON
// form lists every line twice, once in its lines and once in its pages), with no list of its
// lines unless forced page breaks made one.
struct SongLayout {
    LineTable table;
    GroupedLines grouped;
    qsizetype moved_chords = 0;
    qsizetype wrapped_lines = 0;
    int capo = 0;
    // A song with forced page breaks, laid out piece by piece as paginate_text does.
    std::optional<PaginationResult> pieces;
};

SongLayout song_layout(const QString& text, const PaginationOptions& options);

// paginate_text's result with its lines and pages left empty: each line goes to visit.
PaginationResult walk_song_layout(const SongLayout& layout, const PaginationOptions& options,
                                  const OutputLineVisit& visit);

} // namespace lirovan
