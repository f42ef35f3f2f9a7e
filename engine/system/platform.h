#pragma once

// Every call into the operating system's file interface, behind one small unit: byte-exact
// file names, bounded reads of regular files only, and writes that replace a name without
// ever following what is there.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstddef>
#include <functional>
#include <optional>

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
};

// A regular file's bytes, at most limit + 1 of them; a FIFO, a device or a directory is
// refused without waiting for it. Throws FileError; too_large when its size is past limit.
FileBytes read_regular_file(const QString& path, qint64 limit);

// Creates the folder and any missing parents; throws FileError.
void make_folders(const QString& path);

enum class LinkAtTarget {
    refuse, // outputs: a link at the name is refused, never followed
    follow, // the user's own settings file: a link a dotfile manager put there is kept
};

// Called with what the name holds just before it is replaced; throws to stop the write.
using BeforeReplace = std::function<void(const FileIdentity& existing)>;

// Writes bytes beside path under a hidden name (".NAME.partial-XXXXXX"), syncs, renames it
// onto path and syncs the folder: the name holds the old file or the new one, whole. An
// existing directory, non-regular file or (when refused) link at path is refused. The
// partial file is removed on failure and on SIGINT, SIGTERM and SIGHUP.
// Returns the identity of the new file.
FileIdentity replace_file(const QString& path, const QByteArray& bytes,
                          LinkAtTarget links = LinkAtTarget::refuse,
                          const BeforeReplace& before_replace = {});

// The hidden name that replace_file writes first, for a target name (pattern without the
// random part).
QString partial_name_prefix(const QString& file_name);

// A partial file that is removed unless committed, also when a signal ends the process.
class PartialFile {
public:
    explicit PartialFile(const QString& target);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    void write(const QByteArray& bytes);
    // Syncs and renames onto the target; returns the new file's identity.
    FileIdentity commit(const BeforeReplace& before_replace);
    QString path() const { return path_; }
    // The permission bits of the file it replaces, rather than the new-file default.
    void keep_mode(int mode) { mode_ = mode; }

private:
    QString target_;
    QString path_;
    int handle_ = -1;
    int slot_ = -1;
    qint64 mode_ = -1;
    bool committed_ = false;
};

} // namespace lirovan::platform
