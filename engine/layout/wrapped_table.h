#pragma once

// Wrapping applied to the line table: the units with a long line are cut, the rest stay
// as they are.

#include "clean/line_table.h"
#include "layout/paginator.h"

namespace lirovan {

// Cuts the units of a grouped table (grouped with what each line became) that hold a line longer
// than the options' maximum; every other unit stays as the views it was, so that wrapping
// costs only where it cuts. A cut unit longer than a page becomes runs that each end at a
// break. Returns the lines cut.
qsizetype wrap_long_units(LineTable& table, GroupedLines& grouped,
                          const PaginationOptions& options);

} // namespace lirovan
