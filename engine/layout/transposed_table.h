#pragma once

// The chord lines of a cleaned table moved in place, as the options ask: transposed (with
// the capo when the chords are to sound), respelled or written in another notation. Lines
// that look like chords but that the line rule left are marked as unmoved.

#include "clean/line_table.h"
#include "layout/options.h"

#include <QString>

namespace lirovan {

// Semitones of the move: the transposition, with the capo when the chords are to sound.
int semitones_of(const PaginationOptions& options, int capo);

// Whether the options change any chord at all.
bool moves_chords(const PaginationOptions& options, int capo);

// song is the whole text, whose key line decides the key unless the options state one.
void transpose_table(LineTable& table, const QString& song, const PaginationOptions& options,
                     int capo, qsizetype& moved_chords);

// The stated chord lines of a ChordPro song moved, each keeping its class; the stated key,
// else all the chords of the piece, decide how they are written. first_piece: the piece the
// song starts with, which takes a key header.
void transpose_stated_table(LineTable& table, const PaginationOptions& options, int capo,
                            bool first_piece, qsizetype& moved_chords);

} // namespace lirovan
