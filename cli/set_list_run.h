#pragma once

#include "console.h"
#include "options.h"
#include "read/chordpro.h"

#include <QString>
#include <optional>

namespace lirovan {

// What is wrong with --set and --number beside the other options, if anything.
std::optional<QString> set_list_conflict(const ConverterOptions& options);

// Appends the songs of every --set file to options.files, in order. Nothing is converted when
// one cannot be read, so that no number shifts; false then, with the reason on standard error.
bool read_set_lists(ConverterOptions& options, Console& console);

// The name FILE's output gets in -d DIR; index is its place in options.files, from 0. A set
// conversion (--set or --number) makes names FAT-safe for the keyboard's USB stick.
QString output_file_name(const ConverterOptions& options, const QString& file, qsizetype index,
                         SourceFormat format);

} // namespace lirovan
