#pragma once

// A whole song's chords moved: every chord line by the same semitones, spelled for the
// target key; lyrics, headers and titles stay as they are.

#include "chords/chords.h"
#include "chords/keys.h"

#include <QList>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

namespace lirovan {

struct SongTransposition {
    int semitones = 0;
    Spelling spelling = Spelling::automatic;
    ChordNames chord_names = ChordNames::letters;
    std::optional<Key> key; // from the song's key line; else all its chords decide
    WrittenChords written = WrittenChords::as_read;
};

// Which lines are chord lines: the line rule of the conversion says, not the chords.
using ChordLineTest = std::function<bool(QStringView line)>;

struct TransposedSong {
    QStringList lines;
    qsizetype moved_chords = 0;
    // Lines that look like chords to looks_like_chords but that the line rule does not take,
    // so that they stayed in the old key; indices into lines.
    QList<qsizetype> unmoved_lines;
    // Nashville numbers need their key: a "[Key G]" header went before the first line.
    bool key_header_added = false;
};

// The header that names the key of a song written in Nashville numbers: "[Key G]".
QString key_header(const Key& key);

// Whether the line is a header that names the song's key ("[Key: G]").
bool is_key_header(QStringView line);

// Whether the song names its key in a header line of its own already ("[Key: G]").
bool has_key_header(const QStringList& lines);

// The key of the song: the stated one, else the one all chords of its chord lines fit best.
std::optional<Key> song_key(const QStringList& lines, const SongTransposition& transposition,
                            const ChordLineTest& is_chord_line);

// The chords of one chord line added to a song's tally.
void tally_line(ChordTally& chords, QStringView line, ChordNames names);

// How the transposition writes the chords tallied: the forced spelling, or each note by its
// degree in the target key (sharps when the song has no chord at all).
ChordWriting resolved_writing(const ChordTally& chords, const SongTransposition& transposition);

// How the transposition writes its chords: the forced spelling, or each note by its degree in
// the target key (sharps when the song has no chord at all).
ChordWriting resolved_writing(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line);

// Moves the chord lines of cleaned lines; lyrics, headers and titles stay as they are.
TransposedSong transpose_song(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line,
                              const ChordLineTest& looks_like_chords = {});

} // namespace lirovan
