#include "chords/transpose.h"

#include "chords/keys.h"

namespace lirovan {

namespace {

QList<ChordName> song_chords(const QStringList& lines, ChordNames names,
                             const ChordLineTest& is_chord_line) {
    QList<ChordName> chords;
    for (const QString& line : lines) {
        if (is_chord_line(line)) {
            chords.append(chords_of_line(line, names));
        }
    }
    return chords;
}

} // namespace

std::optional<Key> song_key(const QStringList& lines, const SongTransposition& transposition,
                            const ChordLineTest& is_chord_line) {
    if (transposition.key) {
        return transposition.key;
    }
    return estimate_key(song_chords(lines, transposition.chord_names, is_chord_line));
}

ChordWriting resolved_writing(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line) {
    if (transposition.spelling != Spelling::automatic) {
        return ChordWriting{transposition.spelling, {}};
    }
    const std::optional<Key> key = song_key(lines, transposition, is_chord_line);
    if (!key) {
        return ChordWriting{Spelling::sharps, {}};
    }
    const Key target{key->pitch + transposition.semitones, key->minor};
    return ChordWriting{Spelling::automatic, Key{((target.pitch % 12) + 12) % 12, target.minor}};
}

TransposedSong transpose_song(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line,
                              const ChordLineTest& looks_like_chords) {
    TransposedSong song;
    song.lines = lines;
    const int semitones = reduced_semitones(transposition.semitones);
    if (semitones == 0 && transposition.spelling == Spelling::automatic) {
        return song;
    }
    const ChordWriting writing = resolved_writing(lines, transposition, is_chord_line);
    for (qsizetype i = 0; i < song.lines.size(); ++i) {
        QString& line = song.lines[i];
        if (is_chord_line(line)) {
            TransposedLine moved =
                move_chord_line(line, semitones, writing, transposition.chord_names);
            line = std::move(moved.text);
            song.moved_chords += moved.moved_chords;
        } else if (looks_like_chords && looks_like_chords(line)) {
            song.unmoved_lines.append(i);
        }
    }
    return song;
}

} // namespace lirovan
