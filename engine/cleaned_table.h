#pragma once

#include "chord_rules.h"
#include "line_table.h"

#include <QString>
#include <cstddef>

namespace lirovan {

// The table pagination starts from: the song cleaned, and then either its chord lines
// dropped or the chord class of every line judged. A long song is cleaned in chunks, each
// on a thread of its own, and the chunks are joined into exactly the table one pass gives.
// chunks 0 lets the song's size and the machine decide; more than one chunk is for tests.
LineTable cleaned_table(const QString& text, const LineRules& rules, bool normalize_smart,
                        bool show_chords, std::size_t chunks = 0);

} // namespace lirovan
