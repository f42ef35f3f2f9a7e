/*
 * Tells whether two paths lead to one existing file, first by comparing the paths Qt resolves,
 * then by asking the file system about their identity.
 */
#include "same_file.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace lirovan {

namespace {

std::filesystem::path to_fs_path(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

bool same_file(const QString& first, const QString& second) {
    const QFileInfo first_info(first);
    const QFileInfo second_info(second);
    // canonicalFilePath() is empty for a missing file, so without this check two missing paths
    // would compare equal.
    if (!first_info.exists() || !second_info.exists()) {
        return false;
    }
    if (first_info.canonicalFilePath() == second_info.canonicalFilePath()) {
        return true;
    }
    // Hard links and case-insensitive spellings share the file's identity, not its path.
    std::error_code error;
    return std::filesystem::equivalent(to_fs_path(first), to_fs_path(second), error) && !error;
}

} // namespace lirovan
