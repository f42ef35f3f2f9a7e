/*
 * Turns one song's chord settings into what the set list shows and what a set file keeps, and back
 * again. choices_of() leaves default values out and key_of() fills such gaps in. The functions
 * share no state, so they can be called in any order.
 */
#include "song_key.h"

#include "read/chordpro.h"

#include <QFileInfo>

namespace lirovan {

namespace {

// Zero would come out as a minus sign and 0, so the caller tests for it first.
QString signed_semitones(int semitones) {
    // A real minus sign, as the spin box's arrows suggest; a hyphen reads as a dash.
    return semitones > 0 ? QStringLiteral("+%1").arg(semitones)
                         : QStringLiteral("\u2212%1").arg(-semitones);
}

} // namespace

QString key_change_label(const SongKey& key, int capo, Language language) {
    QString label;
    if (key.sounding && capo > 0) {
        label = text(language, TextKey::key_sounding).arg(capo);
    }
    if (key.transpose != 0) {
        label +=
            (label.isEmpty() ? QString() : QStringLiteral(" ")) + signed_semitones(key.transpose);
    }
    return label;
}

SongChoices choices_of(const SongKey& key) {
    SongChoices choices;
    if (key.transpose != 0) {
        choices.transpose = key.transpose;
    }
    choices.sounding = key.sounding;
    if (key.chord_names != ChordNames::letters) {
        choices.chord_names = key.chord_names;
    }
    return choices;
}

SongKey key_of(const SongChoices& choices, ChordNames window_names) {
    return {choices.transpose.value_or(0), choices.sounding,
            choices.chord_names.value_or(window_names)};
}

// place counts from 0: place 1 in a file of three songs gives "(2)".
QString song_title(const QString& path, const SongText& song, int place, int file_songs) {
    const QString& title = song.chordpro.title;
    if (song.format == SourceFormat::chordpro && !title.isEmpty()) {
        return title;
    }
    const QString name = QFileInfo(path).fileName();
    return file_songs > 1 ? QStringLiteral("%1 (%2)").arg(name).arg(place + 1) : name;
}

} // namespace lirovan
