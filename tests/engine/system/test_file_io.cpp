/*
 * Runs reading, atomic writing and folder making against real files in a temporary directory, on
 * success and on failure. The failure tests take the error's text through message_of and check
 * that it names the file or folder concerned; the write tests also check that what was on disk
 * before is still there. The slots share one directory and leave their files in it, so a new test
 * needs names that do not clash with those of the others.
 */
#include "file_error.h"
#include "privileges.h"
#include "system/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace lirovan;

class TestFileIo : public QObject {
    Q_OBJECT
private slots:
    void read_gives_the_bytes();
    void read_failure_names_the_file_data();
    void read_failure_names_the_file();
    void write_replaces_an_existing_file();
    void write_failure_keeps_the_earlier_file();
    void make_folder_creates_parents_and_keeps_what_is_there();
    void make_folder_failure_names_folder_and_cause();
    void write_to_an_impossible_path_fails_data();
    void write_to_an_impossible_path_fails();

private:
    QTemporaryDir dir_;
};

namespace {

using file_error::message_of;

// A failed check in here returns from this helper only, so the calling test goes on. The file
// closes when the function ends, which puts the bytes on disk before the caller looks at them.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

void TestFileIo::read_gives_the_bytes() {
    const QString path = dir_.filePath(QStringLiteral("song.txt"));
    // The length is given because the literal holds a zero byte: without it the array would end
    // after three bytes. The line ending and the 0xFF byte would show any text conversion on the
    // way.
    put(path, QByteArray("A\r\n\x00\xff", 5));
    QCOMPARE(read_file(path), QByteArray("A\r\n\x00\xff", 5));
}

void TestFileIo::read_failure_names_the_file_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("make_directory");
    QTest::newRow("missing file") << QStringLiteral("missing.txt") << false;
    QTest::newRow("directory") << QStringLiteral("folder.txt") << true;
}

void TestFileIo::read_failure_names_the_file() {
    QFETCH(QString, name);
    QFETCH(bool, make_directory);
    const QString path = dir_.filePath(name);
    if (make_directory) {
        QVERIFY(QDir(dir_.path()).mkdir(name));
    }
    const QString message = message_of([&] { read_file(path); });
    QVERIFY2(message.contains(name), qPrintable(message));
    QVERIFY(message.size() > name.size() + 2);
}

void TestFileIo::write_replaces_an_existing_file() {
    const QString path = dir_.filePath(QStringLiteral("out.txt"));
    // Longer than the new content (22 bytes against 3), so a write that did not drop the old tail
    // would show.
    put(path, "old and longer content");
    write_file_atomic(path, "new");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
}

void TestFileIo::write_failure_keeps_the_earlier_file() {
    if (!privileges::permission_bits_apply()) {
        QSKIP("permission bits do not stop this user (root, or a Windows folder)");
    }
    const QString folder = dir_.filePath(QStringLiteral("locked"));
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("locked")));
    const QString path = folder + QStringLiteral("/out.txt");
    // Has to come before the folder is locked, since creating the file needs write permission
    // there.
    put(path, "earlier");
    // Only the folder loses its write bit, which stops new entries and renames in it. The file
    // itself stays writable, so overwriting it in place would succeed and be caught below.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString message = message_of([&] { write_file_atomic(path, "later"); });
    // Restored before any check, because a failing check leaves the test at once and the locked
    // folder could then not be emptied at cleanup.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(message.contains(QStringLiteral("out.txt")), qPrintable(message));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
}

void TestFileIo::write_to_an_impossible_path_fails_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("target is a directory") << QStringLiteral("taken");
    QTest::newRow("parent is a file") << QStringLiteral("plain.txt/out.txt");
}

void TestFileIo::write_to_an_impossible_path_fails() {
    QFETCH(QString, target);
    // The result is not checked: the slot runs once per row, and on the second the folder already
    // exists, so mkdir returns false.
    QDir(dir_.path()).mkdir(QStringLiteral("taken"));
    put(dir_.filePath(QStringLiteral("plain.txt")), "plain");
    const QString message = message_of([&] { write_file_atomic(dir_.filePath(target), "x"); });
    QVERIFY2(message.contains(QFileInfo(target).fileName()), qPrintable(message));
    QFile plain(dir_.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QCOMPARE(plain.readAll(), QByteArray("plain"));
}

void TestFileIo::make_folder_creates_parents_and_keeps_what_is_there() {
    const QString nested = dir_.filePath(QStringLiteral("a/b/c"));
    make_folder(nested);
    QVERIFY(QFileInfo(nested).isDir());
    put(nested + QStringLiteral("/kept.txt"), "kept");
    // The second call meets an existing folder and has to accept it without emptying it.
    make_folder(nested);
    QFile kept(nested + QStringLiteral("/kept.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

void TestFileIo::make_folder_failure_names_folder_and_cause() {
    put(dir_.filePath(QStringLiteral("plain.txt")), "plain");
    const QString folder = dir_.filePath(QStringLiteral("plain.txt/inner"));
    const QString message = message_of([&] { make_folder(folder); });
    QVERIFY2(message.startsWith(QDir::toNativeSeparators(folder) + QStringLiteral(": ")),
             qPrintable(message));
    // The 2 stands for ": ", so a message of exactly that prefix, with no cause after it, fails
    // here.
    QVERIFY2(message.size() > QDir::toNativeSeparators(folder).size() + 2, qPrintable(message));
}

QTEST_GUILESS_MAIN(TestFileIo)
#include "test_file_io.moc"
