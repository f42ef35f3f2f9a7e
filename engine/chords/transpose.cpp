/*
 * Moves whole songs to another key in two passes over their lines. The first tallies the chords of
 * the lines the caller's test accepts, and from that tally, unless a key is stated, the song's key
 * is estimated. The target key and the way of writing are then settled once, so the second pass
 * spells all the chord lines alike.
 */
#include "chords/transpose.h"

#include "chords/keys.h"

#include <algorithm>

namespace lirovan {

namespace {

ChordTally song_chords(const QStringList& lines, ChordNames names,
                       const ChordLineTest& is_chord_line) {
    ChordTally chords;
    for (const QString& line : lines) {
        if (is_chord_line(line)) {
            tally_line(chords, line, names);
        }
    }
    return chords;
}

} // namespace

// The key before any move: the semitones of the transposition are not added here.
std::optional<Key> song_key(const QStringList& lines, const SongTransposition& transposition,
                            const ChordLineTest& is_chord_line) {
    if (transposition.key) {
        return transposition.key;
    }
    return estimate_key(song_chords(lines, transposition.chord_names, is_chord_line));
}

bool is_key_header(QStringView line) {
    return line.trimmed().startsWith(u"[key", Qt::CaseInsensitive);
}

bool has_key_header(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString& line) { return is_key_header(line); });
}

void tally_line(ChordTally& chords, QStringView line, ChordNames names) {
    for (const ChordName& chord : chords_of_line(line, names)) {
        chords.add(chord);
    }
}

ChordWriting resolved_writing(const ChordTally& chords, const SongTransposition& transposition) {
    const std::optional<Key> key = transposition.key ? transposition.key : estimate_key(chords);
    ChordWriting writing{transposition.spelling, {}, chords.german_words, transposition.written};
    if (key) {
        // The remainder keeps the sign of a negative sum, hence the second step: D (2) moved by -5
        // gives -3, then 9, which is A.
        writing.key = Key{(((key->pitch + transposition.semitones) % 12) + 12) % 12, key->minor};
    } else if (writing.spelling == Spelling::automatic) {
        writing.spelling = Spelling::sharps;
    }
    return writing;
}

ChordWriting resolved_writing(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line) {
    return resolved_writing(song_chords(lines, transposition.chord_names, is_chord_line),
                            transposition);
}

TransposedSong transpose_song(const QStringList& lines, const SongTransposition& transposition,
                              const ChordLineTest& is_chord_line,
                              const ChordLineTest& looks_like_chords) {
    TransposedSong song;
    song.lines = lines;
    const int semitones = reduced_semitones(transposition.semitones);
    // Nothing to change, so the song keeps its own spelling and no unmoved lines are reported.
    // Explicit sharps or flats, or another notation, still rewrite the chords at zero semitones.
    if (semitones == 0 && transposition.spelling == Spelling::automatic &&
        transposition.written == WrittenChords::as_read) {
        return song;
    }
    const ChordTally chords = song_chords(lines, transposition.chord_names, is_chord_line);
    const ChordWriting writing = resolved_writing(chords, transposition);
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
    // Degrees can't be read without their key, so it is stated on top unless the song already has
    // such a header.
    if (writing.written == WrittenChords::nashville && !chords.empty() && !has_key_header(lines)) {
        song.lines.prepend(key_header(writing.key));
        song.key_header_added = true;
        // The new first line shifts the others down, so a reported index 3 becomes 4.
        for (qsizetype& index : song.unmoved_lines) {
            ++index;
        }
    }
    return song;
}

// The default note makes the tonic a plain letter name whatever the song's notation: pitch 10
// major gives "[Key Bb]", pitch 9 minor "[Key Am]". is_key_header must keep recognising this form.
QString key_header(const Key& key) {
    const NoteName tonic = spell_in_key(key.pitch, key, NoteName{});
    return u"[Key "_qs + tonic.name + tonic.accidental + (key.minor ? u"m]"_qs : u"]"_qs);
}

} // namespace lirovan
