#include "read/set_list.h"

#include "read/decode.h"
#include "read/song_file.h"
#include "system/file_error.h"

#include <QDir>

namespace lirovan {

namespace {

QString describe(SetListErrorKind kind, const QString& path, const QString& cause) {
    const QString name = QDir::toNativeSeparators(path);
    switch (kind) {
    case SetListErrorKind::cannot_read:
        return QStringLiteral("%1: the set list cannot be read: %2").arg(name, cause);
    case SetListErrorKind::too_large:
        return QStringLiteral("%1: is too large for a set list (the limit is %2 MB)")
            .arg(name)
            .arg(MAX_SET_FILE_BYTES / (1024 * 1024));
    case SetListErrorKind::not_text:
        return QStringLiteral("%1: is not a text file of song paths").arg(name);
    case SetListErrorKind::no_songs:
        return QStringLiteral("%1: the set list names no song").arg(name);
    }
    return name;
}

[[noreturn]] void fail(SetListErrorKind kind, const QString& path, const QString& cause = {}) {
    throw SetListError(kind, path, cause);
}

// The set list's fault as a reason of its own: its size, its bytes or the file system.
[[noreturn]] void fail_with(const FileError& error, const QString& path) {
    switch (error.problem().fault) {
    case FileFault::too_large:
    case FileFault::too_large_stream:
        fail(SetListErrorKind::too_large, path);
    case FileFault::not_text:
    case FileFault::bad_encoding:
        fail(SetListErrorKind::not_text, path);
    default:
        fail(SetListErrorKind::cannot_read, path, english_cause(error.problem()));
    }
}

// Set lists travel between machines on the same stick: "Songs\a.txt" written on Windows
// names the same file everywhere.
QString song_path(QString entry, const QString& folder) {
    entry.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(entry)) {
        return QDir::cleanPath(entry);
    }
    const QString joined = QDir::cleanPath(folder + u'/' + entry);
    // A bare "-" would read as standard input to the converter.
    return joined == QStringLiteral("-") ? QStringLiteral("./-") : joined;
}

} // namespace

SetListError::SetListError(SetListErrorKind kind, const QString& path, const QString& cause)
    : std::runtime_error(describe(kind, path, cause).toStdString()), kind_(kind), path_(path),
      cause_(cause) {}

QString SetListError::message() const {
    return describe(kind_, path_, cause_);
}

QStringList set_list_paths(const QString& text, const QString& folder) {
    QStringList paths;
    for (const QString& raw : text.split(u'\n')) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty() || entry.startsWith(u'#')) {
            continue;
        }
        paths.append(song_path(entry, folder));
    }
    return paths;
}

// Read as a song file is: only a regular file, never more than the limit, decoded alike.
QStringList read_set_file(const QString& path) {
    DecodedText decoded;
    try {
        decoded = open_song_file(path, MAX_SET_FILE_BYTES).decoded;
    } catch (const FileError& error) {
        fail_with(error, path);
    }
    QStringList paths = set_list_paths(decoded.text, QFileInfo(path).path());
    if (paths.isEmpty()) {
        fail(SetListErrorKind::no_songs, path);
    }
    return paths;
}

} // namespace lirovan
