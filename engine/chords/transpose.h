#pragma once

// A whole song's chords moved: every chord line by the same semitones, spelled for the
// target key; lyrics, headers and titles stay as they are.

#include "chords/chords.h"

#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

namespace lirovan {

struct SongTransposition {
    int semitones = 0;
    Spelling spelling = Spelling::automatic;
    ChordNames chord_names = ChordNames::letters;
    std::optional<Key> key; // from the song's key line; else its first chord decides
};

// Which lines are chord lines: the line rule of the conversion says, not the chords.
using ChordLineTest = std::function<bool(QStringView line)>;

struct TransposedSong {
    QStringList lines;
    qsizetype moved_chords = 0;
};

// The spelling a transposition writes: the forced one, or the one of the target key.
Spelling resolved_spelling(const QStringList& lines, const SongTransposition& transposition,
                           const ChordLineTest& is_chord_line);

// Moves the chord lines of cleaned lines; lyrics, headers and titles stay as they are.
TransposedSong transpose_song(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line);

} // namespace lirovan
