#pragma once

#include "layout/paginator.h"

#include <QString>

namespace lirovan::fuzz {

// Lays the text's units out again, from the engine's own cleaning and grouping, and
// checks that the result puts every unit where it belongs and counts what it added.
void check_layout(const QString& text, bool normalize_smart, bool show_chords, int lines_per_page,
                  const PaginationResult& result);

// The engine's own cleaning and grouping of the text.
Units units_of(const QString& text, bool normalize_smart, bool show_chords);

// The same walk over units given by the caller (the cut units, with wrap on).
void check_units_layout(const QList<QStringList>& units, int lines_per_page,
                        const PaginationResult& result);

} // namespace lirovan::fuzz
