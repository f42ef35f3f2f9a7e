#pragma once

// Set-list files: the songs of a gig, one path a line, read as songs are read.

#include <QString>
#include <QStringList>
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

// The song paths of a set list's text, in order: one per line, relative to folder unless
// absolute, blank lines and lines starting with "#" skipped.
QStringList set_list_paths(const QString& text, const QString& folder);

// The same for the set file at path, relative to the file's own folder. Throws SetListError.
QStringList read_set_file(const QString& path);

} // namespace lirovan
