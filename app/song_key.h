#pragma once

#include "chords/chords.h"
#include "read/chordpro.h"
#include "read/set_list.h"
#include "texts.h"

#include <QString>

namespace lirovan {

// The chords one song is played with: each song of a set keeps its own, so that a capo song
// can sound while the next one stays as written.
struct SongKey {
    int transpose = 0;     // semitones on top of the sounding chords, when sounding
    bool sounding = false; // the capo's fret added, as the sounding button asks
    ChordNames chord_names = ChordNames::letters;

    friend bool operator==(const SongKey&, const SongKey&) = default;
};

// What the set list shows beside a song's name: "+2", "-3", "capo 2 → sounding"; empty when
// the chords stay as written.
QString key_change_label(const SongKey& key, int capo, Language language);

// As a set file's choices: nothing where the song keeps its chords as written.
SongChoices choices_of(const SongKey& key);

// A set file's choices; the chord names the file leaves open are the window's own.
SongKey key_of(const SongChoices& choices, ChordNames window_names);

// The name a song has in the set list: a ChordPro song's {title}, else its file name, with
// its number when the file holds several songs ("Medley.cho (2)").
QString song_title(const QString& path, const SongText& song, int place, int file_songs);

} // namespace lirovan
