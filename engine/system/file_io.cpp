/*
 * Forwards whole-file work to the platform layer, adding only a last size check on reads.
 */
#include "system/file_io.h"

namespace lirovan {

QByteArray read_file(const QString& path, qint64 limit) {
    QByteArray bytes = platform::read_regular_file(path, limit).bytes;
    // A file that grew past limit after its size was checked arrives cut at limit + 1 bytes: 11
    // for a limit of 10.
    if (bytes.size() > limit) {
        throw_file_error(FileFault::too_large, path, {}, bytes.size(), limit);
    }
    return bytes;
}

void make_folder(const QString& path) {
    // Parents already made stay when a later one fails.
    platform::make_folders(path);
}

platform::FileIdentity write_file_atomic(const QString& path, const QByteArray& bytes,
                                         platform::LinkAtTarget links,
                                         const platform::BeforeReplace& before_replace,
                                         std::optional<int> source_permissions) {
    return platform::replace_file(path, bytes, links, before_replace, source_permissions);
}

} // namespace lirovan
