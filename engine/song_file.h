#pragma once

#include "codec.h"

#include <QByteArray>
#include <QString>

namespace lirovan {

// Larger than any song text, even a whole songbook in one file, and small enough that
// the window shows it at once. A log or a disk image picked by mistake stays out.
constexpr qint64 MAX_SONG_FILE_BYTES = 1024 * 1024;

// Reads and decodes the song file a user picked. Throws FileError, naming the file, when
// it cannot be read, is too large or holds no text, and DecodeError, naming the file too,
// when its bytes break the encoding their byte-order mark announces.
DecodedText read_song_file(const QString& path);

// The same checks for bytes that came another way; name stands for the file in messages.
DecodedText decode_song_bytes(const QByteArray& bytes, const QString& name);

} // namespace lirovan
