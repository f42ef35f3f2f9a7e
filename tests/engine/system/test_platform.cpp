// The one unit that talks to the file system: names kept byte for byte, partial files that
// never outlive the process, and a replace that looks at the name once more before renaming.

#include "file_error.h"
#include "file_links.h"
#include "system/platform.h"
#include "system_words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#endif

using namespace lirovan;
using namespace lirovan::platform;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    // First, so that the child is the first to install the handler, over the default action
    // rather than over the test framework's crash handler.
    void partial_file_is_removed_by_a_signal_data();
    void partial_file_is_removed_by_a_signal();
    void a_batchs_partial_files_are_removed_by_a_signal_data();
    void a_batchs_partial_files_are_removed_by_a_signal();
    void a_batch_replaces_each_file_and_refuses_only_its_own();
    void a_batch_holds_no_descriptor_for_each_file();
    void a_batch_stays_in_the_folder_it_opened_data();
    void a_batch_stays_in_the_folder_it_opened();
    void remove_file_goes_through_the_open_folder_data();
    void remove_file_goes_through_the_open_folder();
    void names_round_trip_data();
    void names_round_trip();
    void partial_file_is_hidden_and_ours();
    void commit_looks_again_before_the_rename_data();
    void commit_looks_again_before_the_rename();
    void replace_keeps_the_permission_bits();
    void replace_never_opens_a_file_wider_data();
    void replace_never_opens_a_file_wider();
    void reads_a_file_whole_data();
    void reads_a_file_whole();
    void make_folders_names_what_is_in_the_way_data();
    void make_folders_names_what_is_in_the_way();
};

namespace {

QByteArray read_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What happens to a batch's folder while the batch is being written.
enum class FolderSwap { none, renamed_away, replaced_by_a_link };

// A folder "out" in dir and a folder "elsewhere" beside it.
void make_batch_folders(const QTemporaryDir& dir) {
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
}

enum class Swapped { yes, not_moved, no_link };

// "out" moved to "moved"; for a link, "out" then leads to "elsewhere".
Swapped swap_folder(const QTemporaryDir& dir, FolderSwap swap) {
    if (swap == FolderSwap::none) {
        return Swapped::yes;
    }
    if (!QDir(dir.path()).rename(QStringLiteral("out"), QStringLiteral("moved"))) {
        return Swapped::not_moved;
    }
    const bool linked = swap != FolderSwap::replaced_by_a_link ||
                        lirovan::test::make_symbolic_link(dir.filePath(QStringLiteral("elsewhere")),
                                                          dir.filePath(QStringLiteral("out"))) ==
                            lirovan::test::LinkMade::yes;
    return linked ? Swapped::yes : Swapped::no_link;
}

// Text with carried bytes: each byte b stands as U+DC00 + b.
QString carried(const QString& before, std::initializer_list<int> bytes,
                const QString& after = {}) {
    QString text = before;
    for (const int byte : bytes) {
        text += QChar(char16_t(0xDC00 + byte));
    }
    return text + after;
}

} // namespace

void TestPlatform::names_round_trip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("song.txt") << QStringLiteral("song.txt");
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9.txt") << QStringLiteral("caf\u00e9.txt");
    QTest::newRow("emoji as a surrogate pair")
        << QByteArray("\xF0\x9F\x8E\xB8.txt") << QString::fromUtf8("\xF0\x9F\x8E\xB8.txt");
    // Bytes that are no UTF-8 are carried, not replaced: the name comes back as it was.
    QTest::newRow("Latin-1 byte") << QByteArray("lat\xE9.txt")
                                  << carried(QStringLiteral("lat"), {0xE9}, QStringLiteral(".txt"));
    QTest::newRow("truncated sequence at the end")
        << QByteArray("a\xE2\x82") << carried(QStringLiteral("a"), {0xE2, 0x82});
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << carried({}, {0xC0, 0xAF});
    QTest::newRow("zero-width no-break space inside")
        << QByteArray("a\xEF\xBB\xBF.txt") << QStringLiteral("a\ufeff.txt");
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << carried({}, {0xED, 0xA0, 0x80});
}

void TestPlatform::names_round_trip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decode_name(bytes), text);
    QCOMPARE(encode_name(decode_name(bytes)), bytes);
#ifdef Q_OS_WIN
    if (decode_name(bytes).toUtf8() != bytes) {
        QSKIP("Windows file names are UTF-16, not bytes: no name carries a byte to show as it was");
    }
#endif
    QCOMPARE(display_bytes(text), bytes);
}

// A user who finds one after a power cut can tell what it is and which file it was for.
void TestPlatform::partial_file_is_hidden_and_ours() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song_YAMAHA.txt"));
    {
        PartialFile partial(target);
        const QString name = QFileInfo(partial.path()).fileName();
        QVERIFY2(name.startsWith(QStringLiteral(".song_YAMAHA.txt.partial-")), qPrintable(name));
        QCOMPARE(QFileInfo(partial.path()).path(), dir.path());
        QVERIFY(QFileInfo::exists(partial.path()));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestPlatform::partial_file_is_removed_by_a_signal_data() {
    QTest::addColumn<int>("signal_number");
#ifdef Q_OS_UNIX
    QTest::newRow("Ctrl-C (SIGINT)") << int(SIGINT);
    QTest::newRow("kill (SIGTERM)") << int(SIGTERM);
    QTest::newRow("closed terminal (SIGHUP)") << int(SIGHUP);
#endif
}

// A child writes half a file and is stopped by the signal; the signal still ends it, and
// the partial file goes with it.
void TestPlatform::partial_file_is_removed_by_a_signal() {
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals only");
#else
    QFETCH(int, signal_number);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song_YAMAHA.txt"));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::signal(signal_number, SIG_DFL);
        PartialFile partial(target);
        partial.write(QByteArray(4096, 'x'));
        ::raise(signal_number);
        ::_exit(0); // not reached when the signal ends the child
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status), "the signal did not end the process");
    QCOMPARE(WTERMSIG(status), signal_number);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
#endif
}

void TestPlatform::a_batchs_partial_files_are_removed_by_a_signal_data() {
    QTest::addColumn<FolderSwap>("swap");
    QTest::newRow("the folder stays") << FolderSwap::none;
    QTest::newRow("the folder renamed away halfway") << FolderSwap::renamed_away;
    QTest::newRow("the folder replaced by a link halfway") << FolderSwap::replaced_by_a_link;
}

// More partial files than a few fixed slots would hold: every one goes with the signal, also
// the ones in a folder that was moved since they were made.
void TestPlatform::a_batchs_partial_files_are_removed_by_a_signal() {
#ifndef Q_OS_UNIX
    QSKIP("POSIX signals only");
#else
    QFETCH(FolderSwap, swap);
    QTemporaryDir dir;
    make_batch_folders(dir);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::signal(SIGTERM, SIG_DFL);
        try {
            ReplaceBatch batch;
            for (int i = 0; i < 40; ++i) {
                if (i == 20 && swap_folder(dir, swap) != Swapped::yes) {
                    ::_exit(2);
                }
                batch.add(dir.filePath(QStringLiteral("out/%1_YAMAHA.txt").arg(i)),
                          QByteArray(100, 'x'));
            }
            ::raise(SIGTERM);
        } catch (...) {
            ::_exit(3); // a file the batch could not write
        }
        ::_exit(0); // not reached when the signal ends the child
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status), "the signal did not end the process");
    const QString held = swap == FolderSwap::none ? QStringLiteral("out") : QStringLiteral("moved");
    QCOMPARE(entries(dir.filePath(held)), QStringList());
    QCOMPARE(entries(dir.filePath(QStringLiteral("elsewhere"))), QStringList());
#endif
}

void TestPlatform::a_batch_replaces_each_file_and_refuses_only_its_own() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("second")));
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    const QString replaced = dir.filePath(QStringLiteral("second/replaced.txt"));
    write_bytes(kept, "old kept");
    write_bytes(replaced, "old replaced");
    const QStringList targets{dir.filePath(QStringLiteral("new.txt")), kept, replaced};

    ReplaceBatch batch;
    batch.add(targets[0], "new");
    batch.add(targets[1], "new kept",
              [&](const FileIdentity&) { throw_file_error(FileFault::source_file, kept); });
    batch.add(targets[2], "new replaced");
    QCOMPARE(batch.size(), std::size_t(3));
    // Nothing is in place before the commit.
    QVERIFY(!QFile::exists(targets[0]));
    QCOMPARE(read_bytes(replaced), QByteArray("old replaced"));

    std::vector<std::size_t> order;
    std::vector<bool> placed;
    batch.commit([&](std::size_t index, const ReplaceBatch::Outcome& outcome) {
        order.push_back(index);
        placed.push_back(outcome.identity.has_value());
        QCOMPARE(bool(outcome.failure), !outcome.identity.has_value());
        if (outcome.identity) {
            QCOMPARE(outcome.identity, identity_of(targets[qsizetype(index)]));
        }
    });
    QCOMPARE(order, (std::vector<std::size_t>{0, 1, 2}));
    QCOMPARE(placed, (std::vector<bool>{true, false, true}));
    QCOMPARE(read_bytes(targets[0]), QByteArray("new"));
    QCOMPARE(read_bytes(kept), QByteArray("old kept"));
    QCOMPARE(read_bytes(replaced), QByteArray("new replaced"));
    // No partial file is left behind, placed or refused.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("kept.txt"), QStringLiteral("new.txt")}));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("second"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("replaced.txt")});
}

// A batch of more songs than the process may hold files open at once: each
// partial file is closed as soon as it is written, so every file of the batch is placed.
void TestPlatform::a_batch_holds_no_descriptor_for_each_file() {
#ifndef Q_OS_UNIX
    QSKIP("POSIX descriptor limits only");
#else
    constexpr int FILES = 300;
    QTemporaryDir dir;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 100;
        int failed = 0;
        try {
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                ::_exit(3);
            }
            ReplaceBatch batch;
            for (int i = 0; i < FILES; ++i) {
                batch.add(dir.filePath(QStringLiteral("%1_YAMAHA.txt").arg(i)), "song");
            }
            batch.commit([&](std::size_t, const ReplaceBatch::Outcome& outcome) {
                failed += outcome.identity ? 0 : 1;
            });
        } catch (...) {
            ::_exit(2); // a file the batch could not write
        }
        ::_exit(failed == 0 ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    const QStringList written = entries(dir.path());
    QCOMPARE(written.size(), FILES);
    QVERIFY(written.filter(QStringLiteral(".partial-")).isEmpty());
#endif
}

void TestPlatform::a_batch_stays_in_the_folder_it_opened_data() {
    QTest::addColumn<FolderSwap>("swap");
    QTest::newRow("the folder renamed away between two files") << FolderSwap::renamed_away;
    QTest::newRow("the folder replaced by a link between two files")
        << FolderSwap::replaced_by_a_link;
}

// Once a batch has opened its folder, the folder's name no longer decides where the files go:
// every file lands in the folder that was opened, and no partial file is left anywhere.
void TestPlatform::a_batch_stays_in_the_folder_it_opened() {
    QFETCH(FolderSwap, swap);
    QTemporaryDir dir;
    make_batch_folders(dir);
    const QString out = dir.filePath(QStringLiteral("out"));
    const QStringList names{QStringLiteral("first_YAMAHA.txt"),
                            QStringLiteral("second_YAMAHA.txt")};

    ReplaceBatch batch;
    batch.add(out + u'/' + names[0], "first");
    // Where the files must land: the folder the batch opened, under its new name.
    QString held = dir.filePath(QStringLiteral("moved"));
    QStringList left{QStringLiteral("elsewhere"), QStringLiteral("moved")};
    switch (swap_folder(dir, swap)) {
    case Swapped::yes:
        break;
    case Swapped::not_moved:
#ifdef Q_OS_WIN
        // Held open, the folder cannot be moved at all: the batch stays in it just the same.
        held = out;
        left = QStringList{QStringLiteral("elsewhere"), QStringLiteral("out")};
        break;
#else
        QFAIL("the folder could not be moved");
#endif
    case Swapped::no_link:
        QSKIP(lirovan::test::NO_SYMBOLIC_LINKS);
    }
    if (swap == FolderSwap::replaced_by_a_link && held != out) {
        left.append(QStringLiteral("out"));
    }
    batch.add(out + u'/' + names[1], "second");
    std::vector<std::optional<FileIdentity>> placed;
    batch.commit([&](std::size_t, const ReplaceBatch::Outcome& outcome) {
        placed.push_back(outcome.identity);
    });

    QCOMPARE(entries(held), names);
    QCOMPARE(placed,
             (std::vector<std::optional<FileIdentity>>{identity_of(held + u'/' + names[0]),
                                                       identity_of(held + u'/' + names[1])}));
    QCOMPARE(read_bytes(held + u'/' + names[1]), QByteArray("second"));
    QCOMPARE(entries(dir.filePath(QStringLiteral("elsewhere"))), QStringList());
    // Nothing was made under the old name either.
    QCOMPARE(entries(dir.path()), left);
}

enum class AtTheName { regular_file, link_to_a_file, folder_replaced_by_a_link };

void TestPlatform::remove_file_goes_through_the_open_folder_data() {
    QTest::addColumn<AtTheName>("there");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a regular file") << AtTheName::regular_file << true;
    QTest::newRow("a link to a file, refused") << AtTheName::link_to_a_file << false;
    QTest::newRow("the folder replaced by a link since it was opened")
        << AtTheName::folder_replaced_by_a_link << true;
}

// An earlier output removed at the end of a run goes from the folder the run opened: never
// what a link at the name leads to, nor a file of that name where the folder's name leads now.
void TestPlatform::remove_file_goes_through_the_open_folder() {
    QFETCH(AtTheName, there);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    make_batch_folders(dir);
    const QString name = QStringLiteral("07 old_YAMAHA.txt");
    const QString in_elsewhere = dir.filePath(QStringLiteral("elsewhere/") + name);
    write_bytes(in_elsewhere, "someone else's");
    const QString out = dir.filePath(QStringLiteral("out"));
    QString held = out;
    const Folder folder = open_folder(out, out);
    if (there == AtTheName::link_to_a_file) {
        LIROVAN_SYMBOLIC_LINK(in_elsewhere, out + u'/' + name);
    } else {
        write_bytes(out + u'/' + name, "earlier");
    }
    if (there == AtTheName::folder_replaced_by_a_link) {
        switch (swap_folder(dir, FolderSwap::replaced_by_a_link)) {
        case Swapped::yes:
            held = dir.filePath(QStringLiteral("moved"));
            break;
        case Swapped::not_moved:
#ifndef Q_OS_WIN
            QFAIL("the folder could not be moved");
#endif
            break; // held open, the folder stays where it is
        case Swapped::no_link:
            QSKIP(lirovan::test::NO_SYMBOLIC_LINKS);
        }
    }
    FileFault fault = FileFault::os_error;
    bool thrown = false;
    try {
        remove_file(folder, name, out + u'/' + name);
    } catch (const FileError& error) {
        thrown = true;
        fault = error.problem().fault;
    }
    QCOMPARE(thrown, !removed);
    if (!removed) {
        QCOMPARE(fault, FileFault::symbolic_link);
    }
    QCOMPARE(entries(held), removed ? QStringList() : QStringList{name});
    QCOMPARE(read_bytes(in_elsewhere), QByteArray("someone else's"));
}

enum class Swap { link_to_a_file, the_source_moved_there, a_folder };

void TestPlatform::commit_looks_again_before_the_rename_data() {
    QTest::addColumn<Swap>("swap");
    QTest::addColumn<FileFault>("fault");
    QTest::newRow("a link swapped in") << Swap::link_to_a_file << FileFault::symbolic_link;
    QTest::newRow("the source moved onto the name")
        << Swap::the_source_moved_there << FileFault::source_file;
    QTest::newRow("a folder made there") << Swap::a_folder << FileFault::is_directory;
}

// What the name holds changed between the first look and the rename: the write is refused,
// nothing that is there is touched, and the partial file goes.
void TestPlatform::commit_looks_again_before_the_rename() {
    QFETCH(Swap, swap);
    QFETCH(FileFault, fault);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song_YAMAHA.txt"));
    const QString other = dir.filePath(QStringLiteral("other"));
    write_bytes(other, "someone else's");
    const FileIdentity other_identity = *identity_of(other);

    FileFault seen = FileFault::os_error;
    {
        PartialFile partial(target);
        partial.write("new");
        switch (swap) {
        case Swap::link_to_a_file:
            LIROVAN_SYMBOLIC_LINK(other, target);
            break;
        case Swap::the_source_moved_there:
            QVERIFY(QFile::rename(other, target));
            break;
        case Swap::a_folder:
            QVERIFY(QDir().mkdir(target));
            break;
        }
        try {
            partial.commit([&](const FileIdentity& existing) {
                if (existing == other_identity) {
                    throw_file_error(FileFault::source_file, target);
                }
            });
            QFAIL("the commit went through");
        } catch (const FileError& error) {
            seen = error.problem().fault;
        }
    }
    QCOMPARE(seen, fault);
    const QString kept = swap == Swap::the_source_moved_there ? target : other;
    if (swap != Swap::a_folder) {
        QCOMPARE(read_bytes(kept), QByteArray("someone else's"));
    }
    QVERIFY(QDir(dir.path())
                .entryList(QDir::Files | QDir::Hidden)
                .filter(QStringLiteral(".partial-"))
                .isEmpty());
}

// A user who made the output read-only for others keeps it so after the next write.
void TestPlatform::replace_keeps_the_permission_bits() {
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits only");
#else
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song_YAMAHA.txt"));
    write_bytes(target, "old");
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);

    replace_file(target, "new");

    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 07777), 0640);
    QCOMPARE(read_bytes(target), QByteArray("new"));
#endif
}

void TestPlatform::replace_never_opens_a_file_wider_data() {
    QTest::addColumn<int>("existing"); // -1: no file there yet
    QTest::addColumn<int>("source");   // -1: no source (the calibration, standard input)
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("expected");
    QTest::newRow("new file, no source") << -1 << -1 << 022 << 0644;
    QTest::newRow("new file from a private source") << -1 << 0600 << 022 << 0600;
    QTest::newRow("new file from a group-readable source") << -1 << 0640 << 002 << 0640;
    QTest::newRow("new file from an executable source") << -1 << 0755 << 022 << 0644;
    QTest::newRow("new file from a set-user-ID source") << -1 << 04755 << 022 << 0644;
    QTest::newRow("the umask narrows a source's bits") << -1 << 0644 << 077 << 0600;
    QTest::newRow("a public output replaced from a private source") << 0644 << 0600 << 022 << 0600;
    QTest::newRow("set-ID and sticky bits of an output dropped") << 07755 << -1 << 022 << 0755;
    QTest::newRow("set-ID bits dropped, source private") << 06755 << 0600 << 022 << 0600;
    QTest::newRow("a narrower output stays narrow") << 0600 << 0644 << 022 << 0600;
}

// A private song never becomes a public copy, and no write hands out set-ID bits.
void TestPlatform::replace_never_opens_a_file_wider() {
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits only");
#else
    QFETCH(int, existing);
    QFETCH(int, source);
    QFETCH(int, umask);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song_YAMAHA.txt"));
    if (existing >= 0) {
        write_bytes(target, "old");
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(existing)), 0);
    }
    const mode_t previous = ::umask(mode_t(umask));

    replace_file(target, "new", LinkAtTarget::refuse, {},
                 source >= 0 ? std::optional<int>(source) : std::nullopt);

    ::umask(previous);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 07777), expected);
    QCOMPARE(read_bytes(target), QByteArray("new"));
#endif
}

void TestPlatform::reads_a_file_whole_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("a song") << qsizetype(1'500);
    QTest::newRow("longer than one read") << qsizetype(600'001);
    QTest::newRow("a converter-sized file") << qsizetype(3'000'007);
}

// Every byte must land where it belongs, however many reads the file takes.
void TestPlatform::reads_a_file_whole() {
    QFETCH(qsizetype, size);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + i / 4096) % 251); // no stretch looks like another
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("song.txt"));
    write_bytes(path, bytes);
    QCOMPARE(read_regular_file(path, size).bytes, bytes);
    QCOMPARE(read_regular_file(path, size + 1'000).bytes, bytes);
}

enum class InTheWay { nothing, link_to_a_folder, regular_file, dangling_link };

void TestPlatform::make_folders_names_what_is_in_the_way_data() {
    QTest::addColumn<InTheWay>("there");
    QTest::addColumn<QString>("cause"); // empty: the folder is made, or used
    QTest::newRow("nothing") << InTheWay::nothing << QString();
    QTest::newRow("a link to a folder") << InTheWay::link_to_a_folder << QString();
    QTest::newRow("a regular file")
        << InTheWay::regular_file
        << lirovan::test::system_words(lirovan::test::SystemCause::not_a_folder, "Not a directory");
    QTest::newRow("a link to nothing")
        << InTheWay::dangling_link
        << QStringLiteral("out: is a symbolic link whose target is missing");
}

// A folder to write in that cannot be made says what stands in its way.
void TestPlatform::make_folders_names_what_is_in_the_way() {
    QFETCH(InTheWay, there);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    switch (there) {
    case InTheWay::nothing:
        break;
    case InTheWay::link_to_a_folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
        LIROVAN_SYMBOLIC_LINK(dir.filePath(QStringLiteral("elsewhere")), out);
        break;
    case InTheWay::regular_file:
        write_bytes(out, "a file");
        break;
    case InTheWay::dangling_link:
        LIROVAN_SYMBOLIC_LINK(dir.filePath(QStringLiteral("missing")), out);
        break;
    }
    QString message;
    try {
        make_folders(out + QStringLiteral("/songs"));
    } catch (const FileError& error) {
        message = QString::fromUtf8(error.what());
    }
    if (cause.isEmpty()) {
        QCOMPARE(message, QString());
        QVERIFY(QFileInfo(out + QStringLiteral("/songs")).isDir());
    } else {
        QVERIFY2(message.endsWith(cause), qPrintable(message));
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
