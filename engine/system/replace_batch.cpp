// Files replaced together, on every system: the platform files give the steps.

#include "system/platform.h"

#include <algorithm>

namespace lirovan::platform {

namespace {

void append_once(std::vector<Folder>& folders, const Folder& folder) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

} // namespace

// Opened once: a later file of the batch for the same folder never looks its name up again.
Folder ReplaceBatch::folder_for(const QString& path, const QString& target) {
    const auto same = [&](const auto& entry) { return entry.first == path; };
    if (const auto known = std::find_if(folders_.begin(), folders_.end(), same);
        known != folders_.end()) {
        return known->second;
    }
    Folder folder = open_folder(path, target);
    folders_.emplace_back(path, folder);
    return folder;
}

void ReplaceBatch::add(const QString& path, const QByteArray& bytes,
                       const BeforeReplace& before_replace, std::optional<int> source_permissions) {
    const auto [folder_path, name] = folder_and_name(path);
    add(folder_for(folder_path, path), name, path, bytes, before_replace, source_permissions);
}

void ReplaceBatch::add(const Folder& folder, const QString& name, const QString& path,
                       const QByteArray& bytes, const BeforeReplace& before_replace,
                       std::optional<int> source_permissions) {
    auto partial = prepare_replacement(folder, name, path, bytes, source_permissions);
    // Closed at once (and synced, where no file system is synced whole at the commit): a
    // batch of thousands of files must not hold a descriptor for each.
    partial->finish(!syncs_file_systems());
    pending_.push_back({std::move(partial), before_replace, folder});
}

void ReplaceBatch::commit(const Done& done) {
    std::vector<Folder> folders;
    for (const Pending& pending : pending_) {
        append_once(folders, pending.folder);
    }
    std::vector<std::exception_ptr> failures(pending_.size());
    // Each file whole on its medium before any name is changed: one sync for each file
    // system where the system has it, else each file was synced as it closed.
    if (syncs_file_systems()) {
        try {
            sync_file_systems(folders);
        } catch (...) {
            // Nothing is renamed onto data that may not be on the medium.
            std::fill(failures.begin(), failures.end(), std::current_exception());
        }
    }
    std::vector<Folder> renamed_in;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Outcome outcome;
        try {
            if (failures[i]) {
                std::rethrow_exception(failures[i]);
            }
            outcome.identity = pending_[i].partial->rename_into_place(pending_[i].before_replace);
            append_once(renamed_in, pending_[i].folder);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        if (done) {
            done(i, outcome);
        }
    }
    sync_folders(renamed_in);
    pending_.clear();
    folders_.clear();
}

} // namespace lirovan::platform
