#pragma once

#include "console.h"

#include <QStringList>

namespace lirovan {

// The whole converter behind main(): parses arguments and returns the exit status.
int run_command_line(const QStringList& arguments, const QString& version, Console& console);

} // namespace lirovan
