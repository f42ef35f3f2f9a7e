#include "chords/transpose.h"

#include "text/unicode_text.h"

namespace lirovan {

namespace {

std::optional<Key> first_chord_key(const QStringList& lines, ChordNames names,
                                   const ChordLineTest& is_chord_line) {
    for (const QString& line : lines) {
        if (!is_chord_line(line)) {
            continue;
        }
        for (const QStringView token : split_at_whitespace(line)) {
            QStringView bare = token;
            while (!bare.isEmpty() && QStringView(u"|,;:").contains(bare.front())) {
                bare = bare.sliced(1);
            }
            while (!bare.isEmpty() && QStringView(u"|,;:.*").contains(bare.back())) {
                bare.chop(1);
            }
            if (const std::optional<ChordName> chord = parse_chord(bare, names)) {
                return key_of(*chord);
            }
        }
    }
    return std::nullopt;
}

} // namespace

Spelling resolved_spelling(const QStringList& lines, const SongTransposition& transposition,
                           const ChordLineTest& is_chord_line) {
    if (transposition.spelling != Spelling::automatic) {
        return transposition.spelling;
    }
    const std::optional<Key> key =
        transposition.key ? transposition.key
                          : first_chord_key(lines, transposition.chord_names, is_chord_line);
    if (!key) {
        return Spelling::sharps;
    }
    return spelling_for_key(key->pitch + transposition.semitones, key->minor);
}

TransposedSong transpose_song(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line) {
    TransposedSong song;
    song.lines = lines;
    const int semitones = reduced_semitones(transposition.semitones);
    if (semitones == 0 && transposition.spelling == Spelling::automatic) {
        return song;
    }
    const Spelling spelling = resolved_spelling(lines, transposition, is_chord_line);
    for (QString& line : song.lines) {
        if (is_chord_line(line)) {
            TransposedLine moved =
                transpose_chord_line(line, semitones, spelling, transposition.chord_names);
            line = std::move(moved.text);
            song.moved_chords += moved.moved_chords;
        }
    }
    return song;
}

} // namespace lirovan
