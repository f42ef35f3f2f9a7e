#pragma once

#include "console.h"

#include <QString>

namespace lirovan {

// Writes the calibration file to path ("-" for standard output); returns the exit status.
int write_calibration(const QString& path, Console& console);

} // namespace lirovan
