#pragma once

#include "chord_rules.h"
#include "chords.h"

#include <QStringList>
#include <optional>

namespace lirovan {

struct SongTransposition {
    int semitones = 0;
    Spelling spelling = Spelling::automatic;
    LineRules rules;
    std::optional<Key> key; // from the song's key line; else its first chord decides
};

struct TransposedSong {
    QStringList lines;
    qsizetype moved_chords = 0;
};

// The spelling a transposition writes: the forced one, or the one of the target key.
Spelling resolved_spelling(const QStringList& lines, const SongTransposition& transposition);

// Moves the chord lines of cleaned lines; lyrics, headers and titles stay as they are.
TransposedSong transpose_song(const QStringList& lines, const SongTransposition& transposition);

} // namespace lirovan
