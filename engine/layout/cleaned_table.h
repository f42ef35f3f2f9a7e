#pragma once

// The first stage of the pipeline: a song text to the cleaned line table, under the
// options.

#include "clean/line_table.h"
#include "layout/options.h"

#include <QString>

namespace lirovan {

// The table pagination starts from: the song cleaned under the options' notation, then
// either its chord lines dropped or left to be judged when asked, and its page labels taken
// out; with the sounding chords, the capo lines too. With wrapping the table's storage has room for
// as many lines again, never touched unless used: cutting long lines then writes its lines where
// the table's were, instead of into a larger table of fresh memory.
LineTable cleaned_table(const QString& text, const PaginationOptions& options);

// Takes out every line that states a capo fret.
void remove_capo_lines(LineTable& table);

} // namespace lirovan
