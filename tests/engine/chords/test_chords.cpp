/*
 * Checks how chords are read, spelled and transposed, and how a capo or a key is found in a song's
 * text. Rows come from the code and from names.txt, lines.txt and capo.txt in the chords folder
 * below LIROVAN_TEST_DATA; small helpers turn their cells into notations and spellings. A slot
 * ending in _data fills the table, and Qt Test then runs the slot of the same name once for each
 * row. Pitches count semitones up from C, 0 to 11. A data file that yields no rows makes its test
 * fail instead of passing unnoticed.
 */
#include "chords/chords.h"
#include "clean/classify.h"
#include "line_cases.h"
#include "text/unicode_text.h"

#include <QFile>
#include <QTest>

using namespace lirovan;
using lirovan::test::line_cases_of;
using lirovan::test::LineCase;

// Lets both types serve as columns of a test table. The macro has to stand outside every
// namespace, hence the full names.
Q_DECLARE_METATYPE(lirovan::ChordNames)
Q_DECLARE_METATYPE(lirovan::Spelling)

namespace {

// With the variable unset the path starts at /chords/, the file is not found there, and the tests
// that need it fail.
QString data_path(const QString& name) {
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/chords/"_qs + name;
}

// A file that can't be opened gives an empty list, which the callers turn into a failure.
// Splitting keeps empty lines and any carriage return, so callers that read cells trim them.
QStringList data_lines(const QString& name) {
    QFile file(data_path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// A lone dash in a cell means that the chord lacks this part. Other text passes unchanged.
QString part(const QString& text) {
    return text == u"-"_qs ? QString() : text;
}

// An unknown notation is a mistake in the data, not a failed case, so it ends the whole run and
// names the word.
ChordNames notation(const QString& name) {
    const std::optional<ChordNames> names = chord_names_from(name);
    if (!names) {
        qFatal("unknown notation in a data file: %s", qPrintable(name));
    }
    return *names;
}

// Automatic is refused although spelling_from knows it: the rows compare exact text, which needs
// one fixed choice between sharps and flats.
Spelling spelling(const QString& name) {
    const std::optional<Spelling> found = spelling_from(name);
    if (!found || *found == Spelling::automatic) {
        qFatal("a data row needs sharps or flats: %s", qPrintable(name));
    }
    return *found;
}

// Gives the note as written, so E# and F differ here although they share pitch 5.
QString root_text(const NoteName& note) {
    return note.name + note.accidental;
}

QList<LineCase> line_cases() {
    return line_cases_of(data_lines(u"lines.txt"_qs));
}

} // namespace

// The class holds no data, so the tests don't depend on each other and each can be run alone.
class TestChords : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void back_and_forth_gives_the_same_pitches_data();
    void back_and_forth_gives_the_same_pitches();
    void letters_read_what_the_chord_rule_accepts_data();
    void letters_read_what_the_chord_rule_accepts();
    void lines_data();
    void lines();
    void line_back_and_forth_in_its_own_spelling();
    void never_writes_e_sharp_b_sharp_f_flat_c_flat();
    void spelling_for_key_data();
    void spelling_for_key();
    void capo_data();
    void capo();
    void capo_phrases_data();
    void capo_phrases();
    void key_line_data();
    void key_line();
    void option_names_data();
    void option_names();
    void reduced_semitones_stay_in_range();
};

// Cells are parted by bars: notation, token, root, rest, bass, text after the bass, semitones,
// spelling, then the chord moved up and moved down. A token that must not be read as a chord has
// just three cells, the third being the word none. Blank lines and lines that begin with # are
// left out.
void TestChords::names_data() {
    QTest::addColumn<QStringList>("row");
    qsizetype rows = 0;
    for (const QString& line : data_lines(u"names.txt"_qs)) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        QStringList row = line.split(u'|');
        for (QString& cell : row) {
            cell = cell.trimmed();
        }
        ++rows;
        // value() gives an empty string for a cell that isn't there, so a short row gets as far as
        // names(), where the cell count is checked.
        QTest::newRow(qPrintable(row.value(0) + u' ' + row.value(1))) << row;
    }
    if (rows == 0) {
        // An empty list has neither 3 nor 10 cells, so this row fails in names() and its title
        // tells why.
        QTest::newRow("names.txt not found") << QStringList();
    }
}

void TestChords::names() {
    QFETCH(QStringList, row);
    QVERIFY2(row.size() == 3 || row.size() == 10, "a row has 3 or 10 cells");
    const ChordNames names = notation(row[0]);
    const std::optional<ChordName> chord = parse_chord(row[1], names);
    if (row.size() == 3) {
        QCOMPARE(row[2], u"none"_qs);
        QVERIFY2(!chord, qPrintable(u"read as a chord: "_qs + row[1]));
        return;
    }
    QVERIFY2(chord, qPrintable(u"not read as a chord: "_qs + row[1]));
    // The parts put together again must give the token character for character; the comparisons
    // below then check where it was divided.
    QCOMPARE(chord->text(), row[1]);
    QCOMPARE(root_text(chord->root), row[2]);
    QCOMPARE(chord->rest, part(row[3]));
    QCOMPARE(chord->bass ? root_text(*chord->bass) : QString(), part(row[4]));
    QCOMPARE(chord->after_bass, part(row[5]));
    const int semitones = row[6].toInt();
    const Spelling written = spelling(row[7]);
    // One row serves both directions: with 2 semitones, cell 8 holds the chord 2 higher and cell 9
    // the chord 2 lower.
    QCOMPARE(transpose_chord(*chord, semitones, written).text(), row[8]);
    QCOMPARE(transpose_chord(*chord, -semitones, written).text(), row[9]);
    // What transposition writes is read back the same way.
    const std::optional<ChordName> up = parse_chord(row[8], names);
    QVERIFY(up);
    QCOMPARE(up->root.pitch, transpose_chord(*chord, semitones, written).root.pitch);
}

void TestChords::back_and_forth_gives_the_same_pitches_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<ChordNames>("names");
    QTest::newRow("slash bass") << u"D/F#"_qs << ChordNames::letters;
    QTest::newRow("double accidental looking") << u"BB"_qs << ChordNames::letters;
    QTest::newRow("German B") << u"B7/H"_qs << ChordNames::german;
    QTest::newRow("German Bb") << u"Bbm"_qs << ChordNames::german;
    QTest::newRow("Latin capitals") << u"SOL#m/SI"_qs << ChordNames::latin;
    QTest::newRow("Latin flat") << u"Sibmaj7/Re"_qs << ChordNames::latin;
    // E#, B#, Cb and Fb may be read in this notation, but spell_note is not to write them, so such
    // a chord comes back with its pitches and not with its text.
    QTest::newRow("source E sharp") << u"E#/B#"_qs << ChordNames::letters_extended;
    QTest::newRow("source C flat") << u"Cb6/9/Fb"_qs << ChordNames::letters_extended;
}

// Pitches are compared, not names: E#/B# has pitches 5 and 0 and can return as F/C.
void TestChords::back_and_forth_gives_the_same_pitches() {
    QFETCH(QString, token);
    QFETCH(ChordNames, names);
    const std::optional<ChordName> chord = parse_chord(token, names);
    QVERIFY(chord);
    for (const Spelling written : {Spelling::sharps, Spelling::flats}) {
        for (int semitones = -11; semitones <= 11; ++semitones) {
            const ChordName up = transpose_chord(*chord, semitones, written);
            QCOMPARE(up.rest, chord->rest);
            // Adding 12 keeps the dividend positive, because % in C++ takes the sign of its left
            // side. Pitch 0 moved by -11 gives 1 % 12 = 1; without the 12 it would give -11.
            QCOMPARE(up.root.pitch, (chord->root.pitch + semitones + 12) % 12);
            // The way back starts from the written text and not from the structure in memory, so
            // writing and reading are both part of the round trip.
            const std::optional<ChordName> read = parse_chord(up.text(), names);
            QVERIFY2(read, qPrintable(up.text()));
            const ChordName back = transpose_chord(*read, -semitones, written);
            QCOMPARE(back.root.pitch, chord->root.pitch);
            // Must come before the pitch check: a failed comparison leaves the function, so
            // back.bass is known to hold a value when it is dereferenced below.
            QCOMPARE(back.bass.has_value(), chord->bass.has_value());
            if (chord->bass) {
                QCOMPARE(back.bass->pitch, chord->bass->pitch);
            }
        }
    }
}

// The letter notation feeds transposition only what the chord-line rule calls a chord.
void TestChords::letters_read_what_the_chord_rule_accepts_data() {
    QTest::addColumn<QString>("token");
    // Words and broken chords belong here as much as real ones, since the test compares two
    // readers and not a fixed answer. The long s in one token and the non-ASCII digits in the last
    // two try places where readers of Unicode text may disagree.
    for (const char* token :
         {"Am",       "A",      "C#m7",     "Bb",        "BB",     "Bbm7b5", "Gsus4",
          "Dsus2/F#", "Cadd9",  "Cmaj7",    "CM7",       "C-7",    "C+5",    "Caug",
          "F#dim",    "Cdim7",  "Em(add9)", "D/F#",      "Cm7/Bb", "C13",    "Cmin7",
          "C7b9",     "A7sus4", "C6add9",   "C6/9",      "C+",     "C-",     "Hm",
          "Do",       "Bad",    "Be",       "Add",       "Dim",    "Chorus", "Cb9",
          "CB",       "C#5#7",  "Cmin",     "CMIN",      "Csuſ4",  "C/g",    "C/Bb(x)",
          "C(x",      "C()",    "C/",       "Cm7(a)(b)", "D/F#)",  "E٣",     "Gm\U0001D7D9"}) {
        QTest::newRow(token) << QString::fromUtf8(token);
    }
}

// A failure says that the parser and the pattern disagree on the whole token, not which of them is
// wrong.
void TestChords::letters_read_what_the_chord_rule_accepts() {
    QFETCH(QString, token);
    QCOMPARE(parse_chord(token).has_value(), matches_whole(CHORD_RE(), token));
}

void TestChords::lines_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<ChordNames>("names");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<Spelling>("written");
    QTest::addColumn<qsizetype>("moved");
    const QList<LineCase> cases = line_cases();
    if (cases.isEmpty()) {
        // An empty source can't turn into x, so this row fails and reports the missing file by its
        // title.
        QTest::newRow("lines.txt not found")
            << QString() << u"x"_qs << ChordNames::letters << 0 << Spelling::sharps << qsizetype(0);
    }
    for (const LineCase& c : cases) {
        // Each case carries its settings as named keys. A missing semitones or moved key counts as
        // 0, since toInt() gives 0 for text that is no number.
        QTest::newRow(qPrintable(c.name))
            << c.source << c.expected << notation(c.keys.value(u"notation"_qs))
            << c.keys.value(u"semitones"_qs).toInt() << spelling(c.keys.value(u"spelling"_qs))
            << qsizetype(c.keys.value(u"moved"_qs).toInt());
    }
}

void TestChords::lines() {
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QFETCH(ChordNames, names);
    QFETCH(int, semitones);
    QFETCH(Spelling, written);
    QFETCH(qsizetype, moved);
    const TransposedLine result = transpose_chord_line(source, semitones, written, names);
    QCOMPARE(result.text, expected);
    QCOMPARE(result.moved_chords, moved);
    // With nothing moved, going back restores a source written in that spelling.
    const bool in_own_spelling = transpose_chord_line(source, 0, written, names).text == source;
    // Otherwise the source need not come back. Bb moved up 2 and down 2 with sharps ends as A#,
    // and a line whose chords had to move may have other spacing.
    if (moved == 0 && in_own_spelling) {
        QCOMPARE(transpose_chord_line(result.text, -semitones, written, names).text, source);
    }
}

// Each line has accidentals of one kind only and is transposed with that same spelling, so the
// round trip can restore it exactly, with its spaces and the words between the chords.
void TestChords::line_back_and_forth_in_its_own_spelling() {
    const QString sharps = u"  C#m7    F#/A#   Hello   G#sus4   x2"_qs;
    const QString flats = u"Bbmaj7    Eb/G    Ab7b9    Db"_qs;
    for (int semitones = -11; semitones <= 11; ++semitones) {
        const TransposedLine up = transpose_chord_line(sharps, semitones, Spelling::sharps);
        if (up.moved_chords == 0) {
            QCOMPARE(transpose_chord_line(up.text, -semitones, Spelling::sharps).text, sharps);
        }
        const TransposedLine down = transpose_chord_line(flats, semitones, Spelling::flats);
        if (down.moved_chords == 0) {
            QCOMPARE(transpose_chord_line(down.text, -semitones, Spelling::flats).text, flats);
        }
    }
}

void TestChords::never_writes_e_sharp_b_sharp_f_flat_c_flat() {
    for (const Spelling written : {Spelling::sharps, Spelling::flats}) {
        for (int pitch = 0; pitch < 12; ++pitch) {
            // The same C is passed in for each pitch, so the result varies with the pitch and the
            // spelling alone.
            const NoteName note = spell_note(pitch, written, NoteName{u"C"_qs, {}, 0, {}});
            const QString text = root_text(note);
            QVERIFY2(!QStringList({u"E#"_qs, u"B#"_qs, u"Fb"_qs, u"Cb"_qs}).contains(text),
                     qPrintable(text));
            QCOMPARE(note.pitch, pitch);
            // Reading the name back proves that it fits the pitch, which the check against the
            // four unwanted names does not show.
            QCOMPARE(parse_chord(text)->root.pitch, pitch);
        }
    }
}

// The minor rows agree with the major key 3 semitones higher, which has the same signature. D
// minor is 2 + 3 = 5, F major, with flats; D# minor is 3 + 3 = 6, F# major, with sharps.
void TestChords::spelling_for_key_data() {
    QTest::addColumn<int>("pitch");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<Spelling>("expected");
    QTest::newRow("F major") << 5 << false << Spelling::flats;
    QTest::newRow("Bb major") << 10 << false << Spelling::flats;
    QTest::newRow("Eb major") << 3 << false << Spelling::flats;
    QTest::newRow("Ab major") << 8 << false << Spelling::flats;
    QTest::newRow("Db major") << 1 << false << Spelling::flats;
    QTest::newRow("F# major, not Gb") << 6 << false << Spelling::sharps;
    QTest::newRow("D minor") << 2 << true << Spelling::flats;
    QTest::newRow("G minor") << 7 << true << Spelling::flats;
    QTest::newRow("C minor") << 0 << true << Spelling::flats;
    QTest::newRow("F minor") << 5 << true << Spelling::flats;
    QTest::newRow("Bb minor") << 10 << true << Spelling::flats;
    QTest::newRow("D# minor, not Eb minor") << 3 << true << Spelling::sharps;
    QTest::newRow("C major") << 0 << false << Spelling::sharps;
    QTest::newRow("G major") << 7 << false << Spelling::sharps;
    QTest::newRow("E major") << 4 << false << Spelling::sharps;
    QTest::newRow("A minor") << 9 << true << Spelling::sharps;
    QTest::newRow("F# minor") << 6 << true << Spelling::sharps;
    QTest::newRow("C# minor") << 1 << true << Spelling::sharps;
    // Both this row and the next mean F: 17 - 12 = 5 and -7 + 12 = 5. A plain % would leave -7
    // negative.
    QTest::newRow("pitch past the octave") << 17 << false << Spelling::flats;
    QTest::newRow("pitch below zero") << -7 << false << Spelling::flats;
}

void TestChords::spelling_for_key() {
    QFETCH(int, pitch);
    QFETCH(bool, minor);
    QFETCH(Spelling, expected);
    // The namespace is needed because the slot of the same name hides the free function inside the
    // class.
    QCOMPARE(lirovan::spelling_for_key(pitch, minor), expected);
}

// An expected 0 means no capo, whether none is stated, the number is missing or the fret is out of
// range.
void TestChords::capo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("colon") << u"Capo: 2"_qs << 2;
    QTest::newRow("ordinal and fret") << u"Capo: 2nd fret"_qs << 2;
    QTest::newRow("no colon") << u"Capo 3rd fret"_qs << 3;
    QTest::newRow("on") << u"capo on 3"_qs << 3;
    QTest::newRow("on the fret") << u"Capo on the 5th fret"_qs << 5;
    QTest::newRow("Roman numeral") << u"Capo IV"_qs << 4;
    QTest::newRow("bracketed") << u"[Capo 1]"_qs << 1;
    QTest::newRow("German") << u"Kapodaster: 2"_qs << 2;
    QTest::newRow("German fret") << u"Kapo im 3. Bund"_qs << 3;
    QTest::newRow("Dutch") << u"Capo op de 4e fret"_qs << 4;
    QTest::newRow("French") << u"Capodastre en case 2"_qs << 2;
    QTest::newRow("French ordinal") << u"Capo 3ème case"_qs << 3;
    QTest::newRow("Spanish") << u"Cejilla en el 3er traste"_qs << 3;
    QTest::newRow("Italian") << u"Capotasto al 2° tasto"_qs << 2;
    QTest::newRow("Portuguese") << u"Capotraste na 2ª casa"_qs << 2;
    QTest::newRow("capitals") << u"CAPO: 7"_qs << 7;
    QTest::newRow("among other lines, CR LF")
        << u"Song chords by Someone\r\nTuning: E A D G B E\r\n  Capo: 6\r\n\r\nG D"_qs << 6;
    QTest::newRow("the first capo line counts") << u"Capo 2\nCapo 4"_qs << 2;
    QTest::newRow("remark after the number") << u"Capo 2 (original key A)"_qs << 2;
    QTest::newRow("none stated") << u"Tuning: E A D G B E\nG D Em C"_qs << 0;
    // The first capo line settles the answer even without a number, so the 3 on the next line must
    // not be taken.
    QTest::newRow("no capo") << u"Capo: none\nCapo 3"_qs << 0;
    QTest::newRow("no number") << u"Capo"_qs << 0;
    QTest::newRow("zero") << u"Capo: 0"_qs << 0;
    QTest::newRow("past the octave") << u"Capo: 12"_qs << 0;
    // The number has to be read whole: taking only the first digit would give fret 2.
    QTest::newRow("three digits") << u"Capo: 200"_qs << 0;
    QTest::newRow("a word that begins like capo") << u"Capoeira 2"_qs << 0;
    QTest::newRow("capo later in a lyric") << u"I put my capo on 2"_qs << 0;
    QTest::newRow("number glued to a word") << u"Capo 2x"_qs << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("after a tab and no-break spaces") << u"\t\u00A0\u2003Capo: 3"_qs << 3;
    QTest::newRow("after a form feed") << u"G D\fCapo 4"_qs << 4;
    QTest::newRow("after a lone carriage return") << u"G D\rKapo: 5"_qs << 5;
    QTest::newRow("in parentheses") << u"(capo 2)"_qs << 2;
    QTest::newRow("after chord lines that begin with C")
        << u"C   G   Am\nCmaj7  F\n[Chorus]\n(Intro)\nCapo: 8"_qs << 8;
    QTest::newRow("after a line of only a vertical tab") << u"\v\nCapo 9"_qs << 9;
    QTest::newRow("on the last line, after a long one")
        << QString(u"la la la la la la la la la la la\n  Capo 10"_qs) << 10;
    // U+212A folds to a plain k when case is ignored by Unicode rules, so a search that folds this
    // way would wrongly find Kapo here.
    QTest::newRow("Kelvin sign is no K") << u"\u212Apo 2"_qs << 0;
    QTest::newRow("bracketed Spanish") << u"[Cejilla 4]"_qs << 4;
    // These lines begin like a capo word or its bracket and then end, so a match must not run on
    // across a line break.
    QTest::newRow("after lines that stop short of a capo word") << u"c\n[\nCa\n(k\nCapo 5"_qs << 5;
    QString lines;
    // Builds lines of 0 to 39 characters, with CR LF after lengths 0, 3, 6 and so on, and LF after
    // the others. The search has to find the start of the next line whatever the length before it.
    for (int length = 0; length < 40; ++length) {
        lines += QString(length, u'x') + (length % 3 == 0 ? u"\r\n"_qs : u"\n"_qs);
    }
    QTest::newRow("after lines of every length") << lines + u"Capo 7"_qs << 7;
}

void TestChords::capo() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(read_capo(text), expected);
}

// Each line holds a phrase, a bar and the expected fret. The last bar divides them, so the phrase
// may contain bars itself, and a backslash followed by n stands for a line break. Trimming removes
// blanks around the phrase, so cases that depend on leading blanks belong in capo_data().
void TestChords::capo_phrases_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    qsizetype rows = 0;
    for (const QString& line : data_lines(u"capo.txt"_qs)) {
        const qsizetype bar = line.lastIndexOf(u'|');
        if (line.startsWith(u'#') || bar < 0) {
            continue;
        }
        const QString text = line.first(bar).trimmed().replace(u"\\n"_qs, u"\n"_qs);
        QTest::newRow(qPrintable(text)) << text << line.sliced(bar + 1).trimmed().toInt();
        ++rows;
    }
    // A missing or badly shortened file would leave few rows or none; this fails the test instead.
    QVERIFY(rows > 10);
}

void TestChords::capo_phrases() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(read_capo(text), expected);
}

void TestChords::key_line_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<ChordNames>("names");
    QTest::addColumn<int>("pitch"); // -1: no key
    QTest::addColumn<bool>("minor");
    QTest::newRow("major") << u"Key: G"_qs << ChordNames::letters << 7 << false;
    QTest::newRow("minor chord") << u"Key: F#m"_qs << ChordNames::letters << 6 << true;
    QTest::newRow("minor word") << u"KEY: D minor"_qs << ChordNames::letters << 2 << true;
    QTest::newRow("flat") << u"Song\nKey: Bb\nG"_qs << ChordNames::letters << 10 << false;
    QTest::newRow("bracketed") << u"[Key: Eb]"_qs << ChordNames::letters << 3 << false;
    // The notation decides the pitch: B is 10 in German, where H is 11, while the letter notation
    // reads B as 11.
    QTest::newRow("German") << u"Tonart: B"_qs << ChordNames::german << 10 << false;
    QTest::newRow("Spanish Latin") << u"Tonalidad: Lam"_qs << ChordNames::latin << 9 << true;
    // The key is a letter although the notation is Latin, and it must still be read, as pitch 4.
    QTest::newRow("Portuguese") << u"Tom: E"_qs << ChordNames::latin << 4 << false;
    QTest::newRow("no colon") << u"Key to my heart"_qs << ChordNames::letters << -1 << false;
    QTest::newRow("no chord") << u"Key: unknown"_qs << ChordNames::letters << -1 << false;
    QTest::newRow("none") << u"G D C"_qs << ChordNames::letters << -1 << false;
}

void TestChords::key_line() {
    QFETCH(QString, text);
    QFETCH(ChordNames, names);
    QFETCH(int, pitch);
    QFETCH(bool, minor);
    const std::optional<Key> key = read_key(text, names);
    // Rows with pitch -1 end with this check, so their minor cell has no effect.
    QCOMPARE(key.has_value(), pitch >= 0);
    if (key) {
        QCOMPARE(key->pitch, pitch);
        QCOMPARE(key->minor, minor);
    }
}

void TestChords::option_names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    for (const char* name : {"letters", "letters-extended", "german", "latin"}) {
        QTest::newRow(name) << QString::fromUtf8(name) << true;
    }
    // Names must match exactly: a capital, an underscore in place of the hyphen or a language that
    // isn't offered gives no value.
    for (const char* name : {"Letters", "letters_extended", "", "italian"}) {
        QTest::newRow(name) << QString::fromUtf8(name) << false;
    }
}

void TestChords::option_names() {
    QFETCH(QString, name);
    QFETCH(bool, known);
    const std::optional<ChordNames> names = chord_names_from(name);
    QCOMPARE(names.has_value(), known);
    if (names) {
        // The name written for a notation must be the one it was read from, so the two functions
        // can't drift apart.
        QCOMPARE(chord_names_name(*names), name);
    }
    QCOMPARE(spelling_from(u"auto"_qs), Spelling::automatic);
    QCOMPARE(spelling_from(u"sharps"_qs), Spelling::sharps);
    QCOMPARE(spelling_from(u"flats"_qs), Spelling::flats);
    QVERIFY(!spelling_from(u"Flats"_qs));
}

// The result must lie within 11 of zero and differ from the input by whole octaves. For 14 both 2
// and -10 would pass, so the sign of the result is left open.
void TestChords::reduced_semitones_stay_in_range() {
    for (int semitones = -40; semitones <= 40; ++semitones) {
        const int reduced = reduced_semitones(semitones);
        QVERIFY(reduced >= -11 && reduced <= 11);
        QCOMPARE((reduced - semitones) % 12, 0);
    }
}

QTEST_GUILESS_MAIN(TestChords)
#include "test_chords.moc"
