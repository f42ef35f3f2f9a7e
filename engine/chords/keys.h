#pragma once

// The key of a song from all of its chords, and each note spelled by its degree in a key,
// so that the borrowed chords of a major key (the flat third, sixth and seventh) are flats.

#include "chords/chords.h"

#include <QList>
#include <array>
#include <optional>

namespace lirovan {

// The key the chords fit best: each chord counts for the keys it belongs to, most for its
// tonic, and the chords that open and close the song count for their own key once more.
// Nothing when there are no chords.
std::optional<Key> estimate_key(const QList<ChordName>& chords);

// What the estimate needs of a song's chords, taken one at a time: a song of millions of
// chords is judged without holding them all.
struct ChordTally {
    std::array<std::array<qsizetype, 2>, 12> counts{}; // by root pitch, then minor
    std::optional<Key> first;
    std::optional<Key> last;
    bool german_words = false; // a chord writes its sign as a German word (Fis, Es)

    void add(const ChordName& chord);
    bool empty() const { return !first; }
};

std::optional<Key> estimate_key(const ChordTally& chords);

// The letter name of a pitch as the degree it is in the key ("Bb" for 10 in C major, "F#"
// for 6 in G), in the notation and letter case of like. A key's tonic is written with the
// fewer accidentals (Db, not C#), F# rather than Gb.
NoteName spell_in_key(int pitch, const Key& key, const NoteName& like);

// A slash bass that is a tone of its chord (third, fifth, seventh ...) spelled from the
// chord's root ("E7/G#", not "E7/Ab", in G); any other bass by its degree in the key.
NoteName spell_bass_in_key(int bass_pitch, int root_pitch, const Key& key, const NoteName& like);

// Sharps or flats in the signature of the key, as spell_in_key writes it.
Spelling signature_of(const Key& key);

} // namespace lirovan
