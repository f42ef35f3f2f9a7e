#pragma once

// Set-list files: the songs of a gig, one path a line with each song's own choices, read as
// songs are read.

#include "chords/chords.h"
#include "layout/options.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace lirovan {

// Why a set file gave no songs; callers word each kind in their own language.
enum class SetListErrorKind {
    cannot_read, // the file system refused; cause() holds its reason
    too_large,   // larger than any list of song paths could be
    not_text,    // NUL characters, or bytes that break their byte-order mark
    no_songs,    // only blank lines and comments
};

// A set file that cannot be used; what() is an English sentence naming the file, in UTF-8.
class SetListError : public std::runtime_error {
public:
    SetListError(SetListErrorKind kind, const QString& path, const QString& cause = {});

    // The same sentence as what(), with the path as it was given: a name that is no valid
    // UTF-8 keeps its bytes.
    QString message() const;
    SetListErrorKind kind() const { return kind_; }
    const QString& path() const { return path_; }
    const QString& cause() const { return cause_; }

private:
    SetListErrorKind kind_;
    QString path_;
    QString cause_;
};

// A set file holds song paths and nothing else; a megabyte is thousands of songs.
constexpr qint64 MAX_SET_FILE_BYTES = 1024 * 1024;

// How one song of a set is played, beside the choices of the whole run: its chords moved,
// shown as they sound with its capo, or written in another notation. What is not set keeps
// the run's own choice.
struct SongChoices {
    std::optional<int> transpose; // semitones, -11 to 11
    bool sounding = false;
    std::optional<ChordNames> chord_names;
    // Of a file that holds several songs, the one meant, from 1; without it, all of them.
    std::optional<int> song = std::nullopt;

    friend bool operator==(const SongChoices&, const SongChoices&) = default;
};

// One line of a set list: "Opening.txt", or "Opening.txt | transpose -2 | sounding" with
// any of "transpose N", "sounding", "chord-names NAME" and "song N" after a bar each.
struct SetEntry {
    QString path;
    SongChoices choices;

    friend bool operator==(const SetEntry&, const SetEntry&) = default;
};

// The songs of a set list's text, in order: one per line, relative to folder unless
// absolute. Blank lines are skipped, and so are comments: "#" alone or before a space, or
// "#" before anything that names no file there ("#1 Crush.txt" is a song when it exists).
// A line whose parts after a bar are not all choices is a path as a whole. A name is trimmed
// unless a file of the name as written, with the spaces it starts with, is there.
QList<SetEntry> set_list_entries(const QString& text, const QString& folder);

// The paths alone of set_list_entries.
QStringList set_list_paths(const QString& text, const QString& folder);

// The same for the set file at path, relative to the file's own folder; in a set file that
// is no UTF-8, a name's own bytes are the file name when such a file is there (on POSIX,
// names are bytes). Throws SetListError.
QList<SetEntry> read_set_entries(const QString& path);
QStringList read_set_file(const QString& path);

// The text of a set file in folder holding entries, read back by set_list_entries as the same
// entries: paths relative to folder, one per line, each choice after a bar. (A name that holds
// a bar before what reads as a choice, which FAT and Windows refuse anyway, cannot be told
// apart from one.)
QString set_list_text(const QList<SetEntry>& entries, const QString& folder);

// The choices of a song applied over the run's own.
void apply_song_choices(const SongChoices& choices, PaginationOptions& options);

} // namespace lirovan
