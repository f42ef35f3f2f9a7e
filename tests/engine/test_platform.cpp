// The one unit that talks to the file system: names kept byte for byte, partial files that
// never outlive the process, and a replace that looks at the name once more before renaming.

#include "file_error.h"
#include "platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/mman.h>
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
    // Next, before any thread of the process has allocated: glibc settles its heaps then.
    void threads_allocate_from_the_one_heap();
    void names_round_trip_data();
    void names_round_trip();
    void partial_file_is_hidden_and_ours();
    void commit_looks_again_before_the_rename_data();
    void commit_looks_again_before_the_rename();
    void replace_keeps_the_permission_bits();
    void reads_a_file_whole_data();
    void reads_a_file_whole();
    void the_heap_grows_ahead_of_what_is_asked();
    void large_blocks_come_from_the_heap();
    void freed_memory_stays_until_exit();
    void large_pages_are_asked_for_inside_the_buffer_data();
    void large_pages_are_asked_for_inside_the_buffer();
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

// Text with carried bytes: each byte b stands as U+DC00 + b.
QString carried(const QString& before, std::initializer_list<int> bytes,
                const QString& after = {}) {
    QString text = before;
    for (const int byte : bytes) {
        text += QChar(char16_t(0xDC00 + byte));
    }
    return text + after;
}

constexpr std::uintptr_t LARGE_PAGE = 2 * 1024 * 1024;
constexpr std::uintptr_t SMALL_PAGE = 4096;

#ifdef Q_OS_LINUX
struct AddressRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

// The address ranges of this process that asked for large pages ("hg" in their flags),
// within [from, to), merged where they meet.
std::vector<AddressRange> ranges_with_large_pages(std::uintptr_t from, std::uintptr_t to) {
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    std::vector<AddressRange> found;
    AddressRange current;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && line[space - 1] != ':') { // "begin-end perms ..."
            current = {line.left(dash).toULongLong(nullptr, 16),
                       line.mid(dash + 1, space - dash - 1).toULongLong(nullptr, 16)};
        } else if (line.startsWith("VmFlags:") && line.split(' ').contains("hg") &&
                   current.end > from && current.begin < to) {
            const AddressRange clipped{std::max(current.begin, from), std::min(current.end, to)};
            if (!found.empty() && found.back().end == clipped.begin) {
                found.back().end = clipped.end;
            } else {
                found.push_back(clipped);
            }
        }
    }
    return found;
}
#endif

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
            QVERIFY(QFile::link(other, target));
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

void TestPlatform::reads_a_file_whole_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("a song") << qsizetype(1'500);
    QTest::newRow("a few chunks") << qsizetype(600'001);
    QTest::newRow("a long song, in as many chunks as the machine takes") << qsizetype(3'000'007);
}

// A long file is read in chunks side by side: every byte must land where it belongs.
void TestPlatform::reads_a_file_whole() {
    QFETCH(qsizetype, size);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + i / 4096) % 251); // no chunk looks like another
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("song.txt"));
    write_bytes(path, bytes);
    QCOMPARE(read_regular_file(path, size).bytes, bytes);
    QCOMPARE(read_regular_file(path, size + 1'000).bytes, bytes);
}

// What one thread frees must serve the next stage's allocations on another, and no thread may
// reserve a heap of its own: a worker's block comes from the one heap, below the break.
void TestPlatform::threads_allocate_from_the_one_heap() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the setting is glibc's own allocator's");
#else
    keep_freed_memory();
    constexpr std::size_t SIZE = 64 * 1024;
    void* block = nullptr;
    std::thread([&block] {
        block = std::malloc(SIZE);
        if (block != nullptr) {
            std::memset(block, 1, SIZE);
        }
    }).join();
    QVERIFY(block != nullptr);
    const bool in_the_heap = static_cast<char*>(block) < static_cast<char*>(::sbrk(0));
    std::free(block);
    QVERIFY(in_the_heap);
#endif
}

// The heap grows seldom: once a block no longer fits, by the margin beyond it.
void TestPlatform::the_heap_grows_ahead_of_what_is_asked() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the setting is glibc's own allocator's");
#else
    keep_freed_memory();
    constexpr std::size_t SIZE = 256 * 1024;
    std::vector<void*> blocks;
    const char* const start = static_cast<char*>(::sbrk(0));
    const char* grown_to = start;
    // Whatever free top earlier tests left is used up first; never touched, it costs nothing.
    while (grown_to == start && blocks.size() < 4 * HEAP_GROWTH_MARGIN / SIZE) {
        blocks.push_back(std::malloc(SIZE));
        grown_to = static_cast<char*>(::sbrk(0));
    }
    for (void* block : blocks) {
        std::free(block);
    }
    QVERIFY2(grown_to != start, "the heap never grew");
    QVERIFY2(std::size_t(grown_to - start) >= HEAP_GROWTH_MARGIN,
             qPrintable(QStringLiteral("grew by %1 bytes").arg(grown_to - start)));
#endif
}

// A long song's buffers are megabytes: each must come from the heap, where the space of one
// freed goes to the next, not from a mapping of its own, which is given back when freed and
// faulted in page by page again for the next.
void TestPlatform::large_blocks_come_from_the_heap() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the setting is glibc's own allocator's");
#else
    keep_freed_memory();
    constexpr std::size_t SIZE = 8 * 1024 * 1024;
    const std::size_t mapped_before = ::mallinfo2().hblks;
    void* const block = std::malloc(SIZE);
    QVERIFY(block != nullptr);
    std::memset(block, 1, SIZE);
    QCOMPARE(::mallinfo2().hblks, mapped_before); // no mapping of its own
    std::free(block);
#endif
}

// The block is freed at the heap's top, where glibc gives back to the system whatever passes
// its trim threshold; afterwards the top keeps all of it.
void TestPlatform::freed_memory_stays_until_exit() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the setting is glibc's own allocator's");
#else
    constexpr std::size_t SIZE = 8 * 1024 * 1024;
    keep_freed_memory(); // so that the block comes from the heap
    keep_memory_until_exit();
    void* const block = std::malloc(SIZE);
    QVERIFY(block != nullptr);
    std::memset(block, 1, SIZE);
    std::free(block);
    QVERIFY(::mallinfo2().keepcost >= SIZE);
#endif
}

// Offsets are from a large page's start; the advised range is what must ask for large pages,
// and nothing around it may: a rounding outwards would change memory that is not the buffer's.
void TestPlatform::large_pages_are_asked_for_inside_the_buffer_data() {
    QTest::addColumn<quintptr>("offset");
    QTest::addColumn<quintptr>("size");
    QTest::addColumn<quintptr>("advised_begin");
    QTest::addColumn<quintptr>("advised_end");
    constexpr quintptr P = LARGE_PAGE;
    constexpr quintptr S = SMALL_PAGE;
    QTest::newRow("two whole large pages") << quintptr(0) << 2 * P << quintptr(0) << 2 * P;
    QTest::newRow("starting a page late") << S << 3 * P << P << 3 * P;
    QTest::newRow("ending a page short") << quintptr(0) << 3 * P - S << quintptr(0) << 2 * P;
    QTest::newRow("neither end on a large page") << 5 * S << 3 * P << P << 3 * P;
    QTest::newRow("odd bytes at both ends") << quintptr(24) << 4 * P << P << 4 * P;
    QTest::newRow("a page short of two large pages")
        << quintptr(0) << 2 * P - S << quintptr(0) << quintptr(0);
    QTest::newRow("empty") << quintptr(0) << quintptr(0) << quintptr(0) << quintptr(0);
}

void TestPlatform::large_pages_are_asked_for_inside_the_buffer() {
#if !defined(Q_OS_LINUX)
    QSKIP("large pages are asked for on Linux only");
#else
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage"))) {
        QSKIP("this kernel has no large pages for ordinary memory");
    }
    QFETCH(quintptr, offset);
    QFETCH(quintptr, size);
    QFETCH(quintptr, advised_begin);
    QFETCH(quintptr, advised_end);
    // A mapping of our own, a large page more than the rows need, so that one starts inside.
    constexpr std::size_t MAPPED = 6 * LARGE_PAGE;
    void* const mapping =
        ::mmap(nullptr, MAPPED, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    QVERIFY(mapping != MAP_FAILED);
    const auto mapped = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t base = (mapped + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);

    prefer_large_pages(reinterpret_cast<void*>(base + offset), size);
    const std::vector<AddressRange> advised = ranges_with_large_pages(mapped, mapped + MAPPED);
    ::munmap(mapping, MAPPED);

    if (advised_end == 0) {
        QCOMPARE(advised.size(), std::size_t(0));
    } else {
        QCOMPARE(advised.size(), std::size_t(1));
        QCOMPARE(advised.front().begin - base, advised_begin);
        QCOMPARE(advised.front().end - base, advised_end);
    }
#endif
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
