#include "file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace lirovan {

namespace {

[[noreturn]] void fail(const QString& path, const QString& cause) {
    throw FileError(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), cause).toStdString());
}

// A full disk first shows as a short write with no error set; only the next
// write fails with the cause, so keep writing until done or failed.
bool write_all(QSaveFile& file, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            return false;
        }
        written += step;
    }
    return true;
}

} // namespace

QByteArray read_file(const QString& path) {
    // QFile happily "opens" a directory on some platforms and reads nothing.
    if (QFileInfo(path).isDir()) {
        fail(path, QStringLiteral("is a directory"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(path, file.errorString());
    }
    return bytes;
}

void make_folder(const QString& path) {
    // QDir::mkpath only says that it failed; the file system says why.
    std::error_code error;
    std::filesystem::create_directories(QFileInfo(path).filesystemAbsoluteFilePath(), error);
    if (error && !QFileInfo(path).isDir()) {
        fail(path, QString::fromLocal8Bit(error.message()));
    }
}

void write_file_atomic(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir()) {
        fail(path, QStringLiteral("is a directory"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(path, file.errorString());
    }
    if (!write_all(file, bytes)) {
        const QString cause = file.errorString();
        file.cancelWriting();
        fail(path, cause);
    }
    if (!file.commit()) {
        fail(path, file.errorString());
    }
}

} // namespace lirovan
