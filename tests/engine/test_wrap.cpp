/*
 * Checks how lines too long for the page are cut into pieces, from single lines and chord-lyric
 * pairs up to whole paginated songs. The fixture tests read songs from disk and compare pagination
 * with hand-worked output, with a run where wrap is off, and with a second route that cuts the
 * units first and lays them out afterwards. The table tests need no files: they pin the part given
 * to each line of a unit and the exact pieces of a cut. Qt Test calls the slot ending in _data
 * before the test of the same name, which then fetches one row at a time.
 */
#include "case_file.h"
#include "line_table.h"
#include "paginator.h"
#include "wrap.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// A worked case: NAME.input.txt is the song as read from disk; NAME.expected.txt starts
// with "key: value" lines (and "#" comments), then gives the output with wrap on, page by
// page, each page opened by "~~~ page N". Continuations start with spaces, so only
// trailing whitespace is a fault of the case file.
const QStringList CASE_KEYS = {
    u"input"_qs,       u"lines_per_page"_qs, u"max_characters"_qs, u"wrap_indent"_qs,
    u"chord_pairs"_qs, u"padding_lines"_qs,  u"wrapped_lines"_qs,  u"long_line_numbers"_qs,
};
const QString SHOW_CHORDS = u"show_chords"_qs; // optional, true when left out
// Must stay below CASE_KEYS and SHOW_CHORDS: constants in one source file are initialised in the
// order they are defined.
const CaseFormat CASE_FORMAT{CASE_KEYS + QStringList{SHOW_CHORDS}, CASE_KEYS, false, true, {}};

QString data_folder(const QString& name) {
    // With the variable unset its value is empty, so "wrap" becomes "/wrap" at the root of the
    // file system.
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u'/' + name;
}

// Options not set here keep their defaults; worked_cases sets the indent and the chords switch
// itself.
PaginationOptions options(int lines_per_page, int max_characters, bool wrap) {
    PaginationOptions chosen;
    chosen.lines_per_page = lines_per_page;
    chosen.max_characters = max_characters;
    chosen.wrap = wrap;
    return chosen;
}

// Pieces written as "column|chords|lyric", so that a table row reads as the output does.
QStringList described(const QList<WrapPiece>& pieces) {
    QStringList lines;
    for (const WrapPiece& piece : pieces) {
        lines.append(QString::number(piece.column) + u'|' + piece.chords + u'|' + piece.lyric);
    }
    return lines;
}

} // namespace

class TestWrap : public QObject {
    Q_OBJECT
private slots:
    void worked_cases_data();
    void worked_cases();

    void wrap_off_keeps_output_data();
    void wrap_off_keeps_output();

    // Qt Test finds rows by the test's name plus _data, so sharing a table takes this forwarding
    // slot.
    void cut_in_place_as_line_lists_data() { wrap_off_keeps_output_data(); }
    void cut_in_place_as_line_lists();

    void unit_parts_data();
    void unit_parts();

    void pieces_data();
    void pieces();
};

void TestWrap::worked_cases_data() {
    add_case_rows(QDir(data_folder(u"wrap"_qs)));
}

void TestWrap::worked_cases() {
    QFETCH(QString, case_path);
    CaseFile expected;
    const QString error = load_case(case_path, CASE_FORMAT, expected);
    // Stops here on a bad case file, before the keys and pages in expected are relied on.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray input =
        read_bytes(QDir(data_folder(u"wrap"_qs)).filePath(expected.keys.value(u"input"_qs)));
    QVERIFY2(!input.isEmpty(), "input file missing or empty");

    PaginationOptions chosen = options(number(expected, u"lines_per_page"_qs),
                                       number(expected, u"max_characters"_qs), true);
    chosen.wrap_indent = number(expected, u"wrap_indent"_qs);
    const QString show_chords = expected.keys.value(SHOW_CHORDS, u"true"_qs);
    // A misspelt value fails the case; without this check the comparison below would quietly read
    // it as false.
    QVERIFY2(show_chords == u"true"_qs || show_chords == u"false"_qs, "show_chords: true or false");
    chosen.show_chords = show_chords == u"true"_qs;
    const PaginationResult result = paginate_text(QString::fromUtf8(input), chosen);

    QCOMPARE(result.lines, joined(expected.pages));
    // The flat list above can match while page breaks fall in other places; this comparison
    // catches that.
    QCOMPARE(result.pages, expected.pages);
    QCOMPARE(result.chord_pairs, number(expected, u"chord_pairs"_qs));
    QCOMPARE(result.padding_lines, number(expected, u"padding_lines"_qs));
    QCOMPARE(result.wrapped_lines, number(expected, u"wrapped_lines"_qs));
    QCOMPARE(result.long_line_numbers, numbers(expected.keys.value(u"long_line_numbers"_qs)));
}

// Every fixture, paginated with and without the option: off must be today's output, and on
// with room for every line must be the same too.
void TestWrap::wrap_off_keeps_output_data() {
    QTest::addColumn<QString>("input_path");
    QTest::addColumn<int>("max_characters");
    for (const QString& folder_name : {u"paginate"_qs, u"wrap"_qs}) {
        const QDir folder(data_folder(folder_name));
        for (const QString& name : folder.entryList({u"*.input.txt"_qs}, QDir::Files)) {
            for (const int max_characters : {12, 55}) {
                // The folder and width are part of the name, as in "wrap/NAME.input.txt@12", so
                // that rows for one file name stay apart.
                const QString row =
                    folder_name + u'/' + name + u'@' + QString::number(max_characters);
                QTest::newRow(row.toUtf8().constData()) << folder.filePath(name) << max_characters;
            }
        }
    }
}

void TestWrap::wrap_off_keeps_output() {
    QFETCH(QString, input_path);
    QFETCH(int, max_characters);
    const QString text = QString::fromUtf8(read_bytes(input_path));
    // An unreadable fixture would otherwise compare empty output with empty output and pass.
    QVERIFY(!text.isEmpty());

    // The overload without options is the baseline that the run with wrap off has to match.
    const PaginationResult today = paginate_text(text, 6, max_characters);
    const PaginationResult off = paginate_text(text, options(6, max_characters, false));
    QCOMPARE(off.lines, today.lines);
    QCOMPARE(off.long_line_numbers, today.long_line_numbers);
    QCOMPARE(off.padding_lines, today.padding_lines);
    QCOMPARE(off.wrapped_lines, 0);

    // Relies on no fixture having a line that needs a cut at 1000 characters.
    const PaginationResult roomy = paginate_text(text, options(6, 1000, true));
    QCOMPARE(roomy.lines, paginate_text(text, 6, 1000).lines);
    QCOMPARE(roomy.wrapped_lines, 0);
}

// The layout cuts only the units that need it, in place among the others; cutting every
// unit's line list and laying those out is the plain reading of the rule, and must agree.
void TestWrap::cut_in_place_as_line_lists() {
    QFETCH(QString, input_path);
    QFETCH(int, max_characters);
    const QString text = QString::fromUtf8(read_bytes(input_path));
    for (const int lines_per_page : {6, 16}) {
        const PaginationOptions on = options(lines_per_page, max_characters, true);
        const Units units = make_units(normalize_text(text));
        const WrappedUnits cut = wrap_units(units, max_characters, on.wrap_indent, lines_per_page);
        Units cut_units;
        cut_units.units = cut.units;
        // Taken from before the cut, so a pair split into several pieces is not counted once per
        // piece.
        cut_units.chord_pairs = units.chord_pairs;
        cut_units.removed_page_labels = units.removed_page_labels;
        const PaginationResult expected = lay_out(cut_units, lines_per_page, max_characters);

        const PaginationResult result = paginate_text(text, on);
        QCOMPARE(result.lines, expected.lines);
        QCOMPARE(result.pages, expected.pages);
        QCOMPARE(result.padding_lines, expected.padding_lines);
        QCOMPARE(result.long_line_numbers, expected.long_line_numbers);
        QCOMPARE(result.chord_pairs, expected.chord_pairs);
        // Compared with the cut itself, because lay_out was handed units that were already cut.
        QCOMPARE(result.wrapped_lines, cut.wrapped_lines);

        // The route straight to bytes must give the same text as encoding the expected lines.
        const PaginatedOutput bytes = paginate_to_output(text, on, u"utf-8"_qs);
        QCOMPARE(bytes.encoded.bytes, encode_output_checked(expected.lines, u"utf-8"_qs).bytes);
        QCOMPARE(bytes.long_line_numbers, expected.long_line_numbers);
    }
}

void TestWrap::unit_parts_data() {
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QString>("parts"); // A alone, H header, C and L a pair's two lines

    QTest::newRow("pair") << QStringList{u"C   G"_qs, u"Hold on"_qs} << u"CL"_qs;
    QTest::newRow("header over a pair")
        << QStringList{u"[Chorus]"_qs, u"C   G"_qs, u"Hold on"_qs} << u"HCL"_qs;
    // The blank line keeps the lyric from following the header directly, and both count as alone.
    QTest::newRow("header, blank, lyric")
        << QStringList{u"Chorus"_qs, QString(), u"Hold on"_qs} << u"HAA"_qs;
    QTest::newRow("header over a header") << QStringList{u"[Intro]"_qs, u"[Verse]"_qs} << u"HH"_qs;
    // Chords form a pair only with a lyric below them, so here the chord line is alone.
    QTest::newRow("chord line under a header, nothing after")
        << QStringList{u"[Intro]"_qs, u"Am G"_qs} << u"HA"_qs;
    QTest::newRow("lone lyric") << QStringList{u"Hold on"_qs} << u"A"_qs;
}

void TestWrap::unit_parts() {
    QFETCH(QStringList, unit);
    QFETCH(QString, parts);
    QString found;
    // The qualification is needed: inside this class the plain name means the test slot.
    for (const LinePart part : lirovan::unit_parts(unit)) {
        // The last branch takes whatever is left, so a new LinePart value would show up as L.
        found += part == LinePart::Alone        ? u'A'
                 : part == LinePart::Header     ? u'H'
                 : part == LinePart::PairChords ? u'C'
                                                : u'L';
    }
    QCOMPARE(found, parts);
    // make_units agrees: the unit comes back whole, with the same parts and as many pairs.
    const Units units = make_units(unit);
    // Each row must be one whole unit; lines that make_units splits into two units fail here.
    QCOMPARE(units.units, QList<QStringList>{unit});
    QCOMPARE(units.parts, lirovan::unit_parts(unit));
    QCOMPARE(units.chord_pairs, parts.count(u'C'));
}

void TestWrap::pieces_data() {
    QTest::addColumn<QString>("chords");
    QTest::addColumn<QString>("lyric");
    QTest::addColumn<int>("max_characters");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("short enough: one piece")
        << u"C   G"_qs << u"Hold on"_qs << 7 << 2 << QStringList{u"0|C   G|Hold on"_qs};
    // The cut falls at column 10, under the G. "love" starts at column 14, so it keeps 4 spaces
    // after the indent of 2, and the piece is exactly 10 wide.
    QTest::newRow("chord over the gap starts the next piece")
        << u"          G"_qs << u"Hold on       love"_qs << 10 << 2
        << QStringList{u"0||Hold on"_qs, u"10|  G|      love"_qs};
    // "    one two" would be 11 wide and "  two three" 11 as well, both over 10, so each word gets
    // its own piece.
    QTest::newRow("lyric indentation kept on the first piece only")
        << QString() << u"    one two three"_qs << 10 << 2
        << QStringList{u"0||    one"_qs, u"8||  two"_qs, u"12||  three"_qs};
    // Words are not split, so a piece may be wider than the maximum.
    QTest::newRow("no room at all: one word a piece")
        << QString() << u"one two"_qs << 0 << 2 << QStringList{u"0||one"_qs, u"4||  two"_qs};
    // The indent is not reduced to fit: the second piece is 9 + 3 = 12 wide against a maximum of
    // 5.
    QTest::newRow("indent wider than the maximum")
        << QString() << u"one two"_qs << 5 << 9 << QStringList{u"0||one"_qs, u"4||         two"_qs};
    QTest::newRow("negative indent is none")
        << QString() << u"one two"_qs << 5 << -3 << QStringList{u"0||one"_qs, u"4||two"_qs};
    // The chord covers columns 0 to 7 and so the gap at column 1. The first possible cut is the
    // gap at column 11, which leaves a first piece 11 wide despite the maximum of 4.
    QTest::newRow("a chord over two words binds them")
        << u"Cmaj7sus"_qs << u"a bcdefghij klm"_qs << 4 << 0
        << QStringList{u"0|Cmaj7sus|a bcdefghij"_qs, u"12||klm"_qs};
    // "C    G" fills the 6 columns exactly. D at column 10 moves to a piece of its own with an
    // empty lyric.
    QTest::newRow("chords only past the lyric")
        << u"C    G    D"_qs << u"La"_qs << 6 << 1 << QStringList{u"0|C    G|La"_qs, u"10| D|"_qs};
}

void TestWrap::pieces() {
    QFETCH(QString, chords);
    QFETCH(QString, lyric);
    QFETCH(int, max_characters);
    QFETCH(int, indent);
    QFETCH(QStringList, pieces);
    // A row with empty chords tests the cutting of a single line, not of a pair with a blank chord
    // line.
    const QList<WrapPiece> found = chords.isEmpty()
                                       ? wrap_line(lyric, max_characters, indent)
                                       : wrap_pair(chords, lyric, max_characters, indent);
    QCOMPARE(described(found), pieces);
}

QTEST_APPLESS_MAIN(TestWrap)
#include "test_wrap.moc"
