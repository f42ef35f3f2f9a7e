#pragma once

#include "options.h"

#include <QString>
#include <QtGlobal>

namespace lirovan {

// What a run of several files came to, counted as each file ends.
struct BatchCounts {
    qsizetype written = 0;
    qsizetype failed = 0;
    qsizetype long_lines = 0; // songs with lines longer than --chars
    qsizetype replaced = 0;   // songs with characters written as "?"
    qsizetype warned = 0;     // songs with any warning, these two included
};

// The line that ends a batch, so that a long list of warnings still ends in what they mean:
// "391 songs written, 212 with lines longer than 55 characters: try --wrap".
QString batch_summary(const BatchCounts& counts, const ConverterOptions& options);

// Warnings are what drown a batch's list; a failure alone is one line that says itself.
bool needs_summary(const BatchCounts& counts);

} // namespace lirovan
