#pragma once

#include "chord_rules.h"
#include "line_table.h"

#include <QString>
#include <cstddef>

namespace lirovan {

// The table pagination starts from: the song cleaned, and then either its chord lines
// dropped or the chord class of every line judged, and its page labels taken out. A long song is
// cleaned in chunks, each on a thread of its own, and the chunks are joined into exactly the table
// one pass gives. chunks 0 lets the song's size and the machine decide; more than one chunk is for
// tests. With room for cut lines the table's storage has room for as many lines again, never
// touched unless used: cutting long lines then writes its lines where the table's were,
// into memory already touched, instead of into a larger table of fresh memory.
enum class TableRoom { exact, for_cut_lines };
LineTable cleaned_table(const QString& text, const LineRules& rules, bool normalize_smart,
                        bool show_chords, std::size_t chunks = 0,
                        TableRoom room = TableRoom::exact);

} // namespace lirovan
