#pragma once

// Every call into the operating system's file interface, behind one small unit: byte-exact
// file names, bounded reads of regular files only, and writes that replace a name without
// ever following what is there.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lirovan::platform {

// Which file a name reaches: two names are one file when these agree.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

inline size_t qHash(const FileIdentity& id, size_t seed = 0) {
    return ::qHash(id.device, seed) ^ ::qHash(id.inode, seed * 31 + 1);
}

// File names are bytes on POSIX; a byte that is not part of valid UTF-8 is carried in a
// QString as U+DC80 + byte, so that a name like "lat\xe9.txt" comes back unchanged.
QString decode_name(const QByteArray& bytes);
QByteArray encode_name(const QString& name);

// Text for a terminal or a log: UTF-8, with names' carried bytes given back as they were.
QByteArray display_bytes(const QString& text);

// The program's arguments without the lossy decoding of QCoreApplication::arguments().
QStringList arguments(int argc, char* argv[]);

// The file a name reaches, links followed; nothing when there is none.
std::optional<FileIdentity> identity_of(const QString& path);

struct FileBytes {
    QByteArray bytes;
    FileIdentity identity;
    int permissions = 0; // the permission bits of the file that was read
};

// The permission bits of the file a name reaches, links followed; nothing when there is none
// or the system has no such bits.
std::optional<int> permissions_of(const QString& path);

// The size in bytes of the file a name reaches, links followed; nothing when there is none.
std::optional<qint64> size_of(const QString& path);

// A regular file's bytes, at most limit + 1 of them; a FIFO, a device or a directory is
// refused without waiting for it. Throws FileError; too_large when its size is past limit.
FileBytes read_regular_file(const QString& path, qint64 limit);

// Creates the folder and any missing parents; throws FileError.
void make_folders(const QString& path);

// A folder held open, so that what is written through it lands in that folder whatever its
// name leads to later: a folder renamed, or replaced by a link, while a batch runs changes
// nothing. On POSIX the writes go relative to a directory descriptor; on Windows the handle
// is held without delete sharing, which keeps the folder from being renamed or removed.
struct OpenFolder {
    QString path;        // as it was opened: for messages, and for the writes on Windows
    qintptr handle = -1; // a directory descriptor, or a Windows HANDLE
    OpenFolder() = default;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();
};
using Folder = std::shared_ptr<const OpenFolder>;

// Opens the folder that path leads to now (links in the path the user gave are followed
// here, once); throws FileError that names target, the file it is opened for.
Folder open_folder(const QString& path, const QString& target);

// The folder part of a path (a bare name lives in the working folder) and the name.
std::pair<QString, QString> folder_and_name(const QString& path);

enum class LinkAtTarget {
    refuse, // outputs: a link at the name is refused, never followed
    follow, // the user's own settings file: a link a dotfile manager put there is kept
};

// Called with what the name holds just before it is replaced; throws to stop the write.
using BeforeReplace = std::function<void(const FileIdentity& existing)>;

// Writes bytes beside path under a hidden name (".NAME.partial-XXXXXX"), syncs, renames it
// onto path and syncs the folder: the name holds the old file or the new one, whole. An
// existing directory, non-regular file or (when refused) link at path is refused. The
// partial file is removed on failure and on SIGINT, SIGTERM and SIGHUP. The new file is
// never more open than source_permissions (the source it was made from, under the umask)
// and never set-user-ID, set-group-ID or sticky. Returns the identity of the new file.
FileIdentity replace_file(const QString& path, const QByteArray& bytes,
                          LinkAtTarget links = LinkAtTarget::refuse,
                          const BeforeReplace& before_replace = {},
                          std::optional<int> source_permissions = std::nullopt);

#ifdef Q_OS_UNIX
// Removes the partial files of every write in flight, with async-signal-safe calls only: for
// a process that must end at once (a signal, an allocation that failed).
void remove_partial_files() noexcept;
#endif

// The hidden name that replace_file writes first, for a target name (pattern without the
// random part).
QString partial_name_prefix(const QString& file_name);

// A partial file that is removed unless committed, also when a signal ends the process.
class PartialFile {
public:
    // In the folder of target, opened for this file alone.
    explicit PartialFile(const QString& target);
    // In folder, for the name there; target names the file in messages.
    PartialFile(const Folder& folder, const QString& name, const QString& target);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    void write(const QByteArray& bytes);
    // Syncs and renames onto the target; returns the new file's identity.
    FileIdentity commit(const BeforeReplace& before_replace);
    // commit in steps, for files replaced together: the file closed with its mode (synced
    // only when sync), then the rename. The folder is the caller's to sync.
    void finish(bool sync);
    FileIdentity rename_into_place(const BeforeReplace& before_replace);
    // Where it was made: the folder's path as opened, which it may have left since.
    QString path() const { return path_; }
    // The permission bits of the file it replaces, rather than the new-file default.
    void keep_mode(int mode) { mode_ = mode; }

private:
    Folder folder_;
    QString name_;    // of the target, in folder_
    QString target_;  // the target's path, for messages
    QString partial_; // the partial file's name, in folder_
    QString path_;
    int handle_ = -1;
    int slot_ = -1;
    qint64 mode_ = -1;
    bool committed_ = false;
    FileIdentity identity_;
};

// The partial file replace_file would write for path, written and not yet committed; the
// same refusals and permission bits as replace_file.
std::unique_ptr<PartialFile>
prepare_replacement(const QString& path, const QByteArray& bytes, LinkAtTarget links,
                    std::optional<int> source_permissions = std::nullopt);

// The same for the name in a folder already open; a link at the name is refused.
std::unique_ptr<PartialFile> prepare_replacement(const Folder& folder, const QString& name,
                                                 const QString& target, const QByteArray& bytes,
                                                 std::optional<int> source_permissions);

// Removes the regular file at name in an open folder, never what a link there leads to: a
// link or anything but a regular file is refused. Throws FileError naming path.
void remove_file(const Folder& folder, const QString& name, const QString& path);

// Whether sync_file_systems can make a folder's new files durable at once.
bool syncs_file_systems();

// Makes what was written in these folders durable at once, one call per file system.
void sync_file_systems(const std::vector<Folder>& folders);

// Each folder's entries made durable, once per folder.
void sync_folders(const std::vector<Folder>& folders);

// Files replaced together, each as replace_file replaces one: all written to their partial
// files first, synced together, renamed in order, then each folder synced once. A stick
// pulled at any moment holds each file old or new, whole, and the syncs grow with the
// folders, not the files. Each folder is opened at its first file and every later file of
// the batch goes through that handle, so that the whole batch lands in the folder that was
// opened, even when its name is moved or replaced by a link meanwhile. A link at an output
// name is refused.
class ReplaceBatch {
public:
    struct Outcome {
        std::optional<FileIdentity> identity; // of the new file, when it was replaced
        std::exception_ptr failure;           // why not, otherwise
    };
    // Called in order as each file is done, before the next one's before_replace runs.
    using Done = std::function<void(std::size_t index, const Outcome& outcome)>;

    // Writes and closes the partial file now; throws FileError, and then nothing of it is
    // added.
    void add(const QString& path, const QByteArray& bytes, const BeforeReplace& before_replace = {},
             std::optional<int> source_permissions = std::nullopt);
    // The same for a name in a folder the caller opened; path names the file in messages.
    void add(const Folder& folder, const QString& name, const QString& path,
             const QByteArray& bytes, const BeforeReplace& before_replace = {},
             std::optional<int> source_permissions = std::nullopt);
    std::size_t size() const { return pending_.size(); }
    // Replaces every added file; a batch is committed once.
    void commit(const Done& done);

private:
    // The folder at path, opened at its first file, target.
    Folder folder_for(const QString& path, const QString& target);

    struct Pending {
        std::unique_ptr<PartialFile> partial;
        BeforeReplace before_replace;
        Folder folder;
    };
    std::vector<Pending> pending_;
    std::vector<std::pair<QString, Folder>> folders_; // by the path they were opened under
};

} // namespace lirovan::platform
