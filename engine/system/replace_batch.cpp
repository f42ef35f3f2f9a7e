// Files replaced together, on every system: the platform files give the steps.

#include "system/platform.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lirovan::platform {

void ReplaceBatch::add(const QString& path, const QByteArray& bytes, LinkAtTarget links,
                       const BeforeReplace& before_replace, std::optional<int> source_permissions) {
    auto partial = prepare_replacement(path, bytes, links, source_permissions);
    pending_.push_back({std::move(partial), before_replace, QFileInfo(path).absolutePath()});
}

void ReplaceBatch::commit(const Done& done) {
    QStringList folders;
    for (const Pending& pending : pending_) {
        if (!folders.contains(pending.folder)) {
            folders.append(pending.folder);
        }
    }
    std::vector<std::exception_ptr> failures(pending_.size());
    // Each file whole on its medium before any name is changed: one sync for each file
    // system where the system has it, else each file as it closes.
    const bool together = syncs_file_systems();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        try {
            pending_[i].partial->finish(!together);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    }
    if (together) {
        try {
            sync_file_systems(folders);
        } catch (...) {
            // Nothing is renamed onto data that may not be on the medium.
            std::fill(failures.begin(), failures.end(), std::current_exception());
        }
    }
    QStringList renamed_in;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Outcome outcome;
        try {
            if (failures[i]) {
                std::rethrow_exception(failures[i]);
            }
            outcome.identity = pending_[i].partial->rename_into_place(pending_[i].before_replace);
            if (!renamed_in.contains(pending_[i].folder)) {
                renamed_in.append(pending_[i].folder);
            }
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        if (done) {
            done(i, outcome);
        }
    }
    sync_folders(renamed_in);
    pending_.clear();
}

} // namespace lirovan::platform
