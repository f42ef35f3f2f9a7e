#pragma once

// The song file reader shared by the window and the converter: only regular files, within
// a size limit, decoded, with a message that names the file when it cannot be read.

#include "read/decode.h"
#include "system/platform.h"

#include <QByteArray>
#include <QString>

namespace lirovan {

// Larger than any song text, even a whole songbook in one file, and small enough that
// the window shows it at once. A log or a disk image picked by mistake stays out.
constexpr qint64 MAX_SONG_FILE_BYTES = 1024 * 1024;

// The converter shows nothing and costs time and memory in proportion to its input, so
// it takes far larger files (a million generated lines among them) and still refuses a
// stray disk image before it fills memory.
constexpr qint64 MAX_CONVERTED_FILE_BYTES = 64 * 1024 * 1024;

struct SongFile {
    DecodedText decoded;
    platform::FileIdentity identity; // of the file that was opened and read
    int permissions = 0;             // its permission bits, which no output may exceed
};

// Reads and decodes the song file a user picked; only a regular file is read. Throws
// FileError, naming the file, when it cannot be read, is not a regular file, is too large,
// holds no text or breaks the encoding its byte-order mark announces.
SongFile open_song_file(const QString& path, qint64 limit = MAX_SONG_FILE_BYTES);
DecodedText read_song_file(const QString& path, qint64 limit = MAX_SONG_FILE_BYTES);

// The same checks for bytes that came another way; name stands for the file in messages.
DecodedText decode_song_bytes(const QByteArray& bytes, const QString& name,
                              qint64 limit = MAX_SONG_FILE_BYTES);

} // namespace lirovan
