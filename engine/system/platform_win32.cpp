// The platform calls on Windows, which has no byte names, no FIFOs in the file system and no
// POSIX signals: Qt's own calls are enough there, and a write replaces its name with
// MoveFileExW. Writes go by path, into a folder held open without delete sharing: while it
// is held, Windows lets nobody rename or remove it, so the path keeps leading to the folder
// that was opened.

#include "system/file_error.h"
#include "system/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <windows.h>

namespace lirovan::platform {

// Splits at the last separator, either of the two.
std::pair<QString, QString> folder_and_name(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (cut < 0) {
        return {QStringLiteral("."), path};
    }
    return {cut == 0 ? QStringLiteral("/") : path.left(cut), path.mid(cut + 1)};
}

namespace {

const wchar_t* native(const QString& path, QString& storage) {
    storage = QDir::toNativeSeparators(path);
    return reinterpret_cast<const wchar_t*>(storage.utf16());
}

// The attributes of what the name itself holds, links not followed; nothing when there is
// nothing.
std::optional<DWORD> attributes_of(const QString& path) {
    QString storage;
    const DWORD attributes = GetFileAttributesW(native(path, storage));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return attributes;
}

// A device rather than a file: a reserved name (NUL, CON, COM1, in any folder) or a pipe.
// Opened without access, which neither reads nor waits.
bool is_device(const QString& path) {
    QString storage;
    const HANDLE handle = CreateFileW(
        native(path, storage), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN;
}

// What may not be replaced: a link or junction (a reparse point), a folder, a device.
void refuse_unreplaceable(const QString& path) {
    const std::optional<DWORD> attributes = attributes_of(path);
    if (!attributes) {
        return;
    }
    if (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        throw_file_error(FileFault::symbolic_link, path);
    }
    if (*attributes & FILE_ATTRIBUTE_DIRECTORY) {
        throw_file_error(FileFault::is_directory, path);
    }
    if ((*attributes & FILE_ATTRIBUTE_DEVICE) || is_device(path)) {
        throw_file_error(FileFault::not_regular, path);
    }
}

} // namespace

QStringList arguments(int, char*[]) {
    return QCoreApplication::arguments();
}

std::optional<FileIdentity> identity_of(const QString& path) {
    // The volume and the file's index on it, as stat's device and inode: the same for every
    // name of a file (hard links, other spellings and cases, links followed).
    QString storage;
    const HANDLE handle = CreateFileW(native(path, storage), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!known) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::optional<qint64> size_of(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? std::optional<qint64>(info.size()) : std::nullopt;
}

// Windows files have access lists, not permission bits: a new file takes its folder's.
std::optional<int> permissions_of(const QString&) {
    return std::nullopt;
}

FileBytes read_regular_file(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (info.isDir()) {
        throw_file_error(FileFault::is_directory, path);
    }
    // Looked at before opening: reading CON would wait for the keyboard.
    if ((info.exists() && !info.isFile()) || is_device(path)) {
        throw_file_error(FileFault::not_regular, path);
    }
    if (info.size() > limit) {
        throw_file_error(FileFault::too_large, path, {}, info.size(), limit);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw_file_error(FileFault::os_error, path, file.errorString());
    }
    FileBytes read{file.read(limit + 1), identity_of(path).value_or(FileIdentity{}), 0666};
    if (file.error() != QFileDevice::NoError) {
        throw_file_error(FileFault::os_error, path, file.errorString());
    }
    return read;
}

void make_folders(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists()) {
        throw_file_error(FileFault::dangling_link, path);
    }
    if (QDir().mkpath(path) && QFileInfo(path).isDir()) {
        return;
    }
    // Qt says only that it failed; the system's own cause comes from trying the last folder
    // once more (a file in the way of a parent gives a path not found).
    QString storage;
    const DWORD error =
        CreateDirectoryW(native(path, storage), nullptr) ? DWORD(ERROR_SUCCESS) : GetLastError();
    if (QFileInfo(path).isDir()) {
        return;
    }
    throw_file_error(FileFault::os_error, path,
                     qt_error_string(int(error == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : error)));
}

OpenFolder::~OpenFolder() {
    if (handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(handle));
    }
}

// Shared for reading and writing but not for deleting: a rename or removal of the folder,
// which needs delete access, is refused while the batch holds it.
Folder open_folder(const QString& path, const QString& target) {
    QString storage;
    const HANDLE handle =
        CreateFileW(native(path, storage), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw_file_error(FileFault::os_error, target, qt_error_string(int(GetLastError())));
    }
    auto folder = std::make_shared<OpenFolder>();
    folder->path = path;
    folder->handle = reinterpret_cast<qintptr>(handle);
    return folder;
}

PartialFile::PartialFile(const QString& target)
    : PartialFile(open_folder(folder_and_name(target).first, target),
                  folder_and_name(target).second, target) {}

PartialFile::PartialFile(const Folder& folder, const QString& name, const QString& target)
    : folder_(folder), name_(name), target_(target) {
    auto* file = new QTemporaryFile(folder->path + u'/' + partial_name_prefix(name) +
                                    QStringLiteral("XXXXXX"));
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

// Qt has closed the file already, and MoveFileEx writes through.
void PartialFile::finish(bool) {}

FileIdentity PartialFile::commit(const BeforeReplace& before_replace) {
    return rename_into_place(before_replace);
}

// By path: the folder held open is still the one that path leads to.
void remove_file(const Folder& folder, const QString& name, const QString& path) {
    const QString there = folder->path + u'/' + name;
    if (!attributes_of(there)) {
        throw_file_error(FileFault::os_error, path, qt_error_string(int(ERROR_FILE_NOT_FOUND)));
    }
    refuse_unreplaceable(there);
    QString storage;
    if (!DeleteFileW(native(there, storage))) {
        throw_file_error(FileFault::os_error, path, qt_error_string(int(GetLastError())));
    }
}

bool syncs_file_systems() {
    return false;
}

void sync_file_systems(const std::vector<Folder>&) {}

void sync_folders(const std::vector<Folder>&) {}

FileIdentity PartialFile::rename_into_place(const BeforeReplace& before_replace) {
    // Looked at once more right before the rename, as what the name holds may have changed
    // since the first look; a shortcut (.lnk) is a link to the user as well.
    refuse_unreplaceable(target_);
    if (QFileInfo(target_).isShortcut()) {
        throw_file_error(FileFault::symbolic_link, target_);
    }
    if (const auto existing = identity_of(target_); existing && before_replace) {
        before_replace(*existing);
    }
    QString from;
    QString to;
    if (!MoveFileExW(native(path_, from), native(target_, to),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        throw_file_error(FileFault::os_error, target_, qt_error_string(int(GetLastError())));
    }
    committed_ = true;
    return identity_of(target_).value_or(FileIdentity{});
}

FileIdentity replace_file(const QString& path, const QByteArray& bytes, LinkAtTarget links,
                          const BeforeReplace& before_replace,
                          std::optional<int> source_permissions) {
    return prepare_replacement(path, bytes, links, source_permissions)->commit(before_replace);
}

// No permission bits to pass on: the new file takes its folder's access list.
std::unique_ptr<PartialFile> prepare_replacement(const QString& path, const QByteArray& bytes,
                                                 LinkAtTarget links, std::optional<int>) {
    const QFileInfo info(path);
    if (info.isSymLink() && links == LinkAtTarget::follow) {
        return prepare_replacement(info.symLinkTarget(), bytes, LinkAtTarget::refuse);
    }
    if (info.isSymLink()) {
        throw_file_error(FileFault::symbolic_link, path);
    }
    const auto [folder, name] = folder_and_name(path);
    return prepare_replacement(open_folder(folder, path), name, path, bytes, std::nullopt);
}

std::unique_ptr<PartialFile> prepare_replacement(const Folder& folder, const QString& name,
                                                 const QString& target, const QByteArray& bytes,
                                                 std::optional<int>) {
    const QString path = folder->path + u'/' + name;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        throw_file_error(FileFault::symbolic_link, target);
    }
    if (info.isDir()) {
        throw_file_error(FileFault::is_directory, target);
    }
    if ((info.exists() && !info.isFile()) || is_device(path)) {
        throw_file_error(FileFault::not_regular, target);
    }
    auto partial = std::make_unique<PartialFile>(folder, name, target);
    partial->write(bytes);
    return partial;
}
QByteArray display_bytes(const QString& text) {
    return text.toUtf8();
}

} // namespace lirovan::platform
