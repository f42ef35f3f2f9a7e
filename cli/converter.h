#pragma once

#include "console.h"
#include "options.h"

namespace lirovan {

// Converts every FILE in order, going on after a failing one; returns the exit status.
int convert_files(const ConverterOptions& options, Console& console);

} // namespace lirovan
