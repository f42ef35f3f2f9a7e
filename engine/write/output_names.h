#pragma once

// The names outputs get: beside the source with "_YAMAHA", or in a set, numbered and safe
// for the FAT or exFAT stick the keyboard reads.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace lirovan {

// "song.txt" -> "song_YAMAHA.txt", in the source's folder. Windows and POSIX paths alike:
// the name starts after the last "/" or "\", and the folder part is kept as it was written.
QString default_output_path(const QString& source_path);

// How much of a file name (no folder) is its stem: up to its last dot, leading dots being
// part of the stem.
qsizetype stem_size(QStringView name);

// Names longer than this (code points before the extension) are cut: the keyboard and most
// file lists show no more, and it stays far inside FAT's 255 units with a folder before it.
constexpr qsizetype MAX_SAFE_STEM = 64;

// name, changed only where FAT or exFAT (and so Windows) would refuse it or change it
// itself: no \ / : * ? " < > | nor control characters, no trailing dot or space, no DOS
// device name (CON, NUL, COM1, ...), at most MAX_SAFE_STEM code points before the extension.
QString safe_file_name(const QString& name);

// A song's place in a set: position from 1, of count songs.
struct SetPosition {
    int position = 1;
    int count = 1;
};

// "7" of 12 -> "07", of 150 -> "007": every number of one set has as many digits, at least
// two, so that an alphabetical list keeps the set's order.
QString set_number(const SetPosition& place);

// The file a song of a set gets in the keyboard's folder: "Title_YAMAHA.txt", or
// "01 Title_YAMAHA.txt" when numbered; always ".txt", the only files the keyboard lists,
// and made safe with the title cut, never the number or "_YAMAHA".
QString set_output_name(const QString& source_path,
                        const std::optional<SetPosition>& number = std::nullopt);

// The title a song of a set is named by when it states none: its file's name without the
// extension.
QString set_title(const QString& source_path);

// The names of a whole set's songs from their titles, in order (numbered from 01 when
// numbered). Titles that differ but would be cut to one name keep their ends instead
// ("Head~(Live)"), so that each song keeps a name of its own; names that still clash are left
// for the caller to refuse.
QStringList set_output_names(const QStringList& titles, bool numbered);

// Two names of one folder are one file on FAT and exFAT when these keys agree.
QString set_name_key(const QString& name);

// Of the file names in a folder, those an earlier numbered save of the songs with these
// titles wrote there ("07 Title_YAMAHA.txt", under any number) and that new_names will not
// replace: left beside a reordered set, they would have the keyboard list a song twice. A name
// that is not exactly what such a save writes for one of the songs is never among them.
QStringList earlier_numbered_outputs(const QStringList& folder_names, const QStringList& titles,
                                     const QStringList& new_names);

// The same for a song named by its own title rather than by its file.
QString set_output_name_for_title(const QString& title,
                                  const std::optional<SetPosition>& number = std::nullopt);

// The name for the song at place (from 0) of a file that holds several: "out.txt" for the
// first, "out_2.txt" for the second, and so on, the number before the extension.
QString numbered_path(const QString& path, qsizetype place);

} // namespace lirovan
