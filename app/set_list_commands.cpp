// The window's set list commands: opening and adding songs, showing one, removing one.

#include "app.h"
#include "error_texts.h"
#include "open_filters.h"
#include "read/song_file.h"
#include "set_list_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <exception>

namespace lirovan {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The capo the list names beside a sounding song: a ChordPro song's {capo}, else its line.
int stated_capo(const SongText& song) {
    return song.format == SourceFormat::chordpro ? song.chordpro.capo : read_capo(song.text);
}

} // namespace

QList<SetSong> make_set_songs(const QString& path, const DecodedText& decoded, const SongKey& key) {
    const QList<SongText> texts = read_song_texts(path, decoded.text);
    const int count = int(texts.size());
    QList<SetSong> songs;
    for (int place = 0; place < count; ++place) {
        const SongText& text = texts[place];
        songs.append({path, decoded.text, decoded.encoding, key,
                      song_title(path, text, place, count), stated_capo(text), place, count});
    }
    return songs;
}

SongText set_song_text(const SetSong& song) {
    return song.place == 0 ? read_song_text(song.path, song.text)
                           : read_song_texts(song.path, song.text).value(song.place);
}

QWidget* LirovanApp::_build_set_list() {
    set_list_panel = new SetListPanel;
    connect(set_list_panel, &SetListPanel::song_chosen, this, &LirovanApp::_show_set_song);
    connect(set_list_panel, &SetListPanel::save_all_requested, this, &LirovanApp::save_all);
    connect(set_list_panel, &SetListPanel::add_requested, this, &LirovanApp::add_songs);
    connect(set_list_panel, &SetListPanel::save_set_requested, this, &LirovanApp::save_set_list);
    // One song left is no set: it stays in the panes on its own.
    connect(set_list_panel->remove_button, &QPushButton::clicked, this, [this] {
        if (set_list_panel->songs().size() == 1) {
            set_list_panel->clear();
        }
    });
    return set_list_panel;
}

void LirovanApp::open_paths(const QStringList& paths) {
    const bool set_open = !set_list_panel->songs().isEmpty();
    if (paths.size() == 1 && !set_open) {
        open_path(paths.constFirst());
        return;
    }
    // One more song joins the set; several may be meant as a new one, which the user says.
    bool add = set_open;
    if (set_open && paths.size() > 1 &&
        dialogs_.question(this, tr(TextKey::title), tr(TextKey::start_new_set))) {
        if (!_may_discard_set()) {
            return;
        }
        add = false;
    }
    _open_set(paths, add);
}

void LirovanApp::add_songs() {
    const QStringList chosen = _choose_songs();
    if (!chosen.isEmpty()) {
        _open_set(chosen, true);
    }
}

void LirovanApp::_open_set(const QStringList& paths, bool add) {
    QList<SetSong> songs;
    QStringList failures;
    // Each song starts in its own key, in the notation the window reads now.
    const SongKey fresh{0, false, chords.chord_names()};
    for (const QString& path : paths) {
        try {
            songs += make_set_songs(path, read_song_file(path), fresh);
        } catch (const std::exception& failure) {
            failures.append(failure_text(language, failure));
        } catch (...) {
            failures.append(native(path));
        }
    }
    if (add && !songs.isEmpty()) {
        // A single song open so far is the set's first.
        if (set_list_panel->songs().isEmpty() && source_path) {
            set_list_panel->set_songs(
                {make_set_songs(*source_path, {source_text, source_encoding}, song_key)
                     .value(song_place)});
        }
        set_list_panel->add_songs(songs);
        _show_set_song(set_list_panel->current_index());
    } else {
        // As with one file: what cannot be read is not taken, and the earlier song stays.
        _show_songs(songs);
    }
    _report_unopened(failures);
}

void LirovanApp::_show_songs(const QList<SetSong>& songs) {
    if (songs.size() == 1) {
        // One song on its own is no set.
        set_list_panel->clear();
        _take_song(songs.constFirst());
    } else if (songs.size() > 1) {
        set_list_panel->set_songs(songs);
        _show_set_song(0);
    }
}

void LirovanApp::_report_unopened(const QStringList& failures) {
    if (!failures.isEmpty()) {
        dialogs_.error(this, tr(TextKey::title),
                       tr(TextKey::open_failed_list) + QLatin1Char('\n') +
                           failures.join(QLatin1Char('\n')));
    }
}

void LirovanApp::_show_set_song(int index) {
    const QList<SetSong> songs = set_list_panel->songs();
    if (index < 0 || index >= songs.size()) {
        return;
    }
    _take_song(songs[index]);
}

void LirovanApp::_change_key(const SongKey& key) {
    song_key = key;
    set_list_panel->set_current_key(key);
    refresh_preview(); // shows the key in the spin box
}

void LirovanApp::_show_key() {
    chords.sounding = song_key.sounding;
    const QSignalBlocker quiet(chords.transpose_spin);
    chords.transpose_spin->setValue(song_key.transpose);
}

} // namespace lirovan
