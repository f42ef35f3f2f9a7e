#include "platform.h"

#include "file_error.h"
#include "parallel.h"

#include <algorithm>

#ifdef _WIN32
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#endif

namespace lirovan::platform {

namespace {

// Splits at the last separator; a bare name lives in the working folder.
std::pair<QString, QString> folder_and_name(const QString& path) {
    qsizetype cut = path.lastIndexOf(u'/');
#ifdef _WIN32
    cut = std::max(cut, path.lastIndexOf(u'\\'));
#endif
    if (cut < 0) {
        return {QStringLiteral("."), path};
    }
    return {cut == 0 ? QStringLiteral("/") : path.left(cut), path.mid(cut + 1)};
}

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none.
int utf8_sequence(const QByteArray& bytes, qsizetype i, char32_t& code_point) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char first = at(i);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (first < 0x80) {
        code_point = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, value = first & 0x1F, minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, value = first & 0x0F, minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, value = first & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (at(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    code_point = value;
    return length;
}

bool is_carried_byte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

} // namespace

QString decode_name(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code_point = 0;
        const int length = utf8_sequence(bytes, i, code_point);
        if (length == 0) {
            name.append(QChar(char16_t(0xDC00 | static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        // Not QString::fromUcs4: it takes U+FEFF at the start for a byte-order mark and drops it.
        if (QChar::requiresSurrogates(code_point)) {
            name.append(QChar(QChar::highSurrogate(code_point)));
            name.append(QChar(QChar::lowSurrogate(code_point)));
        } else {
            name.append(QChar(char16_t(code_point)));
        }
        i += length;
    }
    return name;
}

QByteArray encode_name(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run_start = 0;
    // Runs of ordinary text go through Qt's encoder; a carried byte is put back as it was.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        const bool after_high = i > 0 && name[i - 1].isHighSurrogate();
        if (is_carried_byte(unit) && !after_high) {
            bytes += name.mid(run_start, i - run_start).toUtf8();
            bytes += static_cast<char>(unit & 0xFF);
            run_start = i + 1;
        }
    }
    bytes += name.mid(run_start).toUtf8();
    return bytes;
}

QByteArray display_bytes(const QString& text) {
#ifdef _WIN32
    return text.toUtf8();
#else
    return encode_name(text);
#endif
}

QString partial_name_prefix(const QString& file_name) {
    // Room for the dot, ".partial-" and the random part within a folder entry's 255 bytes.
    constexpr qsizetype room = 200;
    QString kept = file_name;
    while (encode_name(kept).size() > room) {
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() &&
                          kept[kept.size() - 2].isHighSurrogate()
                      ? 2
                      : 1);
    }
    return QStringLiteral(".") + kept + QStringLiteral(".partial-");
}

#ifdef _WIN32

// Windows has no byte names, no FIFOs in the file system and no POSIX signals; Qt's own
// calls are enough there.

QStringList arguments(int, char*[]) {
    return QCoreApplication::arguments();
}

void keep_freed_memory() {} // the system allocator's own policy stands

// Large pages need a privilege on Windows that a user's program does not have.
void prefer_large_pages(void*, std::size_t) {}

void keep_memory_until_exit() {}

std::optional<FileIdentity> identity_of(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        return std::nullopt;
    }
    return FileIdentity{0, ::qHash(canonical.toCaseFolded())};
}

FileBytes read_regular_file(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (info.isDir()) {
        throw_file_error(FileFault::is_directory, path);
    }
    if (info.exists() && !info.isFile()) {
        throw_file_error(FileFault::not_regular, path);
    }
    if (info.size() > limit) {
        throw_file_error(FileFault::too_large, path, {}, info.size(), limit);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw_file_error(FileFault::os_error, path, file.errorString());
    }
    FileBytes read{file.read(limit + 1), identity_of(path).value_or(FileIdentity{})};
    if (file.error() != QFileDevice::NoError) {
        throw_file_error(FileFault::os_error, path, file.errorString());
    }
    return read;
}

void make_folders(const QString& path) {
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
        throw_file_error(FileFault::os_error, path, QStringLiteral("cannot create the folder"));
    }
}

PartialFile::PartialFile(const QString& target) : target_(target) {
    const auto [folder, name] = folder_and_name(target);
    auto* file =
        new QTemporaryFile(folder + u'/' + partial_name_prefix(name) + QStringLiteral("XXXXXX"));
    if (!file->open()) {
        const QString reason = file->errorString();
        delete file;
        throw_file_error(FileFault::os_error, target, reason);
    }
    file->setAutoRemove(false);
    path_ = file->fileName();
    file->close();
    delete file;
}

PartialFile::~PartialFile() {
    if (!committed_) {
        QFile::remove(path_);
    }
}

void PartialFile::write(const QByteArray& bytes) {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        throw_file_error(FileFault::os_error, target_, file.errorString());
    }
}

FileIdentity PartialFile::commit(const BeforeReplace& before_replace) {
    const QFileInfo info(target_);
    if (info.isSymLink()) {
        throw_file_error(FileFault::symbolic_link, target_);
    }
    if (info.exists() && before_replace) {
        before_replace(identity_of(target_).value_or(FileIdentity{}));
    }
    if (!MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path_).utf16()),
                     reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target_).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw_file_error(FileFault::os_error, target_, qt_error_string(int(GetLastError())));
    }
    committed_ = true;
    return identity_of(target_).value_or(FileIdentity{});
}

FileIdentity replace_file(const QString& path, const QByteArray& bytes, LinkAtTarget links,
                          const BeforeReplace& before_replace) {
    const QFileInfo info(path);
    if (info.isSymLink() && links == LinkAtTarget::follow) {
        return replace_file(info.symLinkTarget(), bytes, LinkAtTarget::refuse, before_replace);
    }
    if (info.isSymLink()) {
        throw_file_error(FileFault::symbolic_link, path);
    }
    if (info.isDir()) {
        throw_file_error(FileFault::is_directory, path);
    }
    if (info.exists() && !info.isFile()) {
        throw_file_error(FileFault::not_regular, path);
    }
    PartialFile partial(path);
    partial.write(bytes);
    return partial.commit(before_replace);
}

#else // POSIX

namespace {

QString os_reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void fail_os(const QString& path, int error) {
    throw_file_error(FileFault::os_error, path, os_reason(error));
}

FileIdentity identity_from(const struct stat& status) {
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

// Partial files that a signal must remove; fixed storage, so the handler needs no allocation.
constexpr int SLOTS = 8;
constexpr std::size_t SLOT_BYTES = 4096;
char partial_paths[SLOTS][SLOT_BYTES];
volatile std::sig_atomic_t slot_used[SLOTS];
constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous_actions[3];

// Only async-signal-safe calls: unlink, sigaction, raise.
extern "C" void remove_partials_and_exit(int signal_number) {
    for (int i = 0; i < SLOTS; ++i) {
        if (slot_used[i]) {
            ::unlink(partial_paths[i]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (CLEANUP_SIGNALS[i] == signal_number) {
            ::sigaction(signal_number, &previous_actions[i], nullptr);
        }
    }
    ::raise(signal_number);
}

void install_cleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 3; ++i) {
            struct sigaction action {};
            action.sa_handler = remove_partials_and_exit;
            sigemptyset(&action.sa_mask);
            ::sigaction(CLEANUP_SIGNALS[i], &action, &previous_actions[i]);
            // A signal the user chose to ignore (nohup) stays ignored.
            if (previous_actions[i].sa_handler == SIG_IGN) {
                ::sigaction(CLEANUP_SIGNALS[i], &previous_actions[i], nullptr);
            }
        }
    });
}

int register_partial(const QByteArray& path) {
    install_cleanup();
    if (std::size_t(path.size()) >= SLOT_BYTES) {
        return -1;
    }
    for (int i = 0; i < SLOTS; ++i) {
        if (!slot_used[i]) {
            std::memcpy(partial_paths[i], path.constData(), std::size_t(path.size()) + 1);
            slot_used[i] = 1;
            return i;
        }
    }
    return -1;
}

void unregister_partial(int slot) {
    if (slot >= 0) {
        slot_used[slot] = 0;
    }
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// What a name holds now, without following a link; refuses what may not be replaced.
std::optional<struct stat> replaceable(const QString& path) {
    struct stat status {};
    if (::lstat(encode_name(path).constData(), &status) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        fail_os(path, errno);
    }
    if (S_ISLNK(status.st_mode)) {
        throw_file_error(FileFault::symbolic_link, path);
    }
    if (S_ISDIR(status.st_mode)) {
        throw_file_error(FileFault::is_directory, path);
    }
    if (!S_ISREG(status.st_mode)) {
        throw_file_error(FileFault::not_regular, path);
    }
    return status;
}

// The final name a chain of links leads to; a dangling link gives the name it points at.
QString resolve_links(QString path) {
    for (int depth = 0; depth < 40; ++depth) {
        const QByteArray name = encode_name(path);
        struct stat status {};
        if (::lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), target.size());
        if (length < 0) {
            fail_os(path, errno);
        }
        target.truncate(length);
        const QString next = decode_name(target);
        path = next.startsWith(u'/') ? next : folder_and_name(path).first + u'/' + next;
    }
    fail_os(path, ELOOP);
}

void sync_folder(const QString& folder) {
    const int handle = ::open(encode_name(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle); // some file systems cannot sync a folder; the rename stands anyway
        ::close(handle);
    }
}

// Reading at an offset, so that chunks of one file can be read side by side.
ssize_t read_some(int handle, char* into, std::size_t size, qint64 offset) {
    ssize_t got = 0;
    do {
        got = ::pread(handle, into, size, off_t(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

// Up to size bytes at offset; fewer only at the end of the file. -1, with errno, on a fault.
ssize_t read_fully(int handle, char* into, std::size_t size, qint64 offset) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got =
            read_some(handle, into + filled, size - filled, offset + qint64(filled));
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += std::size_t(got);
    }
    return ssize_t(filled);
}

// Below this a chunk of its own costs more than it saves.
constexpr qsizetype MIN_READ_CHUNK_SIZE = 64 * 1024;

// The first size bytes into into, in chunks side by side: the fresh memory of a long file's
// buffer is faulted in by every thread at once, where one read faults it in page by page.
// Returns how many bytes from the start were read without a gap (fewer than size when the
// file shrank meanwhile), or -1 with error set on a fault.
qsizetype read_start(int handle, char* into, qsizetype size, int& error) {
    const std::size_t count = parallel_chunks(size, MIN_READ_CHUNK_SIZE);
    const auto begin_of = [&](std::size_t k) { return size * qsizetype(k) / qsizetype(count); };
    std::vector<ssize_t> got(count);
    std::vector<int> errors(count);
    run_in_parallel(count, [&](std::size_t k) {
        const qsizetype begin = begin_of(k);
        got[k] = read_fully(handle, into + begin, std::size_t(begin_of(k + 1) - begin), begin);
        errors[k] = got[k] < 0 ? errno : 0;
    });
    qsizetype filled = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (got[k] < 0) {
            error = errors[k];
            return -1;
        }
        filled += got[k];
        if (got[k] < begin_of(k + 1) - begin_of(k)) {
            break; // what the later chunks read is no longer next to it
        }
    }
    return filled;
}

} // namespace

void keep_freed_memory() {
#ifdef __GLIBC__
    // Blocks up to glibc's largest threshold come from the heap, where the space of a freed
    // one goes to the next, rather than from a mapping of their own that is unmapped when
    // freed. The heap's free top is still given back, so a long file's peak stays as it was.
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // One heap for every thread: a long song's chunks make few, large allocations, and a heap
    // of a thread's own costs a 64 MiB reservation and a system call at each growth, which
    // holds up the other threads' page faults meanwhile (about a millisecond of a 100,000-line
    // song). What one stage frees then serves the next on any thread. Only before the first
    // thread allocates: glibc settles the number of heaps then.
    ::mallopt(M_ARENA_MAX, 1);
    // The heap grows by 64 MiB more than a request needs, so that it seldom grows while the
    // threads work: each growth holds up the page faults of every thread in the heap until
    // the system call returns (a third of the time of cutting a long song's lines for
    // --wrap). The margin is address space; only the pages written count as memory.
    ::mallopt(M_TOP_PAD, int(HEAP_GROWTH_MARGIN));
#endif
}

void keep_memory_until_exit() {
#ifdef __GLIBC__
    // Each trim of a heap is a system call that also flushes the other threads' address
    // caches; the process's end frees everything without either.
    ::mallopt(M_TRIM_THRESHOLD, -1);
#endif
}

void prefer_large_pages(void* begin, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t LARGE_PAGE = 2 * 1024 * 1024;
    if (size < 2 * LARGE_PAGE) {
        return; // a smaller buffer is not worth the system call
    }
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const std::uintptr_t end = (start + size) & ~(LARGE_PAGE - 1);
    if (end > first) {
        // Only a hint: when it fails the pages stay small, and the buffer works as before.
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
#else
    (void)begin;
    (void)size;
#endif
}

QStringList arguments(int argc, char* argv[]) {
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        list.append(decode_name(QByteArray(argv[i])));
    }
    return list;
}

std::optional<FileIdentity> identity_of(const QString& path) {
    struct stat status {};
    if (::stat(encode_name(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return identity_from(status);
}

FileBytes read_regular_file(const QString& path, qint64 limit) {
    const QByteArray name = encode_name(path);
    struct stat status {};
    // Looked at before opening: opening a FIFO or a device can block or have effects.
    if (::stat(name.constData(), &status) != 0) {
        fail_os(path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        throw_file_error(FileFault::is_directory, path);
    }
    if (!S_ISREG(status.st_mode)) {
        throw_file_error(FileFault::not_regular, path);
    }
    const int handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        fail_os(path, errno);
    }
    // Looked at again on what was opened, in case the name changed in between.
    struct stat opened {};
    if (::fstat(handle, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(handle);
        throw_file_error(FileFault::not_regular, path);
    }
    if (opened.st_size > limit) {
        ::close(handle);
        throw_file_error(FileFault::too_large, path, {}, opened.st_size, limit);
    }
    FileBytes read{QByteArray(), identity_from(opened)};
    read.bytes.resize(qsizetype(std::min<qint64>(opened.st_size, limit)) + 1);
    int start_error = 0;
    qsizetype filled = read_start(handle, read.bytes.data(), read.bytes.size() - 1, start_error);
    if (filled < 0) {
        ::close(handle);
        fail_os(path, start_error);
    }
    // On to the byte past the size fstat gave, which is the end of the file unless it grew.
    while (filled < read.bytes.size()) {
        const ssize_t got = read_some(handle, read.bytes.data() + filled,
                                      std::size_t(read.bytes.size() - filled), filled);
        if (got < 0) {
            const int error = errno;
            ::close(handle);
            fail_os(path, error);
        }
        if (got == 0) {
            break;
        }
        filled += got;
        // A file that grew since fstat: keep reading up to one byte past the limit.
        if (filled == read.bytes.size() && filled <= limit) {
            read.bytes.resize(std::min<qint64>(limit + 1, filled * 2));
        }
    }
    ::close(handle);
    read.bytes.truncate(filled);
    return read;
}

void make_folders(const QString& path) {
    const QByteArray name = encode_name(path);
    for (qsizetype end = 1; end <= name.size(); ++end) {
        if (end < name.size() && name[end] != '/') {
            continue;
        }
        const QByteArray prefix = name.left(end);
        if (prefix.endsWith('/') || ::mkdir(prefix.constData(), 0777) == 0) {
            continue;
        }
        const int error = errno;
        struct stat status {};
        const bool there = ::stat(prefix.constData(), &status) == 0;
        if (there && S_ISDIR(status.st_mode)) {
            continue;
        }
        fail_os(path, there ? ENOTDIR : error);
    }
}

PartialFile::PartialFile(const QString& target) : target_(target) {
    const auto [folder, name] = folder_and_name(target);
    QByteArray pattern =
        encode_name(folder + u'/' + partial_name_prefix(name) + QStringLiteral("XXXXXX"));
    handle_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (handle_ < 0) {
        fail_os(target, errno);
    }
    path_ = decode_name(pattern);
    slot_ = register_partial(pattern);
}

PartialFile::~PartialFile() {
    if (handle_ >= 0) {
        ::close(handle_);
    }
    if (!committed_) {
        ::unlink(encode_name(path_).constData());
    }
    unregister_partial(slot_);
}

void PartialFile::write(const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step =
            ::write(handle_, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            fail_os(target_, step < 0 ? errno : ENOSPC);
        }
        written += step;
    }
}

FileIdentity PartialFile::commit(const BeforeReplace& before_replace) {
    const mode_t mode = mode_ >= 0 ? mode_t(mode_) : new_file_mode();
    struct stat status {};
    if (::fchmod(handle_, mode) != 0 || ::fsync(handle_) != 0 || ::fstat(handle_, &status) != 0) {
        fail_os(target_, errno);
    }
    const int closed = ::close(handle_);
    handle_ = -1;
    if (closed != 0) {
        fail_os(target_, errno);
    }
    // Looked at once more right before the rename; rename itself replaces the name and never
    // writes through a link or into a file that was swapped in.
    if (const auto existing = replaceable(target_); existing && before_replace) {
        before_replace(identity_from(*existing));
    }
    if (::rename(encode_name(path_).constData(), encode_name(target_).constData()) != 0) {
        fail_os(target_, errno);
    }
    committed_ = true;
    sync_folder(folder_and_name(target_).first);
    return identity_from(status);
}

FileIdentity replace_file(const QString& path, const QByteArray& bytes, LinkAtTarget links,
                          const BeforeReplace& before_replace) {
    const QString target = links == LinkAtTarget::follow ? resolve_links(path) : path;
    const std::optional<struct stat> existing = replaceable(target);
    PartialFile partial(target);
    if (existing) {
        partial.keep_mode(existing->st_mode & 07777);
    }
    partial.write(bytes);
    return partial.commit(before_replace);
}

#endif

} // namespace lirovan::platform
