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
    const std::optional<Key> key = transposition.key ? transposition.key : estimate_key(chords);
    ChordWriting writing{transposition.spelling, {}, false, transposition.written};
    if (key) {
        writing.key = Key{(((key->pitch + transposition.semitones) % 12) + 12) % 12, key->minor};
    } else if (writing.spelling == Spelling::automatic) {
        writing.spelling = Spelling::sharps;
    }
    return writing;
}

} // namespace

bool has_key_header(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.trimmed().startsWith(QStringLiteral("[key"), Qt::CaseInsensitive);
    });
}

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
    if (semitones == 0 && transposition.spelling == Spelling::automatic &&
        transposition.written == WrittenChords::as_read) {
        return song;
    }
    const QList<ChordName> chords = song_chords(lines, transposition.chord_names, is_chord_line);
    ChordWriting writing = writing_for(chords, transposition);
    writing.german_words = writes_german_words(chords);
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
    if (writing.written == WrittenChords::nashville && !chords.isEmpty() &&
        !has_key_header(lines)) {
        song.lines.prepend(key_header(writing.key));
        song.key_header_added = true;
        for (qsizetype& index : song.unmoved_lines) {
            ++index;
        }
    }
    return song;
}

QString key_header(const Key& key) {
    const NoteName tonic = spell_in_key(key.pitch, key, NoteName{});
    return u"[Key "_qs + tonic.name + tonic.accidental + (key.minor ? u"m]"_qs : u"]"_qs);
}

} // namespace lirovan
