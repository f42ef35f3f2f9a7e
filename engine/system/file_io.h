#pragma once

// Whole-file reads and atomic writes for the programs, over the platform calls.

#include "system/file_error.h"
#include "system/platform.h"

#include <QByteArray>
#include <QString>

namespace lirovan {

// Far more than any file the programs read whole; a stray disk image stays out.
constexpr qint64 MAX_READ_FILE_BYTES = qint64(256) * 1024 * 1024;

// A regular file's bytes; throws FileError, too_large past limit.
QByteArray read_file(const QString& path, qint64 limit = MAX_READ_FILE_BYTES);

// Creates the folder and any missing parents; a folder that is already there is fine.
void make_folder(const QString& path);

// Replaces path with bytes atomically: on failure the earlier file stays whole. A link, a
// directory or any other non-regular file at path is refused (a link is followed only when
// links says so); before_replace may refuse what is there just before it is replaced. The
// new file is never more open than source_permissions, those of the file it was made from.
platform::FileIdentity
write_file_atomic(const QString& path, const QByteArray& bytes,
                  platform::LinkAtTarget links = platform::LinkAtTarget::refuse,
                  const platform::BeforeReplace& before_replace = {},
                  std::optional<int> source_permissions = std::nullopt);

} // namespace lirovan
