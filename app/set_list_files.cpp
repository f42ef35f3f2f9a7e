// The set list as a file, the folders the dialogs remember, and no arranged set lost unasked.

#include "app.h"
#include "error_texts.h"
#include "open_filters.h"
#include "read/set_list.h"
#include "read/song_file.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "system/same_file.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <exception>

namespace lirovan {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QList<SetEntry> entries_of(const QList<SetSong>& songs) {
    QList<SetEntry> entries;
    for (const SetSong& song : songs) {
        SongChoices choices = choices_of(song.key);
        if (song.file_songs > 1) {
            choices.song = song.place + 1;
        }
        entries.append({song.path, choices});
    }
    return entries;
}

} // namespace

QString LirovanApp::_start_folder(const QString& remembered, const QString& fallback) const {
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        return remembered;
    }
    // A stick that was pulled, a folder since removed: somewhere the user knows instead.
    if (!fallback.isEmpty() && QFileInfo(fallback).isDir()) {
        return fallback;
    }
    return QDir::homePath();
}

void LirovanApp::_remember_folder(QString Settings::*folder, const QString& chosen_folder) {
    if (settings.*folder != chosen_folder) {
        settings.*folder = chosen_folder;
        folders_changed_ = true;
    }
}

// The folders go into the record with the next save, or when the window closes; the other
// values stay as last saved, so that nothing the user did not save is remembered.
void LirovanApp::_write_folders() {
    if (!folders_changed_) {
        return;
    }
    Settings stored = settings_from_json(load_settings());
    stored.open_folder = settings.open_folder;
    stored.save_folder = settings.save_folder;
    stored.save_all_folder = settings.save_all_folder;
    stored.set_list_folder = settings.set_list_folder;
    // A folder the next run cannot propose is no reason to keep the window open.
    try {
        write_settings(stored);
        folders_changed_ = false;
    } catch (...) {
    }
}

bool LirovanApp::_may_discard_set() {
    if (set_list_panel->songs().isEmpty() || !set_list_panel->changed()) {
        return true;
    }
    return dialogs_.question(this, tr(TextKey::title), tr(TextKey::discard_set));
}

void LirovanApp::closeEvent(QCloseEvent* event) {
    if (_may_discard_set()) {
        _write_folders();
        event->accept();
    } else {
        event->ignore();
    }
}

void LirovanApp::save_set_list() {
    const QList<SetSong> songs = set_list_panel->songs();
    if (songs.isEmpty()) {
        _show_information(tr(TextKey::open_first));
        return;
    }
    FileRequest request;
    request.title = tr(TextKey::save_set_title);
    request.filters = {{tr(TextKey::text_files), QStringLiteral("*.txt")}};
    request.directory =
        _start_folder(settings.set_list_folder, QFileInfo(songs.constFirst().path).path());
    request.default_suffix = QStringLiteral("txt");
    const std::optional<QString> chosen = dialogs_.save_file_name(this, request);
    if (!chosen) {
        return;
    }
    const QString folder = QFileInfo(*chosen).path();
    _remember_folder(&Settings::set_list_folder, folder);
    // A name with a bar may read back as a shorter name with choices: no song is changed so.
    QStringList unwritable;
    for (const SetEntry& entry : entries_of(songs)) {
        const QList<SetEntry> back = set_list_entries(set_list_text({entry}, folder), folder);
        if (back.size() != 1 || back[0].path != QDir::cleanPath(entry.path)) {
            unwritable.append(native(entry.path));
        }
    }
    if (!unwritable.isEmpty()) {
        _show_error(TextKey::set_name_unwritable, unwritable.join(QLatin1Char('\n')));
        return;
    }
    if (!_succeeds(TextKey::save_error, [&] {
            // A set list written over one of its songs would cost the song.
            for (const SetSong& song : songs) {
                if (same_file(*chosen, song.path)) {
                    throw_file_error(FileFault::source_file, *chosen);
                }
            }
            write_file_atomic(*chosen, set_list_text(entries_of(songs), folder).toUtf8());
        })) {
        return;
    }
    set_list_panel->mark_saved();
    _show_information(tr(TextKey::set_saved) + QLatin1Char('\n') + native(*chosen));
}

void LirovanApp::open_set_list() {
    FileRequest request;
    request.title = tr(TextKey::open_set_title);
    request.filters = {{tr(TextKey::text_files), QStringLiteral("*.txt")},
                       {tr(TextKey::all_files), QStringLiteral("*")}};
    request.directory = _start_folder(settings.set_list_folder);
    const std::optional<QString> chosen = dialogs_.open_file_name(this, request);
    if (!chosen) {
        return;
    }
    _remember_folder(&Settings::set_list_folder, QFileInfo(*chosen).path());
    QList<SetEntry> entries;
    if (!_succeeds(TextKey::set_open_error, [&] {
            // Read as a song is, so that every fault has its words in the user's language.
            const DecodedText decoded = read_song_file(*chosen, MAX_SET_FILE_BYTES);
            entries = set_list_entries(decoded.text, QFileInfo(*chosen).path());
        })) {
        return;
    }
    if (entries.isEmpty()) {
        _show_error(TextKey::set_open_error,
                    native(*chosen) + QStringLiteral(": ") + tr(TextKey::set_no_songs));
        return;
    }
    if (!_may_discard_set()) {
        return;
    }
    QList<SetSong> songs;
    QStringList failures;
    for (const SetEntry& entry : entries) {
        try {
            const QList<SetSong> file = make_set_songs(entry.path, read_song_file(entry.path),
                                                       key_of(entry.choices, chords.chord_names()));
            const int chosen_song = entry.choices.song.value_or(0);
            if (chosen_song == 0) {
                songs += file;
            } else if (chosen_song <= file.size()) {
                songs.append(file[chosen_song - 1]);
            } else {
                failures.append(native(entry.path) + QStringLiteral(": ") +
                                tr(TextKey::set_song_missing).arg(chosen_song).arg(file.size()));
            }
        } catch (const std::exception& failure) {
            failures.append(failure_text(language, failure));
        } catch (...) {
            failures.append(native(entry.path));
        }
    }
    _show_songs(songs);
    _report_unopened(failures);
}

} // namespace lirovan
