#include "file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lirovan {

namespace {

[[noreturn]] void fail(const QString& path, const QString& cause) {
    throw FileError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), cause).toStdString());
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

void write_file_atomic(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir()) {
        fail(path, QStringLiteral("is a directory"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(path, file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        const QString cause = file.errorString();
        file.cancelWriting();
        fail(path, cause);
    }
    if (!file.commit()) {
        fail(path, file.errorString());
    }
}

} // namespace lirovan
