// The window's set list commands: opening several songs, showing one, saving them all.

#include "app.h"
#include "error_texts.h"
#include "read/decode.h"
#include "read/song_file.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "system/same_file.h"
#include "write/encode.h"
#include "write/output_names.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace lirovan {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A file error names its path first; beside the file's own name once is enough.
QString reason_without_path(Language language, const std::exception& failure, const QString& path) {
    const QString message = failure_text(language, failure);
    const QString prefix = native(path) + QStringLiteral(": ");
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

// What saving one song of the set comes to, decided before anything is written.
struct PlannedFile {
    const SetSong* song = nullptr;
    QString name;
    QString target;
    std::optional<TextKey> refusal;
};

// FAT and exFAT fold case: "a_YAMAHA.txt" and "A_YAMAHA.txt" are one file on the stick.
bool same_name(const QString& first, const QString& second) {
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

QList<PlannedFile> plan_files(const QList<SetSong>& songs, const QString& folder, bool numbered) {
    QList<PlannedFile> plan;
    const int count = int(songs.size());
    for (int i = 0; i < count; ++i) {
        PlannedFile file;
        file.song = &songs[i];
        std::optional<SetPosition> number;
        if (numbered) {
            number = SetPosition{i + 1, count};
        }
        file.name = set_output_name(songs[i].path, number);
        file.target = QDir(folder).filePath(file.name);
        for (const PlannedFile& earlier : plan) {
            if (same_name(earlier.name, file.name)) {
                file.refusal = TextKey::same_name;
            }
        }
        for (const SetSong& song : songs) {
            if (same_file(file.target, song.path)) {
                file.refusal = TextKey::is_source;
            }
        }
        plan.append(file);
    }
    return plan;
}

QStringList taken_names(const QList<PlannedFile>& plan) {
    QStringList names;
    for (const PlannedFile& file : plan) {
        const QFileInfo info(file.target);
        if (!file.refusal && (info.exists() || info.isSymLink())) {
            names.append(file.name);
        }
    }
    return names;
}

} // namespace

QWidget* LirovanApp::_build_set_list() {
    set_list_panel = new SetListPanel;
    connect(set_list_panel, &SetListPanel::song_chosen, this, &LirovanApp::_show_set_song);
    connect(set_list_panel, &SetListPanel::save_all_requested, this, &LirovanApp::save_all);
    return set_list_panel;
}

void LirovanApp::_open_set(const QStringList& paths) {
    QList<SetSong> songs;
    QStringList failures;
    for (const QString& path : paths) {
        try {
            const DecodedText decoded = read_song_file(path);
            songs.append({path, decoded.text, decoded.encoding});
        } catch (const std::exception& failure) {
            failures.append(failure_text(language, failure));
        } catch (...) {
            failures.append(native(path));
        }
    }
    // As with one file: what cannot be read is not taken, and the earlier song stays.
    if (songs.size() == 1) {
        set_list_panel->clear();
        _take_song(songs.constFirst().path, {songs.constFirst().text, songs.constFirst().encoding});
    } else if (songs.size() > 1) {
        set_list_panel->set_songs(songs);
        _show_set_song(0);
    }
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
    const SetSong& song = songs[index];
    _take_song(song.path, {song.text, song.encoding});
}

void LirovanApp::save_all() {
    const QList<SetSong> songs = set_list_panel->songs();
    if (songs.isEmpty()) {
        _show_information(tr(TextKey::open_first));
        return;
    }
    FileRequest request;
    request.title = tr(TextKey::choose_folder);
    request.directory = QFileInfo(songs.constFirst().path).path();
    const std::optional<QString> folder = dialogs_.folder_name(this, request);
    if (!folder) {
        return;
    }
    const QList<PlannedFile> plan = plan_files(songs, *folder, set_list_panel->numbered());
    // One question for all: replacing some and asking again for others helps nobody.
    const QStringList taken = taken_names(plan);
    if (!taken.isEmpty() &&
        !dialogs_.question(this, tr(TextKey::title),
                           tr(TextKey::already_there) + QLatin1Char('\n') +
                               taken.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                               tr(TextKey::replace_them))) {
        return;
    }

    PaginationOptions options = _pagination_options();
    const QString encoding = encoding_var();
    QStringList written;
    QStringList failed;
    for (const PlannedFile& file : plan) {
        if (file.refusal) {
            failed.append(file.name + QStringLiteral(": ") + tr(*file.refusal));
            continue;
        }
        try {
            const SongText song_text = read_song_text(file.song->path, file.song->text);
            apply_song_format(song_text, options);
            const PaginationResult pages = paginate_text(song_text.text, options);
            const EncodedOutput encoded = encode_output_checked(pages.lines, encoding);
            write_file_atomic(file.target, encoded.bytes);
            // Nothing lost without a word: the box says where "?" stands for a character.
            written.append(encoded.replaced == 0
                               ? file.name
                               : file.name + QStringLiteral(" (") +
                                     tr(TextKey::replaced_characters).arg(encoded.replaced) +
                                     QLatin1Char(')'));
        } catch (const std::exception& failure) {
            failed.append(file.name + QStringLiteral(": ") +
                          reason_without_path(language, failure, file.target));
        } catch (...) {
            failed.append(file.name);
        }
    }

    QStringList summary;
    if (!written.isEmpty()) {
        summary << tr(TextKey::saved_all) << native(*folder) << written;
    }
    if (!failed.isEmpty()) {
        if (!summary.isEmpty()) {
            summary << QString();
        }
        summary << tr(TextKey::not_saved) << failed;
    }
    summary << QString() << tr(TextKey::unchanged_all);
    const QString text = summary.join(QLatin1Char('\n'));
    if (failed.isEmpty()) {
        _show_information(text);
    } else {
        dialogs_.error(this, tr(TextKey::title), text);
    }
    if (!written.isEmpty()) {
        _remember_settings();
    }
}

} // namespace lirovan
