// The platform calls on POSIX systems: file names are bytes, reads look before they open,
// and a write replaces its name by a rename that never follows what is there, every step
// relative to a directory descriptor of the folder. A signal handler removes the partial
// files of writes in flight through the same descriptors.

#include "system/file_error.h"
#include "system/platform.h"

#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace lirovan::platform {

// Splits at the last separator.
std::pair<QString, QString> folder_and_name(const QString& path) {
    const qsizetype cut = path.lastIndexOf(u'/');
    if (cut < 0) {
        return {QStringLiteral("."), path};
    }
    return {cut == 0 ? QStringLiteral("/") : path.left(cut), path.mid(cut + 1)};
}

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

// Partial files that a signal must remove: a batch holds many at once, each a name in an
// open folder. The table grows outside the handler only, and a table or name the handler
// may still be reading is never freed, so the handler itself needs no allocation and no
// lock. While a handler runs, no slot is reused and no folder closed: what it read stays
// what it names.
struct PartialSlot {
    char* name = nullptr;
    std::size_t room = 0;
    int folder = -1;
    std::atomic<int> used{0};
};
struct PartialTable {
    PartialSlot* entries = nullptr;
    int count = 0;
};
std::atomic<PartialTable*> partial_table{nullptr};
std::mutex partial_table_mutex;
// Tables and paths given up while a handler may still read them: kept, never freed (nor
// destroyed at exit), and so never taken for lost memory either.
std::vector<const void*>& retired_partial_storage() {
    static auto* kept = new std::vector<const void*>;
    return *kept;
}
constexpr int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous_actions[3];
// Partial files being created and not yet registered, on any thread.
std::atomic<int> partials_in_creation{0};
// Cleanups removing partial files at this moment, on any thread.
std::atomic<int> cleanups_running{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// A handler that runs on another thread than the one creating a partial file waits for it
// to be registered (bounded, so that a hung file system cannot keep the process alive).
void wait_for_creations() {
    const struct timespec pause { 0, 1'000'000 };
    for (int waited = 0; partials_in_creation.load() > 0 && waited < 2000; ++waited) {
        ::nanosleep(&pause, nullptr);
    }
}

// Only async-signal-safe calls: nanosleep, unlinkat, sigaction, raise.
extern "C" void remove_partials_and_exit(int signal_number) {
    wait_for_creations();
    remove_partial_files();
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

// A table twice as large, the old slots moved over; the old table stays for a handler that
// may be walking it.
PartialTable* grown(const PartialTable* old) {
    const int count = old ? std::max(8, old->count * 2) : 8;
    auto* table = new PartialTable{new PartialSlot[std::size_t(count)], count};
    for (int i = 0; old && i < old->count; ++i) {
        table->entries[i].name = old->entries[i].name;
        table->entries[i].room = old->entries[i].room;
        table->entries[i].folder = old->entries[i].folder;
        table->entries[i].used.store(old->entries[i].used.load());
    }
    return table;
}

// A free slot, or none while a cleanup runs: it may still be reading a slot it found in use.
int free_slot_of(const PartialTable* table) {
    if (!table || cleanups_running.load() > 0) {
        return -1;
    }
    for (int i = 0; i < table->count; ++i) {
        if (!table->entries[i].used.load()) {
            return i;
        }
    }
    return -1;
}

int register_partial(int folder, const QByteArray& name) {
    install_cleanup();
    const std::lock_guard<std::mutex> lock(partial_table_mutex);
    PartialTable* table = partial_table.load();
    int free_slot = free_slot_of(table);
    if (free_slot < 0) {
        free_slot = table ? table->count : 0;
        retired_partial_storage().push_back(table);
        table = grown(table);
        partial_table.store(table);
    }
    PartialSlot& slot = table->entries[free_slot];
    const std::size_t size = std::size_t(name.size()) + 1;
    if (slot.room < size) {
        retired_partial_storage().push_back(slot.name);
        slot.name = new char[size]; // a shorter buffer may still be read: it stays
        slot.room = size;
    }
    std::memcpy(slot.name, name.constData(), size);
    slot.folder = folder;
    slot.used.store(1); // after the name and folder, which a handler reads only then
    return free_slot;
}

void unregister_partial(int slot) {
    if (slot >= 0) {
        const std::lock_guard<std::mutex> lock(partial_table_mutex);
        partial_table.load()->entries[slot].used.store(0);
    }
}

// The cleanup signals held back on this thread while a partial file is created and
// registered: one that comes meanwhile is delivered after, when the file can be found.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal_number : CLEANUP_SIGNALS) {
            sigaddset(&held, signal_number);
        }
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
        partials_in_creation.fetch_add(1);
    }
    ~HeldSignals() {
        partials_in_creation.fetch_sub(1);
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previous_;
};

mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t new_file_mode() {
    return 0666 & ~current_umask();
}

// The bits a replaced file kept, or a new file's, never more open than its source, and never
// set-user-ID, set-group-ID or sticky: a private song stays private on a shared stick.
mode_t output_mode(const std::optional<struct stat>& existing,
                   std::optional<int> source_permissions) {
    mode_t mode = existing ? existing->st_mode & 0777 : new_file_mode();
    if (source_permissions) {
        mode &= mode_t(*source_permissions) & ~current_umask();
    }
    return mode;
}

// What a name in a folder holds now, without following a link; refuses what may not be
// replaced. path names it in messages.
std::optional<struct stat> replaceable(const OpenFolder& folder, const QString& name,
                                       const QString& path) {
    struct stat status {};
    if (::fstatat(int(folder.handle), encode_name(name).constData(), &status,
                  AT_SYMLINK_NOFOLLOW) != 0) {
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

void sync_folder(const OpenFolder& folder) {
    // Some file systems cannot sync a folder; the rename stands anyway.
    ::fsync(int(folder.handle));
}

// A new file under a fresh random name after prefix, never one that is there: as mkostemp,
// but relative to the folder. Returns its descriptor and name, or -1 with errno set.
int create_partial(const OpenFolder& folder, const QByteArray& prefix, QByteArray& name) {
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int i = 0; i < 6; ++i) {
            name += LETTERS[QRandomGenerator::global()->bounded(int(sizeof LETTERS) - 1)];
        }
        const int handle = ::openat(int(folder.handle), name.constData(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (handle >= 0 || errno != EEXIST) {
            return handle;
        }
    }
    errno = EEXIST;
    return -1;
}

// Reads at an offset, past interruptions by a signal.
ssize_t read_some(int handle, char* into, std::size_t size, qint64 offset) {
    ssize_t got = 0;
    do {
        got = ::pread(handle, into, size, off_t(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

void remove_partial_files() noexcept {
    cleanups_running.fetch_add(1);
    if (const PartialTable* table = partial_table.load()) {
        for (int i = 0; i < table->count; ++i) {
            const PartialSlot& slot = table->entries[i];
            if (slot.used.load()) {
                ::unlinkat(slot.folder, slot.name, 0);
            }
        }
    }
    cleanups_running.fetch_sub(1);
}

OpenFolder::~OpenFolder() {
    // A cleanup that runs now may be about to remove a partial file through it; the process
    // ends after the cleanup, and the descriptor with it.
    if (handle >= 0 && cleanups_running.load() == 0) {
        ::close(int(handle));
    }
}

Folder open_folder(const QString& path, const QString& target) {
    const int handle = ::open(encode_name(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        fail_os(target, errno);
    }
    auto folder = std::make_shared<OpenFolder>();
    folder->path = path;
    folder->handle = handle;
    return folder;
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

std::optional<qint64> size_of(const QString& path) {
    struct stat status {};
    if (::stat(encode_name(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return qint64(status.st_size);
}

std::optional<int> permissions_of(const QString& path) {
    struct stat status {};
    if (::stat(encode_name(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return int(status.st_mode & 07777);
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
    FileBytes read{QByteArray(), identity_from(opened), int(opened.st_mode & 07777)};
    read.bytes.resize(qsizetype(std::min<qint64>(opened.st_size, limit)) + 1);
    // On to the byte past the size fstat gave, which is the end of the file unless it grew.
    qsizetype filled = 0;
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
        // "File exists" would say nothing of why: the name is a link that leads nowhere.
        if (!there && ::lstat(prefix.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
            throw_file_error(FileFault::dangling_link, decode_name(prefix));
        }
        fail_os(path, there ? ENOTDIR : error);
    }
}

PartialFile::PartialFile(const QString& target)
    : PartialFile(open_folder(folder_and_name(target).first, target),
                  folder_and_name(target).second, target) {}

PartialFile::PartialFile(const Folder& folder, const QString& name, const QString& target)
    : folder_(folder), name_(name), target_(target) {
    const QByteArray prefix = encode_name(partial_name_prefix(name));
    QByteArray partial;
    install_cleanup();
    int error = 0;
    {
        // No moment in which the file exists and a signal would not find it.
        const HeldSignals held;
        handle_ = create_partial(*folder_, prefix, partial);
        error = errno;
        if (handle_ >= 0) {
            slot_ = register_partial(int(folder_->handle), partial);
        }
    }
    if (handle_ < 0) {
        fail_os(target, error);
    }
    partial_ = decode_name(partial);
    path_ = folder_->path + u'/' + partial_;
}

PartialFile::~PartialFile() {
    if (handle_ >= 0) {
        ::close(handle_);
    }
    if (!committed_) {
        ::unlinkat(int(folder_->handle), encode_name(partial_).constData(), 0);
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

void PartialFile::finish(bool sync) {
    const mode_t mode = mode_ >= 0 ? mode_t(mode_) : new_file_mode();
    struct stat status {};
    if (::fchmod(handle_, mode) != 0 || (sync && ::fsync(handle_) != 0) ||
        ::fstat(handle_, &status) != 0) {
        fail_os(target_, errno);
    }
    identity_ = identity_from(status);
    const int closed = ::close(handle_);
    handle_ = -1;
    if (closed != 0) {
        fail_os(target_, errno);
    }
}

FileIdentity PartialFile::rename_into_place(const BeforeReplace& before_replace) {
    // Looked at once more right before the rename; rename itself replaces the name and never
    // writes through a link or into a file that was swapped in.
    const int folder = int(folder_->handle);
    if (const auto existing = replaceable(*folder_, name_, target_); existing && before_replace) {
        before_replace(identity_from(*existing));
    }
    if (::renameat(folder, encode_name(partial_).constData(), folder,
                   encode_name(name_).constData()) != 0) {
        fail_os(target_, errno);
    }
    committed_ = true;
    return identity_;
}

FileIdentity PartialFile::commit(const BeforeReplace& before_replace) {
    finish(true);
    const FileIdentity identity = rename_into_place(before_replace);
    sync_folder(*folder_);
    return identity;
}

std::unique_ptr<PartialFile> prepare_replacement(const Folder& folder, const QString& name,
                                                 const QString& target, const QByteArray& bytes,
                                                 std::optional<int> source_permissions) {
    const std::optional<struct stat> existing = replaceable(*folder, name, target);
    auto partial = std::make_unique<PartialFile>(folder, name, target);
    partial->keep_mode(int(output_mode(existing, source_permissions)));
    partial->write(bytes);
    return partial;
}

std::unique_ptr<PartialFile> prepare_replacement(const QString& path, const QByteArray& bytes,
                                                 LinkAtTarget links,
                                                 std::optional<int> source_permissions) {
    const QString target = links == LinkAtTarget::follow ? resolve_links(path) : path;
    const auto [folder, name] = folder_and_name(target);
    return prepare_replacement(open_folder(folder, target), name, target, bytes,
                               source_permissions);
}

FileIdentity replace_file(const QString& path, const QByteArray& bytes, LinkAtTarget links,
                          const BeforeReplace& before_replace,
                          std::optional<int> source_permissions) {
    return prepare_replacement(path, bytes, links, source_permissions)->commit(before_replace);
}

void remove_file(const Folder& folder, const QString& name, const QString& path) {
    if (!replaceable(*folder, name, path)) {
        fail_os(path, ENOENT);
    }
    if (::unlinkat(int(folder->handle), encode_name(name).constData(), 0) != 0) {
        fail_os(path, errno);
    }
}

// Linux syncs a whole file system in one call; elsewhere each file is synced as it closes.
bool syncs_file_systems() {
#ifdef __linux__
    return true;
#else
    return false;
#endif
}

void sync_file_systems(const std::vector<Folder>& folders) {
#ifdef __linux__
    QList<quint64> synced;
    for (const Folder& folder : folders) {
        const int handle = int(folder->handle);
        struct stat status {};
        if (::fstat(handle, &status) != 0) {
            fail_os(folder->path, errno);
        }
        if (synced.contains(quint64(status.st_dev))) {
            continue;
        }
        if (::syncfs(handle) != 0) {
            fail_os(folder->path, errno);
        }
        synced.append(quint64(status.st_dev));
    }
#else
    Q_UNUSED(folders);
#endif
}

void sync_folders(const std::vector<Folder>& folders) {
    for (const Folder& folder : folders) {
        sync_folder(*folder);
    }
}
QByteArray display_bytes(const QString& text) {
    return encode_name(text);
}

} // namespace lirovan::platform
