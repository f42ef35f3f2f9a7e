#pragma once

// A song written in another notation than the one chosen: under the letter rule it has no
// chord line, so its chords would be split from their lyrics like any text.

#include "layout/options.h"

#include <QString>
#include <optional>

namespace lirovan {

// The notation to suggest: only while the letter rule is chosen, when it finds no chord line
// in the song and Latin or German names find at least two (the one with more, Latin on a
// tie). Nothing otherwise.
std::optional<ChordNames> notation_hint(const QString& text, const PaginationOptions& options);

} // namespace lirovan
