#pragma once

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

// The song paths of a set list's text, in order: one per line, relative to folder unless
// absolute, blank lines and lines starting with "#" skipped.
QStringList set_list_paths(const QString& text, const QString& folder);

// The same for the set file at path, relative to the file's own folder. Throws SetListError.
QStringList read_set_file(const QString& path);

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

} // namespace lirovan
