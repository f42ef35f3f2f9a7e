#pragma once

// The whole way of a song text to its pages: cleaned, its chords moved when asked, grouped,
// cut when asked, and laid out. The chief header of the engine's layout.

#include "layout/options.h"
#include "layout/pages.h"
#include "layout/units.h"

#include <QString>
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

} // namespace lirovan
