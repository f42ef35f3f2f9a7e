#include "chords/transpose.h"

#include "chords/keys.h"

#include <algorithm>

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

namespace {

// A song that writes one German name with its sign as a word (Fis, Es) gets them all so.
bool writes_german_words(const QList<ChordName>& chords) {
    return std::any_of(chords.begin(), chords.end(), [](const ChordName& chord) {
        return chord.root.in_german_words() || (chord.bass && chord.bass->in_german_words());
    });
}

ChordWriting writing_for(const QList<ChordName>& chords, const SongTransposition& transposition) {
    if (transposition.spelling != Spelling::automatic) {
        return ChordWriting{transposition.spelling, {}, false};
    }
    const std::optional<Key> key = transposition.key ? transposition.key : estimate_key(chords);
    if (!key) {
        return ChordWriting{Spelling::sharps, {}, false};
    }
    const int target = (((key->pitch + transposition.semitones) % 12) + 12) % 12;
    return ChordWriting{Spelling::automatic, Key{target, key->minor}, false};
}

} // namespace

ChordWriting resolved_writing(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line) {
    const QList<ChordName> chords = song_chords(lines, transposition.chord_names, is_chord_line);
    ChordWriting writing = writing_for(chords, transposition);
    writing.german_words = writes_german_words(chords);
    return writing;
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
