#pragma once

// Chord names as songs write them, in four notations: reading a name, spelling a note,
// moving a chord or a chord line by semitones, and the capo and key a song states.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace lirovan {

// How chord names are written in a song: today's letter rule, letters with the forms that rule
// rejects, German letters (H for B, B for B flat), or Latin syllables (Do Re Mi ...).
enum class ChordNames { letters, letters_extended, german, latin };

// Which accidental transposed chords are written with; automatic follows the target key.
enum class Spelling { automatic, sharps, flats };

std::optional<ChordNames> chord_names_from(QStringView name); // "letters", "latin", ...
QString chord_names_name(ChordNames names);

// How moved chords are written: as the song writes them, or in another notation; nashville
// writes each chord as its degree in the song's key (1 4 5 6m, 4/5, b7).
enum class WrittenChords { as_read, letters, latin, german, nashville };

std::optional<WrittenChords> written_chords_from(QStringView name); // "letters", "nashville"
QString written_chords_name(WrittenChords written);
std::optional<Spelling> spelling_from(QStringView name); // "auto", "sharps", "flats"
QString spelling_name(Spelling spelling);

// How one note of a chord name is written, and which pitch it is (0 = C ... 11 = B).
struct NoteName {
    enum class Kind { letter, german, latin };
    QString name; // "C", "H", "Sol", "SOL"
    // "", "#", "b", "bb", "##" as written ("B" where the letter rule allows it); in German
    // names also "is", "es" or "s" (Fis, Des, Es).
    QString accidental;
    int pitch = 0;
    Kind kind = Kind::letter;

    bool operator==(const NoteName&) const = default;
    bool in_german_words() const; // Fis, Es: the sign written as the German names say it
};

struct Key {
    int pitch = 0;
    bool minor = false;
};

// A chord name: root, everything up to the bass exactly as written, the slash bass, and a
// remark written after the bass.
struct ChordName {
    NoteName root;
    QString rest; // quality, extension, alterations, remark: "m7b5", "7sus4", "(add9)"
    std::optional<NoteName> bass;
    QString after_bass;

    bool operator==(const ChordName&) const = default;
    QString text() const;
    bool is_minor() const;
};

// The whole token must be one chord name in the given notation; nothing else is taken.
// With letters this accepts exactly what the chord-line rule has always accepted.
std::optional<ChordName> parse_chord(QStringView token, ChordNames names = ChordNames::letters);

// Any chord name a chord line may hold in the notation: its own forms first, then the
// extended letter forms (7sus4, 6/9, C+, °, ø, maj/Δ ...) that every notation also reads.
// This is what a moved chord line moves, whichever rule judged the line.
std::optional<ChordName> read_chord(QStringView token, ChordNames names = ChordNames::letters);

// How the given pitch is written in the notation and letter case of `like`; spelling is
// sharps or flats (automatic counts as sharps here).
NoteName spell_note(int pitch, Spelling spelling, const NoteName& like);

// Root and bass moved by semitones; the rest stays exactly as written.
ChordName transpose_chord(const ChordName& chord, int semitones, Spelling spelling);

// Chords played one after the other, joined by dashes ("D-Dsus"), each moved as
// transpose_chord moves it; nothing when a part is no chord.
std::optional<QString> transpose_chord_run(QStringView run, int semitones, Spelling spelling,
                                           ChordNames names = ChordNames::letters);

// Sharps or flats for a key: flats for F, Bb, Eb, Ab, Db and their relative minors; the key
// of six signs is F# (D# minor), not Gb.
Spelling spelling_for_key(int key_pitch, bool minor);

// The key a chord names when taken as the key of a song.
Key key_of(const ChordName& chord);

// How moved chords are written: with sharps or flats throughout, or (automatic) each note by
// its degree in the key the chords are moved to.
struct ChordWriting {
    Spelling spelling = Spelling::sharps;
    Key key; // the target key; read when spelling is automatic and for nashville
    // German names with their signs as words (Fis, Es), for a song that writes them so.
    bool german_words = false;
    WrittenChords written = WrittenChords::as_read;
};

// A note in another notation, the same letter and sign: F# as Fis in German, Fa# in Latin.
NoteName written_as(const NoteName& note, WrittenChords written);

// The degree of a pitch in the key as a Nashville number: 1 ... 7, b2 b3 #4 b6 b7.
QString nashville_degree(int pitch, const Key& key);

ChordName move_chord(const ChordName& chord, int semitones, const ChordWriting& writing);

struct TransposedLine {
    QString text;
    qsizetype moved_chords = 0; // tokens that could not keep their column
};

// Moves every chord token of a chord line; other tokens (fillers, bars, remarks) stay as they
// are. Each token keeps its column while one space remains before it, else it moves right by
// the least needed. spelling must be sharps or flats.
TransposedLine transpose_chord_line(QStringView line, int semitones, Spelling spelling,
                                    ChordNames names = ChordNames::letters);

// The same, each chord read with read_chord and written as writing says.
TransposedLine move_chord_line(QStringView line, int semitones, const ChordWriting& writing,
                               ChordNames names = ChordNames::letters);

// Every chord of a chord line that read_chord reads, in order, with edge marks and trailing
// decoration ("|Am", "G*") set aside.
QList<ChordName> chords_of_line(QStringView line, ChordNames names = ChordNames::letters);

// The capo fret a song's text states ("Capo: 2", "Capo 2nd fret", "Kapodaster: 2",
// "Cejilla en el 3er traste", ...), read from the raw text since cleaning drops such lines;
// 0 when none is stated.
int read_capo(QStringView text);

// Whether the line is one that states a capo fret, 1 to 11 ("Capo 2", "[Kapodaster im 3. Bund]").
bool states_capo(QStringView line);

// The key a "Key: G" line (or its counterpart in the interface languages) states.
std::optional<Key> read_key(QStringView text, ChordNames names = ChordNames::letters);

// A transposition reduced to -11 ... +11, the range the controls offer.
int reduced_semitones(int semitones);

} // namespace lirovan
