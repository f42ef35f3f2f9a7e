// Save all: every song of the set into one folder, each with its own chords, after the same
// questions as Save, asked once for the whole set.

#include "app.h"
#include "error_texts.h"
#include "read/chordpro.h"
#include "read/decode.h"
#include "read/set_list.h"
#include "read/song_file.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "system/same_file.h"
#include "write/encode.h"
#include "write/output_names.h"

#include <QDir>
#include <QFile>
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

// What saving one song of the set comes to, made and checked before anything is written.
struct PlannedFile {
    const SetSong* song = nullptr;
    QString name;
    QString target;
    std::optional<TextKey> refusal;
    QString reason; // of a song that could not be laid out
    QStringList lines;
    qsizetype replaced = 0; // characters Windows-1252 cannot hold
    bool long_lines = false;
};

// The set's own choices (one display), the song's own chords and its format: what the
// preview of that song shows.
PaginationOptions song_options(const LirovanApp& window, const SetSong& song,
                               const SongText& text) {
    PaginationOptions options = window.options_for(song.key);
    apply_song_format(text, options);
    return options;
}

void lay_out(const LirovanApp& window, PlannedFile& file, const QString& encoding) {
    try {
        const SongText text = set_song_text(*file.song);
        const PaginationResult pages =
            paginate_text(text.text, song_options(window, *file.song, text));
        file.lines = pages.lines;
        file.long_lines = !pages.long_line_numbers.isEmpty();
        file.replaced = encode_output_checked(pages.lines, encoding).replaced;
    } catch (const std::exception& failure) {
        file.reason = failure_text(window.language, failure);
    } catch (...) {
        file.reason = QStringLiteral("?");
    }
}

QList<PlannedFile> plan_files(const LirovanApp& window, const QList<SetSong>& songs,
                              const QString& encoding, bool numbered) {
    QStringList titles;
    for (const SetSong& song : songs) {
        titles.append(set_song_title(song.path, song.text, song.place));
    }
    const QStringList names = set_output_names(titles, numbered);
    QList<PlannedFile> plan;
    for (qsizetype i = 0; i < songs.size(); ++i) {
        PlannedFile file;
        file.song = &songs[i];
        file.name = names[i];
        // FAT and exFAT fold case: "a_YAMAHA.txt" and "A_YAMAHA.txt" are one file on the stick.
        for (const PlannedFile& earlier : plan) {
            if (set_name_key(earlier.name) == set_name_key(file.name)) {
                file.refusal = TextKey::same_name;
            }
        }
        lay_out(window, file, encoding);
        plan.append(file);
    }
    return plan;
}

void aim_at(QList<PlannedFile>& plan, const QList<SetSong>& songs, const QString& folder) {
    for (PlannedFile& file : plan) {
        file.target = QDir(folder).filePath(file.name);
        for (const SetSong& song : songs) {
            if (same_file(file.target, song.path)) {
                file.refusal = TextKey::is_source;
            }
        }
    }
}

QStringList taken_names(const QList<PlannedFile>& plan) {
    QStringList names;
    for (const PlannedFile& file : plan) {
        const QFileInfo info(file.target);
        if (!file.refusal && file.reason.isEmpty() && (info.exists() || info.isSymLink())) {
            names.append(file.name);
        }
    }
    return names;
}

// The songs concerned, as the list names them, with a count where there is one.
QString song_lines(const QList<PlannedFile>& plan, bool PlannedFile::*concerned) {
    QStringList lines;
    for (const PlannedFile& file : plan) {
        if (file.*concerned) {
            lines.append(QStringLiteral("  ") + file.name);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString loss_lines(const QList<PlannedFile>& plan) {
    QStringList lines;
    for (const PlannedFile& file : plan) {
        if (file.replaced > 0) {
            lines.append(QStringLiteral("  %1 (%2)").arg(file.name).arg(file.replaced));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Only what a numbered save of this set wrote, and only regular files: nothing else goes.
QStringList leftovers_in(const QString& folder, const QList<SetSong>& songs,
                         const QList<PlannedFile>& plan) {
    QStringList sources;
    QStringList names;
    for (const SetSong& song : songs) {
        sources.append(set_song_title(song.path, song.text));
    }
    for (const PlannedFile& file : plan) {
        names.append(file.name);
    }
    QStringList leftovers;
    const QStringList present = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : earlier_numbered_outputs(present, sources, names)) {
        const QFileInfo info(QDir(folder).filePath(name));
        if (info.isFile() && !info.isSymLink()) {
            leftovers.append(name);
        }
    }
    return leftovers;
}

} // namespace

void LirovanApp::save_all() {
    const QList<SetSong> songs = set_list_panel->songs();
    if (songs.isEmpty()) {
        _show_information(tr(TextKey::open_first));
        return;
    }
    const bool numbered = set_list_panel->numbered();
    QString encoding = encoding_var();
    QList<PlannedFile> plan = plan_files(*this, songs, encoding, numbered);

    // As Save asks before its dialog: once, naming every song that would lose characters.
    // Saved as UTF-8 after all, the format list stays the keyboard's for the next save.
    if (!loss_lines(plan).isEmpty()) {
        LossQuestion question;
        question.title = tr(TextKey::title);
        question.text = tr(TextKey::set_loss_question).arg(loss_lines(plan));
        question.utf8_caption = tr(TextKey::loss_utf8);
        question.replace_caption = tr(TextKey::loss_replace);
        const LossChoice choice = dialogs_.ask_loss(this, question);
        if (choice == LossChoice::cancel) {
            return;
        }
        if (choice == LossChoice::save_utf8) {
            encoding = QStringLiteral("utf-8");
            for (PlannedFile& file : plan) {
                file.replaced = 0;
            }
        }
    }

    FileRequest request;
    request.title = tr(TextKey::choose_folder);
    request.directory =
        _start_folder(settings.save_all_folder, QFileInfo(songs.constFirst().path).path());
    const std::optional<QString> folder = dialogs_.folder_name(this, request);
    if (!folder) {
        return;
    }
    _remember_folder(&Settings::save_all_folder, *folder);
    aim_at(plan, songs, *folder);

    // One question for all: replacing some and asking again for others helps nobody.
    const QStringList taken = taken_names(plan);
    if (!taken.isEmpty() &&
        !dialogs_.question(this, tr(TextKey::title),
                           tr(TextKey::already_there) + QLatin1Char('\n') +
                               taken.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                               tr(TextKey::replace_them))) {
        return;
    }
    const QStringList leftovers = numbered ? leftovers_in(*folder, songs, plan) : QStringList{};
    if (!leftovers.isEmpty() &&
        !dialogs_.question(this, tr(TextKey::title),
                           tr(TextKey::stale_numbered) + QLatin1Char('\n') +
                               leftovers.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                               tr(TextKey::remove_stale))) {
        return;
    }

    // Every song to its partial file first, then all synced and put in place together: a
    // stick pulled at any moment holds each song old or new, whole.
    QList<std::optional<QString>> failures(plan.size());
    platform::ReplaceBatch batch;
    QList<qsizetype> batched;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const PlannedFile& file = plan[i];
        if (file.refusal || !file.reason.isEmpty()) {
            failures[i] = file.refusal ? tr(*file.refusal) : file.reason;
            continue;
        }
        try {
            batch.add(file.target, encode_output(file.lines, encoding), {},
                      platform::permissions_of(file.song->path));
            batched.append(i);
        } catch (const std::exception& failure) {
            failures[i] = reason_without_path(language, failure, file.target);
        } catch (...) {
            failures[i] = QString();
        }
    }
    batch.commit([&](std::size_t index, const platform::ReplaceBatch::Outcome& outcome) {
        const qsizetype i = batched[qsizetype(index)];
        if (outcome.identity) {
            return;
        }
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const std::exception& failure) {
            failures[i] = reason_without_path(language, failure, plan[i].target);
        } catch (...) {
            failures[i] = QString();
        }
    });
    QStringList written;
    QStringList failed;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const PlannedFile& file = plan[i];
        if (failures[i]) {
            failed.append(failures[i]->isEmpty() ? file.name
                                                 : file.name + QStringLiteral(": ") + *failures[i]);
            continue;
        }
        // Nothing lost without a word: the box says where "?" stands for a character.
        written.append(file.replaced == 0
                           ? file.name
                           : file.name + QStringLiteral(" (") +
                                 tr(TextKey::replaced_characters).arg(file.replaced) +
                                 QLatin1Char(')'));
    }
    // The earlier numbers go only once every song of the set has its new file: a song that
    // failed keeps at least its old one.
    QStringList removed;
    if (failed.isEmpty()) {
        for (const QString& name : leftovers) {
            if (QFile::remove(QDir(*folder).filePath(name))) {
                removed.append(name);
            } else {
                failed.append(name + QStringLiteral(": ") + tr(TextKey::remove_song));
            }
        }
    }

    QStringList summary;
    if (!written.isEmpty()) {
        summary << tr(TextKey::saved_all) << native(*folder) << written;
    }
    if (!removed.isEmpty()) {
        summary << QString() << tr(TextKey::removed_stale) << removed;
    }
    const QString long_songs = song_lines(plan, &PlannedFile::long_lines);
    if (!long_songs.isEmpty()) {
        summary << QString() << tr(TextKey::long_lines_in).arg(chars_var()) << long_songs;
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
