#pragma once

#include "clean/chord_rules.h"
#include "clean/line_table.h"

#include <QString>

namespace lirovan {

// The table pagination starts from: the song cleaned, and then either its chord lines
// dropped or left to be judged when asked, and its page labels taken out. With room for cut
// lines the table's storage has room for as many lines again, never touched unless used:
// cutting long lines then writes its lines where the table's were, instead of into a larger
// table of fresh memory.
enum class TableRoom { exact, for_cut_lines };
LineTable cleaned_table(const QString& text, const LineRules& rules, bool normalize_smart,
                        bool show_chords, TableRoom room = TableRoom::exact);

} // namespace lirovan
