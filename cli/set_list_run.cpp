/*
 * Handles what set lists and --number add to a run. set_list_conflict checks the options,
 * read_set_lists then turns the lists into files with their choices, and set_naming works out a
 * title and an output name for each file. output_file_name and earlier_numbered_files use those
 * names, so they need the options as read_set_lists left them. Throughout, a file, its choices,
 * its title and its name share one index.
 */
#include "set_list_run.h"

#include "read/chordpro.h"
#include "read/set_list.h"
#include "read/song_file.h"
#include "system/platform.h"
#include "write/output_names.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace lirovan {

namespace {

// What this run reads, which no earlier output may be taken for: a set list or a song may
// well be named like a numbered output.
QSet<platform::FileIdentity> read_by_this_run(const ConverterOptions& options) {
    QSet<platform::FileIdentity> read;
    for (const QStringList& paths : {options.set_files, options.files}) {
        for (const QString& path : paths) {
            // Identities are compared instead of paths, so a file reached by another spelling of
            // its path is still recognized.
            if (const auto identity = platform::identity_of(path)) {
                read.insert(*identity);
            }
        }
    }
    return read;
}

bool is_set_conversion(const ConverterOptions& options) {
    return options.number || !options.set_files.isEmpty();
}

} // namespace

// The rules for --number come first, since they hold for plain FILEs as well; those further down
// apply only once a set list is given.
std::optional<QString> set_list_conflict(const ConverterOptions& options) {
    if (options.number && options.json) {
        return QStringLiteral("--json writes no file; leave out --number");
    }
    if (options.replace_numbered && !options.number) {
        return QStringLiteral("--replace-numbered applies only with --number");
    }
    if (options.number && options.output_dir.isEmpty()) {
        return QStringLiteral("--number needs -d DIR: the numbers put the files of one folder "
                              "in the order given");
    }
    if (options.set_files.isEmpty()) {
        return std::nullopt;
    }
    if (!options.files.isEmpty()) {
        return QStringLiteral("--set reads the songs from the set list; leave out FILE");
    }
    if (!options.output.isEmpty()) {
        return QStringLiteral("--set converts several songs; use -d, not -o");
    }
    // Each path is checked here because read_options takes them from values(), without
    // path_value's check for an empty one.
    for (const QString& set : options.set_files) {
        if (set.isEmpty()) {
            return QStringLiteral("--set: the path is empty");
        }
        if (set == STANDARD_STREAM) {
            return QStringLiteral("--set: the set list must be a file; standard input (-) is "
                                  "not read for it");
        }
    }
    return std::nullopt;
}

// Gathers the songs of all lists before touching options, so a list that fails leaves options as
// they were. It prints the reason itself; the caller only has to stop on false.
bool read_set_lists(ConverterOptions& options, Console& console) {
    QList<SetEntry> songs;
    for (const QString& set : options.set_files) {
        try {
            songs += read_set_entries(set);
        } catch (const SetListError& error) {
            print_line(console.err, PROGRAM_NAME + QStringLiteral(": ") + error.message());
            return false;
        }
    }
    for (const SetEntry& song : songs) {
        // Both lists grow by one entry per song, so one index finds a song and its choices. This
        // relies on files being empty beforehand, which set_list_conflict ensures whenever a set
        // list is given.
        options.files.append(song.path);
        options.file_choices.append(song.choices);
    }
    return true;
}

namespace {

// What names each song of the run: a ChordPro song's {title}, else its file's name. A file
// that cannot be read here is named by its file; its conversion then says why it failed.
QStringList set_titles(const ConverterOptions& options) {
    QStringList titles;
    for (qsizetype i = 0; i < options.files.size(); ++i) {
        const QString& file = options.files[i];
        // song counts from 1 and place from 0, so "song 3" gives place 2. For plain FILEs
        // file_choices is empty, and value(i) then returns default choices where [i] would be out
        // of range.
        const qsizetype place = options.file_choices.value(i).song.value_or(1) - 1;
        try {
            titles.append(set_song_title(
                file, open_song_file(file, MAX_CONVERTED_FILE_BYTES).decoded.text, place));
        } catch (const std::exception&) {
            // A title is added on failure too: skipping the file would shift every later title to
            // the wrong song.
            titles.append(set_title(file));
        }
    }
    return titles;
}

} // namespace

// Returns empty lists for a run without --set and --number; output_file_name takes an empty list
// of names as the sign to name outputs after their sources.
SetNaming set_naming(const ConverterOptions& options) {
    if (!is_set_conversion(options)) {
        return {};
    }
    QStringList titles = set_titles(options);
    QStringList names = set_output_names(titles, options.number);
    return {std::move(titles), std::move(names)};
}

// Lists the files in DIR that carry a numbered name for these songs from an earlier run, leaving
// out links and whatever this run itself reads. It only reports names and removes nothing.
QStringList earlier_numbered_files(const ConverterOptions& options, const SetNaming& naming) {
    if (!options.number || options.output_dir.isEmpty()) {
        return {};
    }
    const QStringList present =
        QDir(options.output_dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QSet<platform::FileIdentity> read = read_by_this_run(options);
    QStringList earlier;
    for (const QString& name : earlier_numbered_outputs(present, naming.titles, naming.names)) {
        // Only a regular file: a link there may lead anywhere.
        const QString path = QDir(options.output_dir).filePath(name);
        const QFileInfo info(path);
        const auto identity = platform::identity_of(path);
        if (info.isFile() && !info.isSymLink() && !(identity && read.contains(*identity))) {
            earlier.append(name);
        }
    }
    return earlier;
}

// Names the output of one song. index is the file's position in the run, and place is the song's
// position within that file, counted from 0.
QString output_file_name(const ConverterOptions& options, const QStringList& set_names,
                         const QString& file, qsizetype index, const SongText& song,
                         qsizetype place) {
    if (set_names.isEmpty()) {
        return song_output_path(QFileInfo(file).fileName(), song.format, place);
    }
    if (place == 0) {
        return set_names[index];
    }
    // A later song of the file shares its number and is named by its own title.
    std::optional<SetPosition> number;
    if (options.number) {
        // The number is the file's position counted from 1, with the total beside it: index 0 of
        // 12 files gives 1 and 12.
        number = SetPosition{int(index + 1), int(options.files.size())};
    }
    const QString& title = song.chordpro.title;
    // Without a title, the name comes from the file's own name marked with place, which keeps it
    // apart from that of the file's first song.
    return title.isEmpty() ? set_output_name(numbered_path(file, place), number)
                           : set_output_name_for_title(title, number);
}

} // namespace lirovan
