#pragma once

// Files and folders that the bad-input suites of both programs build their cases from.

#include "privileges.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace bad_inputs {

inline void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry below a folder with a digest of its bytes: what a failed run must not change.
inline QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest = QByteArrayLiteral("folder");
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            digest = hash.result();
        }
        files.insert(QDir(folder).relativeFilePath(path), digest);
    }
    return files;
}

inline const QByteArray SONG("[Verse]\nAm        G\nHello there, old friend\n");
inline const QByteArray EARLIER_OUTPUT("an earlier output\r\n");

// About 100 MB of log lines, written in large blocks so that the test stays quick.
inline void put_log(const QString& path, qsizetype megabytes) {
    QByteArray block;
    while (block.size() < 1024 * 1024) {
        block += "2024-05-01 12:00:00 INFO request served in 12 ms from the cache\n";
    }
    block.truncate(1024 * 1024);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (qsizetype i = 0; i < megabytes; ++i) {
        QCOMPARE(file.write(block), block.size());
    }
}

inline QByteArray binary_bytes() {
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i) {
        bytes += static_cast<char>((i * 7919) % 256);
    }
    return bytes;
}

// Mounts a tiny tmpfs on a folder of its own; only root may, and only where allowed.
class SmallDisk {
public:
    SmallDisk() {
        if (!privileges::running_as_root() || !dir_.isValid()) {
            return;
        }
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                      QStringLiteral("-o"), QStringLiteral("size=64k"),
                                      QStringLiteral("tmpfs"), dir_.path()}) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            QProcess::execute(QStringLiteral("umount"), {dir_.path()});
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace bad_inputs
