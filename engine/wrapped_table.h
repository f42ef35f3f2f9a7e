#pragma once

#include "line_table.h"
#include "paginator.h"

#include <cstddef>

namespace lirovan {

// Cuts the units of a grouped table (grouped with what each line became) that hold a line longer
// than the options' maximum; every other unit stays as the views it was, so that wrapping
// costs only where it cuts. A cut unit longer than a page becomes runs that each end at a
// break. A long table is cut in chunks side by side; chunks 0 lets its size and the machine
// decide, more than one chunk for a short table is for tests. Returns the lines cut.
qsizetype wrap_long_units(LineTable& table, GroupedLines& grouped, const PaginationOptions& options,
                          std::size_t chunks = 0);

} // namespace lirovan
