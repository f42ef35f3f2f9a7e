#include "read/song_file.h"

#include "system/file_error.h"

#include <cstring>

namespace lirovan {

namespace {

// The encoding the mark announced, for a message that names it without the codec's words.
QString marked_encoding(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        return QStringLiteral("UTF-16 LE");
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return QStringLiteral("UTF-16 BE");
    }
    return QStringLiteral("UTF-8");
}

// Whether the decoded text holds U+0000. Outside UTF-16 that is a zero byte, as decoding
// refuses overlong forms, and the bytes are half the size of the text to look through.
bool holds_nul(const QByteArray& bytes, const QString& text) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return text.contains(QChar(u'\0'));
    }
    return std::memchr(bytes.constData(), 0, std::size_t(bytes.size())) != nullptr;
}

} // namespace

DecodedText decode_song_bytes(const QByteArray& bytes, const QString& name, qint64 limit) {
    if (bytes.size() > limit) {
        throw_file_error(FileFault::too_large_stream, name, {}, 0, limit);
    }
    DecodedText decoded;
    try {
        decoded = decode_text(bytes);
    } catch (const DecodeError& error) {
        throw FileError(FileProblem{FileFault::bad_encoding, name, marked_encoding(bytes),
                                    error.offset(), 0, QString::fromUtf8(error.what())});
    }
    // No text editor writes NUL; a file that holds one is a program, an image or an archive.
    if (holds_nul(bytes, decoded.text)) {
        throw_file_error(FileFault::not_text, name);
    }
    return decoded;
}

// Never more than one byte past the limit, whatever the size the file system reports.
SongFile open_song_file(const QString& path, qint64 limit) {
    platform::FileBytes read = platform::read_regular_file(path, limit);
    // A file that grew past the limit after its size was looked at is refused in decoding.
    return {decode_song_bytes(read.bytes, path, limit), read.identity, read.permissions};
}

DecodedText read_song_file(const QString& path, qint64 limit) {
    return open_song_file(path, limit).decoded;
}

} // namespace lirovan
