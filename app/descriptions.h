#pragma once

#include "layout/paginator.h"
#include "texts.h"

#include <QString>

namespace lirovan {

class LirovanApp;

// Gives every control of the window its one-line description in the window's language: the
// tooltip, which is also what a screen reader reads as the description.
void describe_controls(LirovanApp& window);

// The preview's description: what it is, and by text rather than colour alone which lines
// are too long for the display ("page 2, line 3").
QString preview_description(Language language, const PaginationResult* result, int lines_per_page);

} // namespace lirovan
