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

// How a set conversion names its outputs, one per FILE in order: the titles the songs are
// named by, and the names made of them, kept apart where long titles would be cut to one.
// Both empty for other runs.
struct SetNaming {
    QStringList titles;
    QStringList names;
};
SetNaming set_naming(const ConverterOptions& options);

// The numbered files in -d DIR that an earlier --number run wrote for these songs and this
// run will not replace; empty without --number.
QStringList earlier_numbered_files(const ConverterOptions& options, const SetNaming& naming);

// The name FILE's output gets in -d DIR; index is its place in options.files, from 0. A set
// conversion (--set or --number) takes its set_naming names, FAT-safe for the keyboard's
// USB stick.
// place is the song's place in FILE, from 0: each song of a file that holds several has an
// output of its own, the later ones numbered.
QString output_file_name(const ConverterOptions& options, const QStringList& set_names,
                         const QString& file, qsizetype index, const SongText& song,
                         qsizetype place = 0);

} // namespace lirovan
