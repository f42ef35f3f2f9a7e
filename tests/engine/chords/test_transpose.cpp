/*
 * Checks the moving of chords by semitones on single lines, on whole songs and through pagination.
 * Slots ending in _data fill the table whose rows QTest then hands one by one to the slot of the
 * same name. Expected results come partly from literals and partly from case files below the
 * folder named in LIROVAN_TEST_DATA, read by the helpers at the top. The last two tests hold no
 * expected text: they move chords and check a property of the result, comparing pitches after a
 * round trip or asking transposition_fault for a complaint about lines drawn from a seeded
 * generator.
 */
#include "chord_property.h"
#include "chords/transpose.h"
#include "clean/clean.h"
#include "layout/paginator.h"
#include "line_cases.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>
#include <climits>

using namespace lirovan;
using lirovan::test::line_cases_of;
using lirovan::test::LineCase;

// The enums travel through QTest's data tables as column values, which go through Qt's meta type
// system, so both are declared before a column of their type is added.
Q_DECLARE_METATYPE(lirovan::Spelling)
Q_DECLARE_METATYPE(lirovan::ChordNames)

namespace {

QString songs_folder() {
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/chords/songs"_qs;
}

// A file that cannot be opened gives a null string, just as empty to the callers as an empty file.
// The tests therefore check that the text is not empty, or that enough cases or lines were found,
// so that a wrong folder cannot pass unnoticed.
QString read_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct SongCase {
    QMap<QString, QString> keys;
    QStringList lines;
};

// Splits a case file at the line "~~~": above it stand "key: value" lines and remarks starting
// with "#", below it the expected output line by line. Each header line that is not a remark needs
// a colon, because its position is used without a check; that rules out blank lines there too.
SongCase song_case(const QString& text) {
    SongCase c;
    QStringList lines = text.split(u'\n');
    // A final newline makes split() return one empty string at the end. Just that one is removed,
    // so a blank line that really closes the expected output survives.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    qsizetype at = 0;
    for (; at < lines.size() && lines[at] != u"~~~"_qs; ++at) {
        if (!lines[at].startsWith(u'#')) {
            // The first colon divides the line, so a value may hold colons of its own.
            const qsizetype colon = lines[at].indexOf(u':');
            c.keys.insert(lines[at].first(colon), lines[at].sliced(colon + 1).trimmed());
        }
    }
    // The +1 steps over the separator. Without a separator, at equals the number of lines and
    // mid() returns an empty list.
    c.lines = lines.mid(at + 1);
    return c;
}

// Stops the whole run on a third value, so a typo in a case file is not quietly read as false. A
// key that is absent arrives as an empty string and stops the run as well, unless the caller
// supplies a default.
bool flag(const QString& value) {
    if (value != u"true"_qs && value != u"false"_qs) {
        qFatal("not true or false: %s", qPrintable(value));
    }
    return value == u"true"_qs;
}

// Turns the header of a case into engine options. The keys show_chords and sounding must be
// present, since flag() refuses an empty value; wrap falls back to false, chars to 55, and a
// missing transpose reads as 0 through toInt().
PaginationOptions options_of(const SongCase& c) {
    PaginationOptions options;
    options.lines_per_page = 40;
    options.show_chords = flag(c.keys.value(u"show_chords"_qs));
    options.transpose = c.keys.value(u"transpose"_qs).toInt();
    options.spelling = spelling_from(c.keys.value(u"spelling"_qs)).value();
    options.chord_names = chord_names_from(c.keys.value(u"chord_names"_qs)).value();
    options.sounding = flag(c.keys.value(u"sounding"_qs));
    options.wrap = flag(c.keys.value(u"wrap"_qs, u"false"_qs));
    options.max_characters = c.keys.value(u"chars"_qs, u"55"_qs).toInt();
    return options;
}

// Sets the distance and the spelling and leaves the other members at their defaults. Tests that
// need a key, a notation or another way of writing chords set these on the returned value.
SongTransposition by(int semitones, Spelling spelling = Spelling::automatic) {
    SongTransposition transposition;
    transposition.semitones = semitones;
    transposition.spelling = spelling;
    return transposition;
}

// Gives transpose_song a test that takes the line alone, by fixing the rules at their defaults.
bool letter_chord_line(QStringView line) {
    return is_chord_line(line, LineRules{});
}

TransposedSong transposed(const QStringList& lines, const SongTransposition& transposition) {
    return transpose_song(lines, transposition, letter_chord_line);
}

// The callers compare the number of cases with a minimum, so a file that shrinks or goes missing
// fails instead of testing less.
QList<LineCase> line_cases(const QString& path) {
    return line_cases_of(read_text(path).split(u'\n'));
}

} // namespace

class TestTranspose : public QObject {
    Q_OBJECT
private slots:
    void only_chord_lines_move();
    void automatic_spelling_data();
    void automatic_spelling();
    void key_line_decides_over_the_chords();
    void nothing_to_do_leaves_lines_alone_data();
    void nothing_to_do_leaves_lines_alone();
    void moved_chords_add_up();

    void keys_data();
    void keys();
    void written_chords_data();
    void written_chords();
    void songs_data();
    void songs();
    void defaults_are_todays_output_data();
    void defaults_are_todays_output();
    void sounding_adds_the_capo();
    void every_chord_line_of_the_test_data_goes_there_and_back();
    void transposition_keeps_its_promise_on_generated_songs_data();
    void transposition_keeps_its_promise_on_generated_songs();
};

// The lines left alone are chosen to tempt the rule: "A man walks in", "Bridge" and "E major
// feeling" all begin with a chord letter. The count of moved chords stays 0 although three chords
// are renamed, because D, A and Bm are as wide as C, G and Am and start in the same columns.
void TestTranspose::only_chord_lines_move() {
    const QStringList lines = {u"Morning Road"_qs,   u"[Chorus]"_qs, u"C       G"_qs,
                               u"A man walks in"_qs, u"Am"_qs,       u"Bridge"_qs,
                               u"E major feeling"_qs};
    const TransposedSong song = transposed(lines, by(2));
    QCOMPARE(song.lines,
             QStringList({u"Morning Road"_qs, u"[Chorus]"_qs, u"D       A"_qs, u"A man walks in"_qs,
                          u"Bm"_qs, u"Bridge"_qs, u"E major feeling"_qs}));
    QCOMPARE(song.moved_chords, 0);
}

// The expected strings fix the spacing as well as the names. In the first row Dm starts at column
// 6 and Bb at column 10; D#m and B start there too, so the gap after the wider D#m shrinks from
// two spaces to one.
void TestTranspose::automatic_spelling_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("expected");
    QTest::newRow("F up a half step is F sharp, not G flat")
        << u"F  C  Dm  Bb"_qs << 1 << u"F# C# D#m B"_qs;
    QTest::newRow("C up to F takes flats") << u"C  G  Am  F"_qs << 5 << u"F  C  Dm  Bb"_qs;
    QTest::newRow("A minor down to G minor takes flats")
        << u"Am  G  F  E7"_qs << -2 << u"Gm  F  Eb D7"_qs;
    QTest::newRow("G up to A takes sharps") << u"G  D  Em  C"_qs << 2 << u"A  E  F#m D"_qs;
    QTest::newRow("E minor up to F sharp minor takes sharps")
        << u"Em  C  G  D"_qs << 2 << u"F#m D  A  E"_qs;
}

void TestTranspose::automatic_spelling() {
    QFETCH(QString, line);
    QFETCH(int, semitones);
    QFETCH(QString, expected);
    QCOMPARE(transposed({line}, by(semitones)).lines, QStringList{expected});
}

void TestTranspose::key_line_decides_over_the_chords() {
    SongTransposition transposition = by(1);
    const QStringList lines = {u"D  F"_qs};
    // From its chords the song is in D major, F its borrowed flat third: up to E flat,
    // where that third is G flat.
    QCOMPARE(transposed(lines, transposition).lines, QStringList{u"Eb Gb"_qs});
    // A key line saying B minor takes it to C minor, where F sharp is the raised fourth.
    transposition.key = Key{11, true};
    // Pitches count semitones from C as 0, so 11 is B, and the second member marks minor. F is
    // pitch 5 and moves to pitch 6 in both comparisons; just the name chosen for pitch 6 depends
    // on the key.
    QCOMPARE(transposed(lines, transposition).lines, QStringList{u"Eb F#"_qs});
}

void TestTranspose::keys_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QList<LineCase> cases =
        line_cases(qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/chords/keys.txt"_qs);
    // The minimum guards against a run that passes because hardly any rows were read.
    QVERIFY(cases.size() >= 10);
    for (const LineCase& c : cases) {
        QTest::newRow(qPrintable(c.name)) << c.source << c.keys.value(u"semitones"_qs).toInt()
                                          << c.keys.value(u"key"_qs) << c.expected;
    }
}

void TestTranspose::keys() {
    QFETCH(QString, source);
    QFETCH(int, semitones);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    SongTransposition transposition = by(semitones);
    // An empty column leaves the key unset, so the spelling has to follow from the chords on the
    // line. A given key is written like a chord name; one that does not parse makes value() throw,
    // which fails the run instead of ignoring the key.
    if (!key.isEmpty()) {
        transposition.key = key_of(parse_chord(key).value());
    }
    QCOMPARE(transposed({source}, transposition).lines, QStringList{expected});
}

void TestTranspose::written_chords_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("write");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("expected");
    const QList<LineCase> cases =
        line_cases(qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/chords/written.txt"_qs);
    QVERIFY(cases.size() >= 8);
    for (const LineCase& c : cases) {
        // Notation falls back to letters when a case does not name it. The header has no such
        // default: a case that expects no added line must say "none", because a missing header
        // reads as an empty string and the test would then expect an empty line in front.
        QTest::newRow(qPrintable(c.name))
            << c.source << c.keys.value(u"names"_qs, u"letters"_qs) << c.keys.value(u"write"_qs)
            << c.keys.value(u"semitones"_qs).toInt() << c.keys.value(u"key"_qs)
            << c.keys.value(u"header"_qs) << c.expected;
    }
}

void TestTranspose::written_chords() {
    QFETCH(QString, source);
    QFETCH(QString, names);
    QFETCH(QString, write);
    QFETCH(int, semitones);
    QFETCH(QString, key);
    QFETCH(QString, header);
    QFETCH(QString, expected);
    SongTransposition transposition = by(semitones);
    transposition.chord_names = chord_names_from(names).value();
    transposition.written = written_chords_from(write).value();
    if (!key.isEmpty()) {
        transposition.key = key_of(parse_chord(key).value());
    }
    // The predicate must use the same notation as the transposition itself. With different ones, a
    // line could be read as chords by one and as lyrics by the other.
    const LineRules rules{transposition.chord_names};
    const TransposedSong song = transpose_song(
        {source}, transposition, [&rules](QStringView line) { return is_chord_line(line, rules); });
    // When a key header is expected it stands as an extra line before the moved one, so the result
    // has two lines for one line of input.
    const QStringList lines =
        header == u"none"_qs ? QStringList{expected} : QStringList{header, expected};
    QCOMPARE(song.lines, lines);
    QCOMPARE(song.key_header_added, header != u"none"_qs);
}

void TestTranspose::nothing_to_do_leaves_lines_alone_data() {
    QTest::addColumn<int>("semitones");
    QTest::addColumn<Spelling>("spelling");
    QTest::newRow("no transposition") << 0 << Spelling::automatic;
    QTest::newRow("a whole octave") << 12 << Spelling::automatic;
    QTest::newRow("an octave down") << -12 << Spelling::automatic;
}

void TestTranspose::nothing_to_do_leaves_lines_alone() {
    QFETCH(int, semitones);
    QFETCH(Spelling, spelling);
    // The names E# and Fb would come back as F and E if the line were rewritten by pitch, so
    // equality shows that a shift by whole octaves leaves the text itself untouched. The tab in
    // the second line must survive for the same reason.
    const QStringList lines = {u"C#  E#  Fb"_qs, u"la\tla"_qs, u"D/F#  A"_qs};
    QCOMPARE(transposed(lines, by(semitones, spelling)).lines, lines);
}

void TestTranspose::moved_chords_add_up() {
    const TransposedSong song =
        transposed({u"C D E"_qs, u"la la"_qs, u"F G"_qs}, by(1, Spelling::sharps));
    QCOMPARE(song.lines, QStringList({u"C# D# F"_qs, u"la la"_qs, u"F# G#"_qs}));
    // Counts chords that start in another column, not chords that were renamed. In "C D E" the C
    // stays at column 0 while D goes from 2 to 3 and E from 4 to 6; in "F G" the G goes from 2 to
    // 3. That makes three over both lines.
    QCOMPARE(song.moved_chords, 3);
}

void TestTranspose::songs_data() {
    QTest::addColumn<QString>("case_path");
    const QDir folder(songs_folder());
    const QStringList names = folder.entryList({u"*.expected.txt"_qs}, QDir::Files, QDir::Name);
    // With no case files, one row points at a path meant not to exist. Its text reads as empty,
    // song_case() finds no keys, and songs() fails at its check for an input name, so an empty
    // folder shows up as a failure.
    if (names.isEmpty()) {
        QTest::newRow("no song cases found") << folder.filePath(u"missing"_qs);
    }
    for (const QString& name : names) {
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }
}

void TestTranspose::songs() {
    QFETCH(QString, case_path);
    const SongCase expected = song_case(read_text(case_path));
    // These two checks come before pagination because a missing file would otherwise be paginated
    // as empty text and fail later with a less telling message.
    QVERIFY2(expected.keys.contains(u"input"_qs), "a case names its input");
    const QString input =
        read_text(QDir(songs_folder()).filePath(expected.keys.value(u"input"_qs)));
    QVERIFY(!input.isEmpty());
    const PaginationResult result = paginate_text(input, options_of(expected));
    QCOMPARE(result.lines, expected.lines);
    // Counts that a case leaves out read as 0, as toInt() returns 0 for an empty string. A song
    // that should move chords or have a capo must therefore state it.
    QCOMPARE(result.capo, expected.keys.value(u"capo"_qs).toInt());
    QCOMPARE(result.moved_chords, expected.keys.value(u"moved_chords"_qs).toInt());
    QCOMPARE(result.chord_pairs, expected.keys.value(u"chord_pairs"_qs).toInt());
    const UnmovedChordLines unmoved{expected.keys.value(u"unmoved_lines"_qs, u"0"_qs).toInt(),
                                    expected.keys.value(u"first_unmoved"_qs, u"0"_qs).toInt()};
    QCOMPARE(result.unmoved, unmoved);
    // The converter writes from the table: it finds the same lines.
    QCOMPARE(paginate_to_output(input, options_of(expected), u"utf-8"_qs).unmoved, unmoved);
}

void TestTranspose::defaults_are_todays_output_data() {
    QTest::addColumn<QString>("path");
    const QString data = qEnvironmentVariable("LIROVAN_TEST_DATA");
    for (const char* name :
         {"/paginate/morning_road.input.txt", "/paginate/page_labels.input.txt",
          "/paginate/earlier_layout.input.txt", "/chords/songs/cielito_lindo.input.txt",
          "/chords/songs/abendlied.input.txt"}) {
        QTest::newRow(name) << data + QString::fromUtf8(name);
    }
}

// Calls the engine once with an options object that sets just the page length and show_chords, and
// once with the positional arguments. Equal results tie the defaults of PaginationOptions to the
// values 55 and true written here, so a changed default fails this test.
void TestTranspose::defaults_are_todays_output() {
    QFETCH(QString, path);
    const QString text = read_text(path);
    QVERIFY(!text.isEmpty());
    for (const bool show_chords : {true, false}) {
        PaginationOptions options;
        options.lines_per_page = 7;
        options.show_chords = show_chords;
        const PaginationResult with_options = paginate_text(text, options);
        const PaginationResult positional = paginate_text(text, 7, 55, true, show_chords);
        QCOMPARE(with_options.lines, positional.lines);
        QCOMPARE(with_options.chord_pairs, positional.chord_pairs);
        QCOMPARE(with_options.pages, positional.pages);
        QCOMPARE(with_options.padding_lines, positional.padding_lines);
        QCOMPARE(with_options.moved_chords, 0);
    }
}

// The capo of this song is 2, and with sounding on it is added to the requested shift. A shift of
// 0 then equals a plain shift of 2, a shift of 2 moves the chords by 4, and -2 cancels the capo
// and gives the untransposed output.
void TestTranspose::sounding_adds_the_capo() {
    const QString text = read_text(qEnvironmentVariable("LIROVAN_TEST_DATA") +
                                   u"/paginate/morning_road.input.txt"_qs);
    PaginationOptions options;
    options.lines_per_page = 6;
    options.sounding = true;
    const PaginationResult sounding = paginate_text(text, options);
    QCOMPARE(sounding.capo, 2);
    QCOMPARE(sounding.lines[3], u"A    E    F#m    D    A    E    D"_qs);
    QCOMPARE(sounding.lines[7], u"A              E"_qs);
    QCOMPARE(sounding.lines[8], u"Walking down the morning road"_qs);
    options.transpose = 2;
    QCOMPARE(paginate_text(text, options).lines[3], u"B    F#    G#m    E    B    F#    E"_qs);
    options.transpose = -2;
    QCOMPARE(paginate_text(text, options).lines, paginate_text(text, 6).lines);
    options.sounding = false;
    options.transpose = 2;
    QCOMPARE(paginate_text(text, options).lines, sounding.lines);
    // Whole octaves change nothing, however many; extreme values do not overflow with the capo.
    options.transpose = 12 * 1000 + 2;
    QCOMPARE(paginate_text(text, options).lines, sounding.lines);
    options.transpose = INT_MAX; // 12 * 178956970 + 7
    options.sounding = true;
    const QStringList extreme = paginate_text(text, options).lines;
    // INT_MAX leaves 7 after whole octaves, and the capo adds 2, so the extreme case must equal a
    // plain shift of 9. Adding the capo to the raw value would overflow an int, which is undefined
    // in C++, so the octaves have to come off first.
    options.transpose = 9;
    options.sounding = false;
    QCOMPARE(extreme, paginate_text(text, options).lines);
}

namespace {

// Holds pitch numbers without names, so two spellings of one tone compare equal. A chord without a
// bass note has -1 there, which keeps it apart from a chord with a written bass.
struct Pitch {
    int root;
    int bass;
    bool operator==(const Pitch&) const = default;
};

// Reads the chords of a line in order, for comparison before and after a move. Bars and
// punctuation are peeled off both ends first, so "|Am*" is read as "Am"; tokens that still do not
// parse, such as words and fillers, are skipped.
QList<Pitch> pitches(const QString& line, ChordNames names) {
    QList<Pitch> found;
    for (QStringView token : QStringView(line).split(u' ', Qt::SkipEmptyParts)) {
        while (!token.isEmpty() && QStringView(u"|,;:").contains(token.front())) {
            token = token.sliced(1);
        }
        while (!token.isEmpty() && QStringView(u"|,;:.*").contains(token.back())) {
            token.chop(1);
        }
        if (const std::optional<ChordName> chord = parse_chord(token, names)) {
            found.append({chord->root.pitch, chord->bass ? chord->bass->pitch : -1});
        }
    }
    return found;
}

} // namespace

// Root and bass of every chord come back after N and -N, in every notation and spelling.
void TestTranspose::every_chord_line_of_the_test_data_goes_there_and_back() {
    const QString data = qEnvironmentVariable("LIROVAN_TEST_DATA");
    QStringList files = QDir(data + u"/paginate"_qs).entryList({u"*.txt"_qs}, QDir::Files);
    // entryList() returns bare file names, so the folder is put in front before they join the song
    // files in one list.
    for (QString& file : files) {
        file = data + u"/paginate/"_qs + file;
    }
    for (const QString& file : QDir(songs_folder()).entryList({u"*.input.txt"_qs}, QDir::Files)) {
        files.append(songs_folder() + u'/' + file);
    }
    qsizetype checked = 0;
    for (const QString& file : files) {
        for (const ChordNames names : {ChordNames::letters, ChordNames::letters_extended,
                                       ChordNames::german, ChordNames::latin}) {
            // Every file is cleaned and read under each of the four notations, whichever one it
            // was written in. Lines that are not chords in the current notation drop out just
            // below.
            for (const QString& line : normalize_text(read_text(file), true, LineRules{names})) {
                if (!is_chord_line(line, LineRules{names})) {
                    continue;
                }
                ++checked;
                for (const Spelling spelling : {Spelling::sharps, Spelling::flats}) {
                    for (int semitones = -11; semitones <= 11; ++semitones) {
                        const QString up =
                            transpose_chord_line(line, semitones, spelling, names).text;
                        // A moved line must still be recognised as chords in its notation, or a
                        // second pass would treat it as lyrics.
                        QVERIFY2(is_chord_line(up, LineRules{names}), qPrintable(up));
                        const QString back =
                            transpose_chord_line(up, -semitones, spelling, names).text;
                        // Pitches are compared, not text, because the forced spelling can rename a
                        // chord on the way back: Bb moved and returned with sharps ends as A#.
                        QCOMPARE(pitches(back, names), pitches(line, names));
                    }
                }
            }
        }
    }
    // Keeps the test from passing on nothing, for example when the folders are not found and the
    // loops do not run.
    QVERIFY(checked > 40);
}

namespace {

// A chord line as songs of the notation write them: roots and basses in every spelling,
// the forms past the letter rule, bars, fillers and a word now and then, unevenly spaced.
QString generated_chord_line(QRandomGenerator& random, ChordNames names) {
    static const QStringList LETTERS = {u"C"_qs,  u"C#"_qs, u"Db"_qs, u"D"_qs,  u"D#"_qs, u"Eb"_qs,
                                        u"E"_qs,  u"F"_qs,  u"F#"_qs, u"Gb"_qs, u"G"_qs,  u"G#"_qs,
                                        u"Ab"_qs, u"A"_qs,  u"Bb"_qs, u"B"_qs};
    static const QStringList GERMAN = {u"C"_qs,  u"Cis"_qs, u"Des"_qs, u"D"_qs, u"Es"_qs,
                                       u"E"_qs,  u"F"_qs,   u"Fis"_qs, u"G"_qs, u"Gis"_qs,
                                       u"As"_qs, u"A"_qs,   u"B"_qs,   u"H"_qs, u"F#"_qs};
    static const QStringList LATIN = {u"Do"_qs,  u"Do#"_qs, u"Reb"_qs, u"Re"_qs,  u"Mib"_qs,
                                      u"Mi"_qs,  u"Fa"_qs,  u"Fa#"_qs, u"Sol"_qs, u"SOL"_qs,
                                      u"Lab"_qs, u"La"_qs,  u"Sib"_qs, u"Si"_qs};
    static const QStringList FORMS = {
        QString(),   u"m"_qs,    u"7"_qs,      u"m7"_qs,   u"maj7"_qs,   u"sus4"_qs,
        u"7sus4"_qs, u"add9"_qs, u"6/9"_qs,    u"m7b5"_qs, u"\u00b0"_qs, u"\u00f87"_qs,
        u"+"_qs,     u"dim7"_qs, u"(add9)"_qs, u"M7"_qs,   u"9"_qs,      u"7b9"_qs};
    static const QStringList OTHERS = {u"|"_qs, u"N.C."_qs, u"x2"_qs, u"-"_qs, u"la"_qs};
    // Both letter notations draw from the same roots. The forms are shared by all notations, so
    // plain letters also meet forms their rule does not accept, and such a line may not count as
    // chords.
    const QStringList& roots = names == ChordNames::german  ? GERMAN
                               : names == ChordNames::latin ? LATIN
                                                            : LETTERS;
    // bounded(n) yields 0 to n - 1, so the line starts with 0 to 2 spaces and gets 1 to 7 tokens.
    // About one token in six is a filler or a word, and a line may by chance consist of nothing
    // else.
    QString line(qsizetype(random.bounded(3)), u' ');
    const int tokens = 1 + int(random.bounded(7));
    for (int i = 0; i < tokens; ++i) {
        if (random.bounded(6) == 0) {
            line += OTHERS[random.bounded(OTHERS.size())];
        } else {
            line += roots[random.bounded(roots.size())] + FORMS[random.bounded(FORMS.size())];
            if (random.bounded(4) == 0) {
                line += u'/' + roots[random.bounded(roots.size())];
            }
            if (random.bounded(8) == 0) {
                line += u"*"_qs;
            }
        }
        // At least one space follows each token so that neighbours cannot merge into one. The line
        // therefore ends in spaces as well.
        line += QString(1 + qsizetype(random.bounded(4)), u' ');
    }
    return line;
}

} // namespace

void TestTranspose::transposition_keeps_its_promise_on_generated_songs_data() {
    QTest::addColumn<ChordNames>("names");
    for (const ChordNames names : {ChordNames::letters, ChordNames::letters_extended,
                                   ChordNames::german, ChordNames::latin}) {
        QTest::newRow(qPrintable(chord_names_name(names))) << names;
    }
}

// Every line on its own with each spelling, and whole songs through the conversion.
void TestTranspose::transposition_keeps_its_promise_on_generated_songs() {
    QFETCH(ChordNames, names);
    // The seed is fixed, so a failure can be repeated by running the test again. Adding the
    // notation gives each row its own sequence.
    QRandomGenerator random(0x7A05E + quint32(names));
    const LineRules rules{names};
    qsizetype chord_lines = 0;
    for (int song = 0; song < 200; ++song) {
        QStringList lines;
        for (int i = 0; i < 12; ++i) {
            // Chord lines and a lyric alternate, giving six of each per song. The lyric must come
            // through unchanged, in the direct calls and in the conversion alike.
            lines.append(i % 2 == 0 ? generated_chord_line(random, names) : u"Hello there"_qs);
        }
        // The 23 possible draws, 0 to 22, become shifts from -11 to 11, with 0 among them. The key
        // is drawn without regard to the chords, so automatic spelling also meets chords foreign
        // to it.
        const int semitones = int(random.bounded(23)) - 11;
        const Key key{int(random.bounded(12)), random.bounded(2) == 0};
        for (const QString& line : lines) {
            for (const ChordWriting& writing :
                 {ChordWriting{Spelling::sharps, {}}, ChordWriting{Spelling::flats, {}},
                  ChordWriting{Spelling::automatic, key}}) {
                const QString moved = move_chord_line(line, semitones, writing, names).text;
                // The helper answers with a description of what went wrong, and an empty string
                // means the move is correct. The message adds both versions of the line, since the
                // input is not written down anywhere.
                const QString fault = test::transposition_fault(line, moved, semitones, names);
                QVERIFY2(fault.isEmpty(), qPrintable(fault + u": "_qs + line + u" -> "_qs + moved));
            }
        }
        PaginationOptions options;
        options.lines_per_page = 40;
        options.chord_names = names;
        options.transpose = semitones;
        const QString text = lines.join(u'\n');
        const PaginationResult moved = paginate_text(text, options);
        options.transpose = 0;
        const PaginationResult plain = paginate_text(text, options);
        // The loop below pairs lines by index, so the sizes are compared first: QCOMPARE leaves
        // the function on a mismatch, before moved.lines could be read past its end.
        QCOMPARE(moved.lines.size(), plain.lines.size());
        for (qsizetype i = 0; i < plain.lines.size(); ++i) {
            // The untransposed output decides which lines count as chords. Going by the moved
            // output would let a chord line that became unreadable pass as a lyric.
            if (is_chord_line(plain.lines[i], rules)) {
                ++chord_lines;
                const QString fault =
                    test::transposition_fault(plain.lines[i], moved.lines[i], semitones, names);
                QVERIFY2(fault.isEmpty(), qPrintable(fault + u": "_qs + plain.lines[i]));
            } else {
                QCOMPARE(moved.lines[i], plain.lines[i]);
            }
        }
    }
    // The 200 songs hold 1200 generated chord lines, of which some do not qualify under the
    // notation. The bound makes sure that enough did for the test to mean something.
    QVERIFY(chord_lines > 200);
}

// Runs the tests with a core application and no GUI. The class is declared in a .cpp file, so the
// moc output has to be included after it.
QTEST_GUILESS_MAIN(TestTranspose)
#include "test_transpose.moc"
