#pragma once

#include "layout/paginator.h"

#include <QList>
#include <QStringList>

namespace lirovan::fuzz {

// Checks the cut units against the units they came from: every piece put back at its
// column gives the original line, so every chord stands above the same lyric character;
// a line is longer than the maximum only where no cut was possible; page-sized runs end
// only after whole pieces. Returns the cut units for the layout check.
QList<QStringList> check_wrap(const Units& units, const PaginationOptions& options,
                              const PaginationResult& result);

} // namespace lirovan::fuzz
