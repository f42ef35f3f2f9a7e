#include "song_file.h"

#include "file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lirovan {

namespace {

QString prefix(const QString& name) {
    return QDir::toNativeSeparators(name) + QStringLiteral(": ");
}

[[noreturn]] void fail(const QString& name, const QString& cause) {
    throw FileError((prefix(name) + cause).toStdString());
}

// size is 0 when only the first bytes past the limit were read.
[[noreturn]] void too_large(const QString& name, qint64 size, qint64 limit_bytes) {
    constexpr qint64 mebibyte = 1024 * 1024;
    const QString limit = QStringLiteral("%1 MB").arg(limit_bytes / mebibyte);
    const QString cause =
        size > 0 ? QStringLiteral("is too large for a song text (%1 MB; the limit is %2)")
                       .arg(double(size) / mebibyte, 0, 'f', 1)
                       .arg(limit)
                 : QStringLiteral("is too large for a song text (more than %1)").arg(limit);
    fail(name, cause);
}

// Never more than one byte past the limit, whatever the size the file system reports:
// a pipe or a device has none.
QByteArray read_bounded(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (info.isDir()) {
        fail(path, QStringLiteral("is a directory"));
    }
    if (info.size() > limit) {
        too_large(path, info.size(), limit);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
    }
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        fail(path, file.errorString());
    }
    return bytes;
}

} // namespace

DecodedText decode_song_bytes(const QByteArray& bytes, const QString& name, qint64 limit) {
    if (bytes.size() > limit) {
        too_large(name, 0, limit);
    }
    DecodedText decoded;
    try {
        decoded = decode_text(bytes);
    } catch (const DecodeError& error) {
        throw DecodeError((prefix(name) + QString::fromUtf8(error.what())).toStdString());
    }
    // No text editor writes NUL; a file that holds one is a program, an image or an archive.
    if (decoded.text.contains(QChar(u'\0'))) {
        fail(name, QStringLiteral("is not a text file (it holds NUL characters)"));
    }
    return decoded;
}

DecodedText read_song_file(const QString& path, qint64 limit) {
    return decode_song_bytes(read_bounded(path, limit), path, limit);
}

} // namespace lirovan
