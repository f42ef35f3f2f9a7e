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

// The names of a set conversion's outputs, one per FILE in order, kept apart where long
// titles would be cut to one; empty for other runs.
QStringList set_output_file_names(const ConverterOptions& options);

// The numbered files in -d DIR that an earlier --number run wrote for these songs and this
// run will not replace; empty without --number.
QStringList earlier_numbered_files(const ConverterOptions& options);

// The name FILE's output gets in -d DIR; index is its place in options.files, from 0. A set
// conversion (--set or --number) takes set_output_file_names, FAT-safe for the keyboard's
// USB stick.
// place is the song's place in FILE, from 0: each song of a file that holds several has an
// output of its own, the later ones numbered.
QString output_file_name(const ConverterOptions& options, const QStringList& set_names,
                         const QString& file, qsizetype index, const SongText& song,
                         qsizetype place = 0);

} // namespace lirovan
