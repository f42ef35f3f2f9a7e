#pragma once

#include "console.h"

#include <QString>

namespace lirovan {

// Writes the calibration file to path ("-" for standard output); returns the exit status. A
// file already there is replaced only when it is a calibration file, or with force.
int write_calibration(const QString& path, bool force, Console& console);

} // namespace lirovan
