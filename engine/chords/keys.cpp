#include "chords/keys.h"

#include <array>

namespace lirovan {

namespace {

constexpr std::array<int, 7> NATURAL_PITCHES = {0, 2, 4, 5, 7, 9, 11}; // C D E F G A B
constexpr std::array<char16_t, 7> LETTERS = {u'C', u'D', u'E', u'F', u'G', u'A', u'B'};
// The letter step of each semitone above the tonic: the scale's own degrees, the flat second,
// third, sixth and seventh and the sharp fourth; in minor the raised third, sixth and seventh
// fall on the same steps.
constexpr std::array<int, 12> STEP_OF_DEGREE = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};

// Of the chords a key holds, how much each says for it: its tonic most, the other
// scale chords, then the chords a major key borrows from its minor.
constexpr double TONIC_WEIGHT = 2.0;
constexpr double SCALE_WEIGHT = 1.0;
constexpr double BORROWED_WEIGHT = 0.5;
constexpr double EDGE_WEIGHT = 1.5; // the first and the last chord, each, for their own key

int wrap_pitch(int pitch) {
    return ((pitch % 12) + 12) % 12;
}

struct ScaleChord {
    int degree;
    bool minor;
    double weight;
};

constexpr std::array<ScaleChord, 10> MAJOR_CHORDS = {{{0, false, TONIC_WEIGHT},
                                                      {5, false, SCALE_WEIGHT},
                                                      {7, false, SCALE_WEIGHT},
                                                      {2, true, SCALE_WEIGHT},
                                                      {4, true, SCALE_WEIGHT},
                                                      {9, true, SCALE_WEIGHT},
                                                      {10, false, BORROWED_WEIGHT},
                                                      {8, false, BORROWED_WEIGHT},
                                                      {3, false, BORROWED_WEIGHT},
                                                      {5, true, BORROWED_WEIGHT}}};
constexpr std::array<ScaleChord, 8> MINOR_CHORDS = {{{0, true, TONIC_WEIGHT},
                                                     {5, true, SCALE_WEIGHT},
                                                     {7, true, SCALE_WEIGHT},
                                                     {7, false, SCALE_WEIGHT},
                                                     {3, false, SCALE_WEIGHT},
                                                     {8, false, SCALE_WEIGHT},
                                                     {10, false, SCALE_WEIGHT},
                                                     {5, false, BORROWED_WEIGHT}}};

template <std::size_t N>
double weight_in(const std::array<ScaleChord, N>& scale, int degree, bool minor) {
    double weight = 0;
    for (const ScaleChord& chord : scale) {
        if (chord.degree == degree && chord.minor == minor) {
            weight += chord.weight;
        }
    }
    return weight;
}

double fit(const ChordTally& chords, const Key& key) {
    // Every weight is a multiple of a half, so the sum is exact in any order.
    double score = 0;
    for (int pitch = 0; pitch < 12; ++pitch) {
        const int degree = wrap_pitch(pitch - key.pitch);
        for (const bool minor : {false, true}) {
            const double weight = key.minor ? weight_in(MINOR_CHORDS, degree, minor)
                                            : weight_in(MAJOR_CHORDS, degree, minor);
            score += weight * double(chords.counts[std::size_t(pitch)][minor ? 1 : 0]);
        }
    }
    for (const std::optional<Key>& edge : {chords.first, chords.last}) {
        if (edge->pitch == key.pitch && edge->minor == key.minor) {
            score += EDGE_WEIGHT;
        }
    }
    return score;
}

// How many sharps the major key of this tonic has, 0 to 11; past 6 it is written in flats.
int sharps_of_major(int pitch) {
    return (wrap_pitch(pitch) * 7) % 12;
}

int relative_major(const Key& key) {
    return key.minor ? wrap_pitch(key.pitch + 3) : wrap_pitch(key.pitch);
}

// The tonic's letter step: from the relative major's plain spelling.
int tonic_step(const Key& key) {
    static constexpr std::array<int, 12> SHARP_STEPS = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    static constexpr std::array<int, 12> FLAT_STEPS = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    const int major = relative_major(key);
    const int step = signature_of(key) == Spelling::sharps ? SHARP_STEPS[major] : FLAT_STEPS[major];
    return key.minor ? (step + 5) % 7 : step;
}

} // namespace

void ChordTally::add(const ChordName& chord) {
    const Key key = key_of(chord);
    ++counts[std::size_t(wrap_pitch(key.pitch))][key.minor ? 1 : 0];
    first = first ? first : key;
    last = key;
    german_words = german_words || chord.root.in_german_words() ||
                   (chord.bass && chord.bass->in_german_words());
}

std::optional<Key> estimate_key(const QList<ChordName>& chords) {
    ChordTally tally;
    for (const ChordName& chord : chords) {
        tally.add(chord);
    }
    return estimate_key(tally);
}

std::optional<Key> estimate_key(const ChordTally& chords) {
    if (chords.empty()) {
        return std::nullopt;
    }
    // The first chord's own key wins a tie, then major over minor.
    Key best = *chords.first;
    double best_fit = fit(chords, best);
    for (const bool minor : {false, true}) {
        for (int pitch = 0; pitch < 12; ++pitch) {
            const Key key{pitch, minor};
            const double score = fit(chords, key);
            if (score > best_fit) {
                best = key;
                best_fit = score;
            }
        }
    }
    return best;
}

Spelling signature_of(const Key& key) {
    return sharps_of_major(relative_major(key)) <= 6 ? Spelling::sharps : Spelling::flats;
}

namespace {

// The note on the letter step, or nothing when that takes a double sign or E#, B#, Fb, Cb,
// which a keyboard player reads as F, C, E and B.
std::optional<NoteName> spelled_on_step(int pitch, int step, const NoteName& like) {
    int accidental = wrap_pitch(pitch - NATURAL_PITCHES[step]);
    if (accidental > 6) {
        accidental -= 12;
    }
    const char16_t letter = LETTERS[step];
    const bool plain = accidental == 0 || (accidental == 1 && letter != u'E' && letter != u'B') ||
                       (accidental == -1 && letter != u'F' && letter != u'C');
    if (!plain) {
        return std::nullopt;
    }
    return spell_note(pitch, accidental > 0 ? Spelling::sharps : Spelling::flats, like);
}

int step_in_key(int pitch, const Key& key) {
    return (tonic_step(key) + STEP_OF_DEGREE[wrap_pitch(pitch - key.pitch)]) % 7;
}

// The letter step a note is written on, from its letter spelling.
int step_of_letter(QChar letter) {
    for (int step = 0; step < 7; ++step) {
        if (LETTERS[step] == letter.unicode()) {
            return step;
        }
    }
    return 0;
}

} // namespace

NoteName spell_in_key(int pitch, const Key& key, const NoteName& like) {
    pitch = wrap_pitch(pitch);
    if (const std::optional<NoteName> note =
            spelled_on_step(pitch, step_in_key(pitch, key), like)) {
        return *note;
    }
    return spell_note(pitch, signature_of(key), like);
}

NoteName spell_bass_in_key(int bass_pitch, int root_pitch, const Key& key, const NoteName& like) {
    // Letter steps above the root of the chord tones: thirds, fifth, sixth, sevenths, ninth,
    // fourth; -1 for the intervals a bass rarely is as a chord tone.
    static constexpr std::array<int, 12> STEP_OF_INTERVAL = {0, -1, 1, 2, 2, 3, -1, 4, -1, 5, 6, 6};
    const int interval = wrap_pitch(bass_pitch - root_pitch);
    if (STEP_OF_INTERVAL[interval] >= 0) {
        const NoteName root = spell_in_key(root_pitch, key, NoteName{});
        const int step = (step_of_letter(root.name[0]) + STEP_OF_INTERVAL[interval]) % 7;
        if (const std::optional<NoteName> note =
                spelled_on_step(wrap_pitch(bass_pitch), step, like)) {
            return *note;
        }
    }
    return spell_in_key(bass_pitch, key, like);
}

} // namespace lirovan
