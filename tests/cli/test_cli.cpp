/*
 * Runs the lirovan-paginate command against small songs in a temporary folder and compares its
 * exit code, standard output, standard error and files, mostly byte for byte, with what is
 * expected. A test puts its sources in the folder, calls run(), and then reads the returned Run
 * and the folder. Many tests come in pairs: the function ending in _data fills a table, and its
 * partner runs once for each row. The folder is the only state the tests share, and it is new for
 * each row. Across the tests exit code 0 means success, 1 a file that failed and 2 a wrong command
 * line.
 */
#include "converter_run.h"
#include "file_links.h"
#include "privileges.h"
#include "system_words.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace lirovan::test;

namespace {

// The lines of an expected CR LF output file.
QStringList expected_lines(const QString& name) {
    // A text that ends in CR LF splits into one piece too many: "A\r\nB\r\n" gives "A", "B" and
    // "". Dropping the last piece leaves the two real lines. A fixture without the final CR LF
    // would lose its last line here.
    QStringList lines = QString::fromUtf8(fixture(name)).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// The reverse of expected_lines(): each line gets its own CR LF, the last one included, so an
// empty list gives no bytes at all. For plain ASCII text both values of utf8 give the same bytes,
// which is why these lists can stand for Windows-1252 output too.
QByteArray crlf_lines(const QStringList& lines, bool utf8 = true) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += (utf8 ? line.toUtf8() : line.toLatin1()) + "\r\n";
    }
    return bytes;
}

// Builds the whole expected calibration text: 40 numbered lines of 46 bytes each, CR LF included,
// or 1840 bytes. The test that uses it checks that total as well, so a change to the wording here
// must change the number there.
QByteArray calibration_bytes() {
    QByteArray bytes;
    for (int n = 1; n <= 40; ++n) {
        bytes += QByteArray("REGEL ") + QByteArray::number(n).rightJustified(2, '0') +
                 " - noteer laatste regel van pagina 1\r\n";
    }
    return bytes;
}

// The line the program prints on standard output for a file it has written. The tests spell paths
// with forward slashes, so the separators are converted first: on Windows out/a.txt is expected as
// out\a.txt.
QByteArray native_line(const QString& path) {
    return QDir::toNativeSeparators(path).toUtf8() + '\n';
}

// The worked example at 6 lines and 30 characters, wrapped: the merged intro (32) ends in
// a continuation line, and the unit of [Verse 1] no longer needs a padding line.
QStringList wrapped_morning_road(const QString& continuation) {
    // Starts from the unwrapped result and edits it by index, so this helper depends on the exact
    // layout of that fixture. One line goes and one comes, which leaves the total at 20 lines.
    QStringList lines = expected_lines(QStringLiteral("expected/morning_road_lines6.txt"));
    // Index 5 is the padding line, counted in the list as it was read. The insertion below moves
    // the later lines down by one, so an index taken after it would mean another line.
    lines.removeAt(5);
    // These six chords take 27 characters. The four spaces and the last C would make it 32, over
    // the limit of 30, so the C moves to the continuation line.
    lines.replace(3, QStringLiteral("G    D    Em    C    G    D"));
    lines.insert(4, continuation);
    return lines;
}

// The name most tests give their source inside the temporary folder, whatever fixture it is copied
// from.
const QString SONG = QStringLiteral("song.txt");
// The default output name for SONG: _YAMAHA goes between the base name and the extension.
const QString SONG_OUTPUT = QStringLiteral("song_YAMAHA.txt");
const QString MORNING_ROAD = QStringLiteral("morning_road.txt");
// The same song laid out at 6 lines a page; the next constant holds it at 16 lines, the layout
// that a run without -l gives.
const QString LINES6 = QStringLiteral("expected/morning_road_lines6.txt");
const QString LINES16 = QStringLiteral("expected/morning_road_lines16.txt");
const QString SUNRISE = QStringLiteral("chordpro/sunrise.cho");
const QString SUNRISE_LINES8 = QStringLiteral("chordpro/expected/sunrise_lines8.txt");
const QString INLINE_ONLY = QStringLiteral("chordpro/inline_only.crd");
const QString INLINE_LINES8 = QStringLiteral("chordpro/expected/inline_only_lines8.txt");
// %1 takes the source as it was named on the command line, or "-" for standard input. The bytes
// are turned into a QString before arg() can fill it in.
const QByteArray SUNRISE_WARNING =
    "lirovan-paginate: %1: warning: 1 ChordPro directive was left out: tempo\n";

} // namespace

// Qt Test calls the private slots in the order they are declared here, except init() and the _data
// functions, which it calls around the tests they serve. A new test needs its declaration in this
// section, and a table must be named after its test plus _data, or Qt Test will not connect the
// two.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    // Called by Qt Test before each test function and again before each row of a table, so no row
    // sees files that another row left behind.
    void init();

    void prints_help_and_version();
    void usage_errors_exit_2_data();
    void usage_errors_exit_2();
    void writes_the_yamaha_file_beside_its_source();
    void replaces_an_existing_output();
    void converts_with_options_data();
    void converts_with_options();
    void json_reports_each_result_data();
    void json_reports_each_result();
    void json_reports_wrapped_lines();
    void json_is_written_as_qt_writes_it_data();
    void json_is_written_as_qt_writes_it();
    void json_prints_one_line_per_file_in_order();
    void chord_options_move_only_the_chords_data();
    void chord_options_move_only_the_chords();
    void transposed_output_keeps_its_name();
    void writes_to_standard_output();
    void reads_standard_input_data();
    void reads_standard_input();
    void prints_every_written_path_for_an_output_folder();
    void refuses_to_write_its_source_data();
    void refuses_to_write_its_source();
    void refuses_to_write_another_source_of_the_run();
    void keeps_an_earlier_output_of_the_same_run();
    void skips_its_own_outputs_in_a_batch_data();
    void skips_its_own_outputs_in_a_batch();
    void reports_a_failing_file_and_goes_on_data();
    void reports_a_failing_file_and_goes_on();
    void failed_write_leaves_no_file_data();
    void failed_write_leaves_no_file();
    void failing_conversion_keeps_the_earlier_output();
    void failed_replacement_keeps_the_earlier_output();
    void windows_refusal_keeps_the_earlier_output_data();
    void windows_refusal_keeps_the_earlier_output();
    void writes_the_calibration_file_data();
    void writes_the_calibration_file();
    void json_names_the_source_format_data();
    void json_names_the_source_format();
    void writes_a_chordpro_song_as_txt_data();
    void writes_a_chordpro_song_as_txt();
    void reads_a_chordpro_song_from_standard_input();
    void each_song_of_a_file_is_an_output_data();
    void each_song_of_a_file_is_an_output();
    void json_lists_the_songs_of_a_file();
    void comments_are_cues_unless_left_out_data();
    void comments_are_cues_unless_left_out();
    void reports_a_failing_calibration_write();

private:
    // Gives back the exit code and the two output streams of one run. The input is what the
    // program reads from standard input, which matters only where "-" is among the arguments.
    Run run(const QStringList& arguments, const QByteArray& input = {});
    // Makes an absolute path inside the current temporary folder. It needs dir_ to be set, so it
    // can be used in a test body but not in a _data function, which runs before init() has made
    // the folder for its rows.
    QString path(const QString& relative) const { return dir_->filePath(relative); }
    void copy_fixture(const QString& name, const QString& as);
    void write(const QString& relative, const QByteArray& bytes);
    QByteArray contents(const QString& relative) const;
    QStringList all_files() const;

    // Owned through a pointer because a QTemporaryDir cannot be assigned: init() puts a new object
    // here for each row, and the replaced object deletes its folder with everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCli::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // When this check fails, Qt Test does not go on to the test function, so a test body can count
    // on a usable folder.
    QVERIFY(dir_->isValid());
}

// Hands the temporary folder to the converter's runner along with the arguments. The tests name
// files relative to that folder, and look for the results there through path().
Run TestCli::run(const QStringList& arguments, const QByteArray& input) {
    return run_converter(dir_->path(), arguments, input);
}

// The target name may differ from the fixture's and may include folders, which write() creates.
// That lets one fixture appear under several names and extensions.
void TestCli::copy_fixture(const QString& name, const QString& as) {
    write(as, fixture(name));
}

// Writes the bytes unchanged and makes the parent folders first. The checks in here return from
// this helper only: after a failed write the test is marked as failed, but its body still runs on
// to the next statement.
void TestCli::write(const QString& relative, const QByteArray& bytes) {
    // mkpath() also succeeds when the folder is there already, so several files can go into one
    // folder. If it cannot make the folder, the open() below fails and reports it.
    QDir(dir_->path()).mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed when this function returns, so its bytes have been handed to the system
    // before a test starts the converter.
    QCOMPARE(file.write(bytes), bytes.size());
}

// Reads without text translation, so CR LF and LF stay different in the comparisons. A file that
// cannot be opened gives "<missing>" and not empty bytes, or else an absent file would pass for an
// empty one.
QByteArray TestCli::contents(const QString& relative) const {
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry below the folder, relative and sorted, hidden temporary files included.
QStringList TestCli::all_files() const {
    QStringList files;
    // AllEntries lists folders as entries of their own: a file songs/song.txt yields both "songs"
    // and "songs/song.txt". Expected lists have to name the folders too.
    QDirIterator it(dir_->path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(dir_->path()).relativeFilePath(it.next()));
    }
    // The iterator promises no order, so the list is sorted before it is compared. The order is by
    // character code: "song.txt" comes before "song_YAMAHA.txt" because a full stop sorts before
    // an underscore.
    files.sort();
    return files;
}

// Neither option needs a FILE: both end with code 0 where a run without FILE would otherwise be a
// usage error.
void TestCli::prints_help_and_version() {
    const Run help = run({QStringLiteral("--help")});
    QCOMPARE(help.exit_code, 0);
    QVERIFY2(help.out.startsWith("Usage: lirovan-paginate [options] FILE...\n"),
             help.out.left(80).constData());
    // Looks for each piece anywhere in the help text, so the order and the wording around the
    // options may change freely. The piece that is missing becomes the failure message.
    for (const char* part :
         {"FILE...", "--lines <N>", "--chars <N>", "--encoding <NAME>", "--no-smart",
          "--hide-chords", "--output <PATH>", "--output-dir <DIR>", "--json",
          "--calibration <PATH>", "--version", "--wrap", "--wrap-indent <N>", "--transpose <N>",
          "--spelling <NAME>", "--sounding", "--chord-names <NAME>"}) {
        QVERIFY2(help.out.contains(part), part);
    }
    QVERIFY(help.err.isEmpty());

    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Run version = run({option});
        QCOMPARE(version.exit_code, 0);
        // The macro sits between two string literals that the compiler joins, so the build has to
        // define LIROVAN_VERSION as a quoted string; a bare number would not compile.
        QCOMPARE(version.out, QByteArray("lirovan-paginate " LIROVAN_VERSION "\n"));
    }
}

// Each row pairs a wrong command line with the start of its message, without the program name.
// Most rows name song.txt, which exists, so that the option is the only thing wrong.
void TestCli::usage_errors_exit_2_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString song = SONG;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--colour"), song}
                                    << QStringLiteral("Unknown option 'colour'");
    QTest::newRow("missing value") << QStringList{song, QStringLiteral("--lines")}
                                   << QStringLiteral("Missing value after '--lines'");
    QTest::newRow("lines not a number")
        << QStringList{QStringLiteral("-l"), QStringLiteral("ten"), song}
        << QStringLiteral("--lines: 'ten' is not a whole number");
    // The rows for 5 and 41 lie just outside the range of 6 to 40, one on each side. The second is
    // written as --lines=41, so the joined form of an option is covered too.
    QTest::newRow("lines 5") << QStringList{QStringLiteral("--lines"), QStringLiteral("5"), song}
                             << QStringLiteral("--lines must be between 6 and 40 (got 5)");
    QTest::newRow("lines 41") << QStringList{QStringLiteral("--lines=41"), song}
                              << QStringLiteral("--lines must be between 6 and 40 (got 41)");
    QTest::newRow("chars not a number")
        << QStringList{QStringLiteral("-c"), QStringLiteral("5x"), song}
        << QStringLiteral("--chars: '5x' is not a whole number");
    // The upper bound in the message, 2147483647, is the largest 32-bit signed integer; in effect
    // only the lower bound of 1 restricts a user.
    QTest::newRow("chars 0") << QStringList{QStringLiteral("--chars"), QStringLiteral("0"), song}
                             << QStringLiteral("--chars must be between 1 and 2147483647 (got 0)");
    QTest::newRow("unknown encoding")
        << QStringList{QStringLiteral("-e"), QStringLiteral("latin1"), song}
        << QStringLiteral("--encoding: 'latin1' is not cp1252 or utf-8");
    QTest::newRow("no FILE") << QStringList{QStringLiteral("-l"), QStringLiteral("6")}
                             << QStringLiteral("no FILE given");
    QTest::newRow("-o with two files")
        << QStringList{QStringLiteral("-o"), QStringLiteral("out.txt"), song,
                       QStringLiteral("b.txt")}
        << QStringLiteral("-o takes one FILE only");
    QTest::newRow("-o and -d") << QStringList{QStringLiteral("-o"), QStringLiteral("out.txt"),
                                              QStringLiteral("-d"), QStringLiteral("out"), song}
                               << QStringLiteral("use either -o or -d, not both");
    QTest::newRow("--json with -o") << QStringList{QStringLiteral("--json"), QStringLiteral("-o"),
                                                   QStringLiteral("out.txt"), song}
                                    << QStringLiteral("--json writes no file");
    // The null QString reaches the program as an argument of no characters. It has to be reported
    // as an empty path, and must not make the program take the song's name as the value of -o.
    QTest::newRow("empty -o") << QStringList{QStringLiteral("-o"), QString(), song}
                              << QStringLiteral("--output: the path is empty");
    // Standard input is used up by the first reading, so a second "-" could only see an empty
    // text. The run is refused before anything is converted.
    QTest::newRow("standard input twice")
        << QStringList{QStringLiteral("-"), QStringLiteral("-")}
        << QStringLiteral("standard input (-) can be read only once");
    // With -d the output name is derived from the source name, and "-" has none to derive from.
    QTest::newRow("standard input with -d")
        << QStringList{QStringLiteral("-d"), QStringLiteral("out"), QStringLiteral("-")}
        << QStringLiteral("standard input has no file name to use in DIR; use -o");
    QTest::newRow("--wrap-indent without --wrap")
        << QStringList{QStringLiteral("--wrap-indent"), QStringLiteral("3"), song}
        << QStringLiteral("--wrap-indent applies only with --wrap");
    QTest::newRow("--wrap-indent not a number")
        << QStringList{QStringLiteral("--wrap"), QStringLiteral("--wrap-indent"),
                       QStringLiteral("two"), song}
        << QStringLiteral("--wrap-indent: 'two' is not a whole number");
    // No -c is given here, yet the message has an upper bound of 54. The next row shows the rule:
    // the bound is one less than the line width, so 54 goes with a width of 55.
    QTest::newRow("--wrap-indent negative")
        << QStringList{QStringLiteral("--wrap"), QStringLiteral("--wrap-indent=-1"), song}
        << QStringLiteral("--wrap-indent must be between 0 and 54 (got -1)");
    // A width of 30 allows an indent of at most 29, because a continuation line needs room for at
    // least one character after its indent.
    QTest::newRow("--wrap-indent as wide as --chars")
        << QStringList{QStringLiteral("--wrap"),        QStringLiteral("-c"), QStringLiteral("30"),
                       QStringLiteral("--wrap-indent"), QStringLiteral("30"), song}
        << QStringLiteral("--wrap-indent must be between 0 and 29 (got 30)");
    QTest::newRow("transpose not a number")
        << QStringList{QStringLiteral("--transpose"), QStringLiteral("up"), song}
        << QStringLiteral("--transpose: 'up' is not a whole number");
    // The range is an octave each way, both ends included: 12 and -12 are accepted in the chord
    // tests further down, while 13 here and -13 below are refused.
    QTest::newRow("transpose 13") << QStringList{QStringLiteral("--transpose"),
                                                 QStringLiteral("13"), song}
                                  << QStringLiteral(
                                         "--transpose must be between -12 and 12 (got 13)");
    QTest::newRow("transpose -13")
        << QStringList{QStringLiteral("--transpose=-13"), song}
        << QStringLiteral("--transpose must be between -12 and 12 (got -13)");
    QTest::newRow("unknown chord writing")
        << QStringList{QStringLiteral("--write-chords"), QStringLiteral("roman"), song}
        << QStringLiteral("--write-chords: 'roman' is not letters, latin, german or nashville");
    QTest::newRow("unknown spelling")
        << QStringList{QStringLiteral("--spelling"), QStringLiteral("sharp"), song}
        << QStringLiteral("--spelling: 'sharp' is not auto, sharps or flats");
    QTest::newRow("unknown chord names")
        << QStringList{QStringLiteral("--chord-names"), QStringLiteral("italian"), song}
        << QStringLiteral(
               "--chord-names: 'italian' is not letters, letters-extended, german or latin");
    QTest::newRow("calibration with FILE")
        << QStringList{QStringLiteral("--calibration"), QStringLiteral("cal.txt"), song}
        << QStringLiteral("--calibration writes only the calibration file");
}

void TestCli::usage_errors_exit_2() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // A valid source is in place, so a program that overlooked the wrong option would go on to
    // convert it. The listing at the end would then show an extra file.
    copy_fixture(MORNING_ROAD, SONG);
    const Run result = run(arguments);
    QCOMPARE(result.exit_code, 2);
    const QString err = QString::fromUtf8(result.err);
    // Only the beginning is compared, since more text follows the message; the next check asks
    // that it points the user to --help.
    QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: ") + message), qPrintable(err));
    QVERIFY(err.contains(QStringLiteral("--help")));
    QVERIFY(result.out.isEmpty());
    QCOMPARE(all_files(), QStringList{SONG});
}

// The plain case with no options: 16 lines a page, output next to the source, the written path on
// standard output and silence on standard error.
void TestCli::writes_the_yamaha_file_beside_its_source() {
    copy_fixture(MORNING_ROAD, SONG);
    const Run result = run({SONG});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, native_line(SONG_OUTPUT));
    QCOMPARE(contents(SONG_OUTPUT), fixture(LINES16));
    // The source must come through byte for byte unchanged, not merely still be there.
    QCOMPARE(contents(SONG), fixture(MORNING_ROAD));
    QCOMPARE(all_files(), (QStringList{SONG, SONG_OUTPUT}));
}

void TestCli::replaces_an_existing_output() {
    copy_fixture(MORNING_ROAD, SONG);
    // The old output is 20 copies of a 51-byte line, 1020 bytes. Had the new text been written
    // over it without cutting the file, the end of the old text would remain after it and the
    // comparison would fail.
    write(SONG_OUTPUT,
          QByteArray("an older and much longer output that must go away\r\n").repeated(20));
    const Run result = run({QStringLiteral("--lines"), QStringLiteral("6"), SONG});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(contents(SONG_OUTPUT), fixture(LINES6));
}

// The warning column holds the text after "lirovan-paginate: song.txt: ", without the line end. An
// empty one means that standard error must stay empty.
void TestCli::converts_with_options_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("warning");

    const QString smart = QStringLiteral("smart_and_foreign.txt");
    const QString cp1252 = QStringLiteral("cp1252_source.txt");
    // The two characters are the ones the UTF-8 rows show as E4 B8 AD and F0 9F 8E B8. Each
    // becomes a single question mark, also the second, which takes two units in a QString.
    const QString replaced = QStringLiteral(
        "warning: 2 characters that Windows-1252 cannot hold were written as \"?\", the first on "
        "output line 3");

    QTest::newRow("worked example, -l 6")
        << MORNING_ROAD << QStringList{QStringLiteral("-l"), QStringLiteral("6")} << fixture(LINES6)
        << QString();
    QTest::newRow("worked example, --lines=6")
        << MORNING_ROAD << QStringList{QStringLiteral("--lines=6")} << fixture(LINES6) << QString();
    // Chord lines disappear but headers stay, even [Intro] and [Outro], which then have nothing
    // below them. The lyric lines keep their order.
    QTest::newRow("worked example, chords hidden")
        << MORNING_ROAD
        << QStringList{QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("--hide-chords")}
        << crlf_lines({"Morning Road", "", "[Intro]", "", "[Verse 1]",
                       "Walking down the morning road", "Singing softly on my own", "", "[Chorus]",
                       "Hold on, hold on", "Till the day is done", "", "[Outro]"})
        << QString();
    // The run succeeds and leaves the names as they stand. The only sign that they were not read
    // as chords is the note, which offers the option to use.
    QTest::newRow("Latin names read as letters: a note names the notation")
        << QStringLiteral("latin_names.txt")
        << QStringList{QStringLiteral("-l"), QStringLiteral("6")}
        << crlf_lines({"Cielito", "", "[Estrofa]", "Sol           Re7", "De la sierra morena",
                       "Re7             Sol", "Cielito lindo vienen bajando"})
        << QStringLiteral("note: the chords look like Latin names (Do, Re, Mi); try "
                          "--chord-names latin");
    // Up two half steps makes Re7 into Mi7 and Sol into La. La is one letter shorter, so one more
    // space follows it, and the next chord stays above the same syllable.
    QTest::newRow("Latin names read as Latin: no note")
        << QStringLiteral("latin_names.txt") << QStringList{QStringLiteral("-l"),
                                                            QStringLiteral("16"),
                                                            QStringLiteral("--chord-names"),
                                                            QStringLiteral("latin"),
                                                            QStringLiteral("--transpose"),
                                                            QStringLiteral("2")}
        << crlf_lines({"Cielito", "", "[Estrofa]", "La            Mi7", "De la sierra morena",
                       "Mi7             La", "Cielito lindo vienen bajando"})
        << QString();
    // Only the notation changes here, not the key: Sol is G and Re7 is D7. The spaces grow by as
    // many letters as each name loses, so the columns hold.
    QTest::newRow("Latin names written as letters")
        << QStringLiteral("latin_names.txt")
        << QStringList{QStringLiteral("-l"),
                       QStringLiteral("16"),
                       QStringLiteral("--chord-names"),
                       QStringLiteral("latin"),
                       QStringLiteral("--write-chords"),
                       QStringLiteral("letters")}
        << crlf_lines({"Cielito", "", "[Estrofa]", "G             D7", "De la sierra morena",
                       "D7              G", "Cielito lindo vienen bajando"})
        << QString();
    // The numbers mean nothing without a key, so a [Key G] line is put before the title. In G the
    // chord D7 is the fifth degree with a seventh, written 57: a 5 and then a 7, not fifty-seven.
    QTest::newRow("Nashville numbers name their key first")
        << QStringLiteral("latin_names.txt")
        << QStringList{QStringLiteral("-l"),
                       QStringLiteral("16"),
                       QStringLiteral("--chord-names"),
                       QStringLiteral("latin"),
                       QStringLiteral("--write-chords"),
                       QStringLiteral("nashville")}
        << crlf_lines({"[Key G]", "Cielito", "", "[Estrofa]", "1             57",
                       "De la sierra morena", "57              1", "Cielito lindo vienen bajando"})
        << QString();
    // One chord line is taken and moved to A and E, while the line with C+ and D7sus4 is left
    // alone as a whole, its two G chords included. The warning counts output lines from 1, so the
    // line below [Verse] is number 2.
    QTest::newRow("a chord line the letter rule does not take is named, not moved")
        << QStringLiteral("extended_chords.txt")
        << QStringList{QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("--transpose"),
                       QStringLiteral("2")}
        << crlf_lines({"[Verse]", "G    C+    D7sus4    G", "Walking down the morning road",
                       "A       E", "Singing softly"})
        << QStringLiteral("warning: 1 chord line not moved (output line 2)");
    // Three empty lines come before Chorus: one separates the parts, and two fill the page of six
    // so that Chorus starts the next page.
    QTest::newRow("page labels, CR LF source")
        << QStringLiteral("page_labels_crlf.txt")
        << QStringList{QStringLiteral("-l"), QStringLiteral("6")}
        << crlf_lines({"Verse 1:", "Am    Dm    E7", "Words in the first line", "", "", "",
                       "Chorus", "", "C", "Sing it", "F   G", "Sing it again", "x2"})
        << QString();
    // By default typographic marks become plain ones: the curly apostrophe turns into ' and the
    // ellipsis into three full stops. The replacement warning is about other characters and
    // appears with or without --no-smart.
    QTest::newRow("smart punctuation, cp1252")
        << smart << QStringList() << QByteArray("Hello there\r\nDon't stop...\r\nSing ? and ?\r\n")
        << replaced;
    // Windows-1252 has its own bytes for the two marks, 92 for the apostrophe and 85 for the
    // ellipsis, so keeping them adds nothing to the count of replaced characters.
    QTest::newRow("typographic marks kept, cp1252")
        << smart << QStringList{QStringLiteral("--no-smart")}
        << QByteArray("Hello there\r\nDon\x92t stop\x85\r\nSing ? and ?\r\n") << replaced;
    QTest::newRow("utf-8 holds everything")
        << smart << QStringList{QStringLiteral("-e"), QStringLiteral("utf-8")}
        << QByteArray("Hello there\r\nDon't stop...\r\nSing \xE4\xB8\xAD and \xF0\x9F\x8E\xB8\r\n")
        << QString();
    // The value is accepted whatever its case: UTF-8 has to work like utf-8. The kept marks now
    // take three bytes each, E2 80 99 and E2 80 A6.
    QTest::newRow("encoding name in capitals")
        << smart
        << QStringList{QStringLiteral("--no-smart"), QStringLiteral("--encoding"),
                       QStringLiteral("UTF-8")}
        << QByteArray("Hello there\r\nDon\xE2\x80\x99t stop\xE2\x80\xA6\r\nSing \xE4\xB8\xAD and "
                      "\xF0\x9F\x8E\xB8\r\n")
        << QString();
    // The source has é as the single byte E9, which is not valid UTF-8 in that place, so it must
    // be read as Windows-1252. Written back it is E9 again; the next row expects the two bytes C3
    // A9.
    QTest::newRow("Windows-1252 source to cp1252")
        << cp1252 << QStringList() << QByteArray("Caf\xE9 \"ol\xE9\"\r\n") << QString();
    QTest::newRow("Windows-1252 source to utf-8")
        << cp1252 << QStringList{QStringLiteral("-e"), QStringLiteral("utf-8")}
        << QByteArray("Caf\xC3\xA9 \"ol\xC3\xA9\"\r\n") << QString();
    QTest::newRow("UTF-16 source") << QStringLiteral("utf16le_source.txt") << QStringList()
                                   << QByteArray("Hello there\r\nCaf\xE9\r\n") << QString();
    // The continuation line starts with two spaces, the indent used when --wrap-indent is not
    // given. The next row sets it to 0, and the C then stands at the margin.
    QTest::newRow("worked example wrapped to 30 characters")
        << MORNING_ROAD
        << QStringList{QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("-c"),
                       QStringLiteral("30"), QStringLiteral("--wrap")}
        << crlf_lines(wrapped_morning_road(QStringLiteral("  C"))) << QString();
    QTest::newRow("worked example wrapped without indent")
        << MORNING_ROAD << QStringList{QStringLiteral("-l"),     QStringLiteral("6"),
                                       QStringLiteral("-c"),     QStringLiteral("30"),
                                       QStringLiteral("--wrap"), QStringLiteral("--wrap-indent=0")}
        << crlf_lines(wrapped_morning_road(QStringLiteral("C"))) << QString();
    // Without -c the 32 characters of the intro line fit, so --wrap has nothing to do and the
    // result must equal the unwrapped fixture.
    QTest::newRow("--wrap with nothing too long")
        << MORNING_ROAD
        << QStringList{QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("--wrap")}
        << fixture(LINES6) << QString();
}

void TestCli::converts_with_options() {
    QFETCH(QString, source);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(QString, warning);

    copy_fixture(source, SONG);
    // The source comes last, after the options of the row. The arguments are a copy fetched for
    // this row, so appending to them does not touch the table.
    const Run result = run(arguments << SONG);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, native_line(SONG_OUTPUT));
    QCOMPARE(contents(SONG_OUTPUT), output);
    const QByteArray expected_err =
        warning.isEmpty()
            ? QByteArray()
            : QStringLiteral("lirovan-paginate: song.txt: %1\n").arg(warning).toUtf8();
    QCOMPARE(result.err, expected_err);
}

// Expected values for one JSON object per row. Line numbers count from 1 over the whole output,
// and the page sizes must add up to the number of lines.
void TestCli::json_reports_each_result_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("page_sizes");
    QTest::addColumn<int>("chord_pairs");
    QTest::addColumn<int>("padding_lines");
    QTest::addColumn<int>("removed_page_labels");
    QTest::addColumn<QList<int>>("long_line_numbers");

    const QString utf8 = QStringLiteral("UTF-8");
    // 6 + 6 + 6 + 2 makes the 20 lines of the fixture, one of which is padding.
    QTest::newRow("worked example, 6 lines")
        << MORNING_ROAD << QStringList{QStringLiteral("--lines"), QStringLiteral("6")} << utf8
        << expected_lines(LINES6) << QList<int>{6, 6, 6, 2} << 4 << 1 << 0 << QList<int>();
    QTest::newRow("worked example, 30 characters")
        << MORNING_ROAD
        << QStringList{QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("-c"),
                       QStringLiteral("30")}
        << utf8 << expected_lines(LINES6) << QList<int>{6, 6, 6, 2} << 4 << 1 << 0 << QList<int>{4};
    // 16 + 3 makes 19 lines, one fewer than at 6 lines a page, because no padding is needed here.
    QTest::newRow("worked example, default 16 lines")
        << MORNING_ROAD << QStringList() << utf8 << expected_lines(LINES16) << QList<int>{16, 3}
        << 4 << 0 << 0 << QList<int>();
    // The 13 lines fall into pages of 6, 6 and 1. Two of the three empty lines before Chorus are
    // padding, and two page labels of the source are left out of the text.
    QTest::newRow("page labels, CR LF source")
        << QStringLiteral("page_labels_crlf.txt")
        << QStringList{QStringLiteral("-l"), QStringLiteral("6")} << utf8
        << QStringList{"Verse 1:",
                       "Am    Dm    E7",
                       "Words in the first line",
                       "",
                       "",
                       "",
                       "Chorus",
                       "",
                       "C",
                       "Sing it",
                       "F   G",
                       "Sing it again",
                       "x2"}
        << QList<int>{6, 6, 1} << 3 << 2 << 2 << QList<int>();
    QTest::newRow("Windows-1252 source")
        << QStringLiteral("cp1252_source.txt") << QStringList() << QStringLiteral("Windows-1252")
        << QStringList{QStringLiteral("Café \"olé\"")} << QList<int>{1} << 0 << 0 << 0
        << QList<int>();
    // With a limit of 4 characters "Hello there" is too long, but "Café" just fits. It is counted
    // in characters and not in UTF-8 bytes, of which it has 5.
    QTest::newRow("UTF-16 source")
        << QStringLiteral("utf16le_source.txt")
        << QStringList{QStringLiteral("-c"), QStringLiteral("4")} << QStringLiteral("UTF-16 LE")
        << QStringList{QStringLiteral("Hello there"), QStringLiteral("Café")} << QList<int>{2} << 0
        << 0 << 0 << QList<int>{1};
}

void TestCli::json_reports_each_result() {
    QFETCH(QString, source);
    QFETCH(QStringList, arguments);
    QFETCH(QString, encoding);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, page_sizes);
    QFETCH(int, chord_pairs);
    QFETCH(int, padding_lines);
    QFETCH(int, removed_page_labels);
    QFETCH(QList<int>, long_line_numbers);

    copy_fixture(source, QStringLiteral("songs/") + SONG);
    // The needless "./" shows whether the source is reported exactly as it was given; a tidied
    // path would read songs/song.txt and fail the comparison below.
    const QString given = QStringLiteral("songs/./") + SONG;
    const Run result = run(arguments << QStringLiteral("--json") << given);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    QVERIFY(result.out.endsWith('\n'));
    // One object takes exactly one line, so a reader can split the output at line ends. A line end
    // inside the object would break that.
    QCOMPARE(result.out.count('\n'), 1);

    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(result.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject returns its keys in sorted order, so this list has to be alphabetical. It is
    // also complete: a new key in the JSON fails here until it is added. The key wrapped_lines
    // belongs to runs with --wrap and is absent.
    QStringList keys{"capo",         "chord_pairs",     "lines",        "long_line_numbers",
                     "moved_chords", "padding_lines",   "pages",        "removed_page_labels",
                     "source",       "source_encoding", "source_format"};
    QCOMPARE(object.keys(), keys);
    QCOMPARE(object.value("source_format").toString(), QStringLiteral("text"));
    QCOMPARE(object.value("source").toString(), given);
    QCOMPARE(object.value("source_encoding").toString(), encoding);
    QCOMPARE(object.value("lines").toVariant().toStringList(), lines);
    QStringList joined;
    QList<int> sizes;
    for (const QJsonValue& page : object.value("pages").toArray()) {
        const QStringList page_lines = page.toVariant().toStringList();
        sizes.append(int(page_lines.size()));
        joined += page_lines;
    }
    QCOMPARE(sizes, page_sizes);
    // The pages put end to end must give the same text as the flat list, so no line is lost,
    // doubled or moved at a page break.
    QCOMPARE(joined, lines);
    // The default of -1 is what a missing key or a value that is not a number gives. With a
    // default of 0 such an error would pass wherever 0 is expected.
    QCOMPARE(object.value("chord_pairs").toInt(-1), chord_pairs);
    QCOMPARE(object.value("padding_lines").toInt(-1), padding_lines);
    QCOMPARE(object.value("removed_page_labels").toInt(-1), removed_page_labels);
    QList<int> numbers;
    for (const QJsonValue& number : object.value("long_line_numbers").toArray()) {
        numbers.append(number.toInt(-1));
    }
    QCOMPARE(numbers, long_line_numbers);
    // Only the worked example states a capo ("Capo: 2nd fret"); nothing is transposed here.
    QCOMPARE(object.value("capo").toInt(-1), source == MORNING_ROAD ? 2 : 0);
    QCOMPARE(object.value("moved_chords").toInt(-1), 0);
    // The folder still holds just the source, because --json reports the result and writes no
    // file.
    QCOMPARE(all_files(), (QStringList{QStringLiteral("songs"), QStringLiteral("songs/song.txt")}));
}

// The sources are named b, missing, a, which is not alphabetical, so the rows show that the order
// is that of the command line. The missing file gets no row, only a line on standard error and
// exit code 1.
void TestCli::json_prints_one_line_per_file_in_order() {
    copy_fixture(QStringLiteral("cp1252_source.txt"), QStringLiteral("b.txt"));
    copy_fixture(MORNING_ROAD, QStringLiteral("a.txt"));
    const Run result = run({QStringLiteral("--json"), QStringLiteral("b.txt"),
                            QStringLiteral("missing.txt"), QStringLiteral("a.txt")});
    QCOMPARE(result.exit_code, 1);
    const QList<QByteArray> rows = result.out.split('\n');
    // Two objects, each ending in a line end, split into three pieces, the last of them empty.
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(2).isEmpty());
    // Written as UTF-8, not escaped.
    QVERIFY(rows.at(0).contains("\"Caf\xC3\xA9 \\\"ol\xC3\xA9\\\"\""));
    QCOMPARE(QJsonDocument::fromJson(rows.at(0)).object().value("source").toString(),
             QStringLiteral("b.txt"));
    QCOMPARE(QJsonDocument::fromJson(rows.at(1)).object().value("source").toString(),
             QStringLiteral("a.txt"));
    QVERIFY(result.err.startsWith("lirovan-paginate: missing.txt: "));
    QCOMPARE(result.err.count('\n'), 1);
}

// With "-o -" standard output carries the song itself, so the usual line with the written path
// must not appear among its bytes.
void TestCli::writes_to_standard_output() {
    copy_fixture(MORNING_ROAD, SONG);
    const Run result = run({QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("-o"),
                            QStringLiteral("-"), SONG});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, fixture(LINES6));
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(all_files(), QStringList{SONG});
}

// An empty name in the written column means that the result is expected on standard output and not
// in a file.
void TestCli::reads_standard_input_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");

    QTest::newRow("to standard output") << QStringList{QStringLiteral("-")} << QString();
    QTest::newRow("to standard output with -o -")
        << QStringList{QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-")} << QString();
    QTest::newRow("to a file with -o")
        << QStringList{QStringLiteral("-o"), QStringLiteral("out.txt"), QStringLiteral("-")}
        << QStringLiteral("out.txt");
}

void TestCli::reads_standard_input() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);

    // The program gets the song as bytes on standard input. No source file is put in the folder,
    // so the listing below has to be empty when nothing is written.
    const Run result = run(QStringList{QStringLiteral("-l"), QStringLiteral("6")} + arguments,
                           fixture(MORNING_ROAD));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    if (written.isEmpty()) {
        QCOMPARE(result.out, fixture(LINES6));
        QCOMPARE(all_files(), QStringList());
    } else {
        QCOMPARE(result.out, native_line(written));
        QCOMPARE(contents(written), fixture(LINES6));
    }

    // A second run with the same input shows what the JSON gives as the source when there is no
    // file name: the "-" of the command line.
    const Run json = run({QStringLiteral("--json"), QStringLiteral("-")}, fixture(MORNING_ROAD));
    QCOMPARE(json.exit_code, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out).object().value("source").toString(),
             QStringLiteral("-"));
}

// The folder out/new does not exist beforehand and both levels have to be made. The slash at its
// end must not be doubled in the printed paths, and each output keeps its own extension, .txt or
// .song.
void TestCli::prints_every_written_path_for_an_output_folder() {
    copy_fixture(MORNING_ROAD, QStringLiteral("songs/a.txt"));
    copy_fixture(QStringLiteral("cp1252_source.txt"), QStringLiteral("b.song"));
    const Run result =
        run({QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("-d"),
             QStringLiteral("out/new/"), QStringLiteral("songs/a.txt"), QStringLiteral("b.song")});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, native_line(QStringLiteral("out/new/a_YAMAHA.txt")) +
                             native_line(QStringLiteral("out/new/b_YAMAHA.song")));
    QCOMPARE(contents(QStringLiteral("out/new/a_YAMAHA.txt")), fixture(LINES6));
    QCOMPARE(contents(QStringLiteral("out/new/b_YAMAHA.song")),
             QByteArray("Caf\xE9 \"ol\xE9\"\r\n"));
    // With -d the output goes to the folder instead of beside the source, not to both places.
    QVERIFY(!QFile::exists(path(QStringLiteral("songs/a_YAMAHA.txt"))));
}

// The setup column names what the test body has to put in the folder first. It is a word and not a
// path, because the temporary folder of the row does not exist yet when this table is filled.
void TestCli::refuses_to_write_its_source_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("same path") << QString() << QStringList{QStringLiteral("-o"), SONG, SONG};
    // The folder x has to exist for this path to lead anywhere: POSIX systems look up x before
    // they follow "..".
    QTest::newRow("different spelling")
        << QStringLiteral("folder")
        << QStringList{QStringLiteral("-o"), QStringLiteral("./x/../song.txt"), SONG};
    QTest::newRow("source spelled differently")
        << QStringLiteral("folder")
        << QStringList{QStringLiteral("-o"), SONG, QStringLiteral("x/.././song.txt")};
    QTest::newRow("absolute path") << QStringLiteral("absolute") << QStringList{SONG};
    QTest::newRow("symbolic link as -o")
        << QStringLiteral("symlink")
        << QStringList{QStringLiteral("-o"), QStringLiteral("link.txt"), SONG};
    // A hard link is a second name for the same file, with nothing in the path that tells it
    // apart. Comparing names is therefore not enough to recognise the source.
    QTest::newRow("hard link as -o")
        << QStringLiteral("hardlink")
        << QStringList{QStringLiteral("-o"), QStringLiteral("hard.txt"), SONG};
    // No -o is given here: the name the program chooses by itself, song_YAMAHA.txt, already leads
    // back to the source.
    QTest::newRow("default output is a link to the source")
        << QStringLiteral("output-link") << QStringList{SONG};
    QTest::newRow("output folder holds a link to the source")
        << QStringLiteral("folder-link")
        << QStringList{QStringLiteral("-d"), QStringLiteral("x"), SONG};
}

void TestCli::refuses_to_write_its_source() {
    QFETCH(QString, setup);
    QFETCH(QStringList, arguments);

    copy_fixture(MORNING_ROAD, SONG);
    const QString source = path(SONG);
    if (setup == "folder") {
        QVERIFY(QDir(dir_->path()).mkdir("x"));
    } else if (setup == "absolute") {
        // Puts "-o" and the absolute path before the source. The second prepend comes out in
        // front, which gives -o, path, song.txt.
        arguments.prepend(path(SONG));
        arguments.prepend(QStringLiteral("-o"));
    } else if (setup == "symlink") {
        LIROVAN_SYMBOLIC_LINK(source, path("link.txt"));
    } else if (setup == "hardlink") {
        // Without an error code argument this call throws when the link cannot be made, so the
        // test cannot go on with a missing link.
        std::filesystem::create_hard_link(QFile::encodeName(source).toStdString(),
                                          QFile::encodeName(path("hard.txt")).toStdString());
    } else if (setup == "output-link") {
        // The target is relative and is looked up from the folder of the link itself. Link and
        // source are side by side, so song.txt is the right target.
        LIROVAN_SYMBOLIC_LINK(SONG, path(SONG_OUTPUT));
    } else if (setup == "folder-link") {
        QVERIFY(QDir(dir_->path()).mkdir("x"));
        // This link lies in the folder x, where a relative song.txt would mean x/song.txt, so it
        // gets the absolute path of the source.
        LIROVAN_SYMBOLIC_LINK(source, path(QStringLiteral("x/") + SONG_OUTPUT));
    }
    const Run result = run(arguments);
    QCOMPARE(result.exit_code, 1);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.contains(QStringLiteral(": refusing to write ")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("it is the source file")), qPrintable(err));
    // The message leads with the source as the user spelled it, here the last argument, even when
    // that is x/.././song.txt.
    QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: ") + arguments.constLast() + ": "),
             qPrintable(err));
    QVERIFY(result.out.isEmpty());
    // The check that matters most: writing through a link would have replaced the song with its
    // own converted form.
    QCOMPARE(contents(SONG), fixture(MORNING_ROAD));
}

// A batch leaves out a source named as an output, so the other source here has a name of its
// own and is reached through a hard link that has the output's name.
void TestCli::refuses_to_write_another_source_of_the_run() {
    copy_fixture(MORNING_ROAD, SONG);
    copy_fixture(QStringLiteral("cp1252_source.txt"), QStringLiteral("kept.txt"));
    std::filesystem::create_hard_link(QFile::encodeName(path("kept.txt")).toStdString(),
                                      QFile::encodeName(path(SONG_OUTPUT)).toStdString());
    // The default output of song.txt is by now another name for kept.txt, which is also a source.
    // The refusal stops only song.txt: kept.txt is still converted to its own output, and the exit
    // code is 1 because one file failed.
    const Run result = run({SONG, QStringLiteral("kept.txt")});
    QCOMPARE(result.exit_code, 1);
    QVERIFY2(result.err.startsWith(
                 "lirovan-paginate: song.txt: refusing to write song_YAMAHA.txt: it is the "
                 "source file kept.txt"),
             result.err.constData());
    QCOMPARE(contents(QStringLiteral("kept.txt")), fixture(QStringLiteral("cp1252_source.txt")));
    QCOMPARE(result.out, native_line(QStringLiteral("kept_YAMAHA.txt")));
    QCOMPARE(contents(QStringLiteral("kept_YAMAHA.txt")), QByteArray("Caf\xE9 \"ol\xE9\"\r\n"));
}

// All files in the second column are real songs that exist in the folder. The last column lists,
// in the order printed, what the run may write; the note is the whole of standard error.
void TestCli::skips_its_own_outputs_in_a_batch_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<QStringList>("written");

    const QByteArray two =
        "lirovan-paginate: skipped 2 files that are outputs of this program (\u2026_YAMAHA.txt); "
        "name one alone to convert it anyway\n";
    const QByteArray one =
        "lirovan-paginate: skipped 1 file that is an output of this program (\u2026_YAMAHA.txt); "
        "name it alone to convert it anyway\n";
    // As after a run over the same folder, sources and outputs are both named. The outputs are
    // skipped as sources but are still replaced as the results of a.txt and b.txt.
    QTest::newRow("second run over a folder")
        << QStringList{} << QStringList{"a.txt", "a_YAMAHA.txt", "b.txt", "b_YAMAHA.txt"} << two
        << QStringList{"a_YAMAHA.txt", "b_YAMAHA.txt"};
    QTest::newRow("second glob into an output folder")
        << QStringList{"-d", "out"} << QStringList{"a.txt", "a_YAMAHA.txt"} << one
        << QStringList{"out/a_YAMAHA.txt"};
    // The numbers are given after the skipping: b.txt becomes 01 although it is the second name on
    // the command line.
    QTest::newRow("numbered set from a glob")
        << QStringList{"--number", "-d", "out"} << QStringList{"a_YAMAHA.txt", "b.txt", "c.txt"}
        << one << QStringList{"out/01 b_YAMAHA.txt", "out/02 c_YAMAHA.txt"};
    QTest::newRow("an output with another extension")
        << QStringList{} << QStringList{"a.song", "a_YAMAHA.song"} << one
        << QStringList{"a_YAMAHA.song"};
    // When all the names are outputs, nothing is converted and nothing is printed on standard
    // output. The exit code is still 0, since a skipped file is not a failure.
    QTest::newRow("only outputs") << QStringList{} << QStringList{"a_YAMAHA.txt", "b_YAMAHA.txt"}
                                  << two << QStringList{};
    // A single name is taken as meant, so it is converted and gets the ending a second time.
    QTest::newRow("an output named alone") << QStringList{} << QStringList{"a_YAMAHA.txt"}
                                           << QByteArray() << QStringList{"a_YAMAHA_YAMAHA.txt"};
    // The ending has to be exactly _YAMAHA at the end of the base name: a missing underscore,
    // small letters or more text after it make the file an ordinary source.
    QTest::newRow("names that only look like outputs")
        << QStringList{} << QStringList{"YAMAHA.txt", "a_yamaha.txt", "a_YAMAHA_live.txt"}
        << QByteArray()
        << QStringList{"YAMAHA_YAMAHA.txt", "a_yamaha_YAMAHA.txt", "a_YAMAHA_live_YAMAHA.txt"};
    // Only the name of the file itself counts, not that of a folder on the way to it.
    QTest::newRow("folder named like an output")
        << QStringList{} << QStringList{"x_YAMAHA/a.txt", "b.txt"} << QByteArray()
        << QStringList{"x_YAMAHA/a_YAMAHA.txt", "b_YAMAHA.txt"};
}

void TestCli::skips_its_own_outputs_in_a_batch() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, note);
    QFETCH(QStringList, written);
    for (const QString& file : files) {
        copy_fixture(MORNING_ROAD, file);
    }
    // The options of the row stand between the page length and the files. All sources have the
    // same content, so each output can be compared with one fixture.
    const Run result = run(QStringList{"-l", "6"} + options + files);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, note);
    QByteArray paths;
    for (const QString& file : written) {
        paths += native_line(file);
        QCOMPARE(contents(file), fixture(LINES6));
    }
    QCOMPARE(result.out, paths);
    // Nothing else was made: no output of an output.
    for (const QString& file : all_files()) {
        // Folders are allowed because -d creates one and a source may lie in one. Any other entry
        // that is neither a source nor an expected output fails the test and is named.
        QVERIFY2(files.contains(file) || written.contains(file) || QFileInfo(path(file)).isDir(),
                 qPrintable(file));
    }
}

// Two sources with the same base name lead to the same output in the folder out. The first one
// keeps it, and the second is refused with the name of the source that got there first, so no
// result is lost without a word.
void TestCli::keeps_an_earlier_output_of_the_same_run() {
    copy_fixture(MORNING_ROAD, QStringLiteral("a/song.txt"));
    copy_fixture(QStringLiteral("cp1252_source.txt"), QStringLiteral("b/song.txt"));
    const Run result =
        run({QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("-d"), QStringLiteral("out"),
             QStringLiteral("a/song.txt"), QStringLiteral("b/song.txt")});
    QCOMPARE(result.exit_code, 1);
    QCOMPARE(result.out, native_line(QStringLiteral("out/song_YAMAHA.txt")));
    QVERIFY(result.err.startsWith(
        "lirovan-paginate: b/song.txt: refusing to write " +
        QDir::toNativeSeparators(QStringLiteral("out/song_YAMAHA.txt")).toUtf8() +
        ": it was written for a/song.txt earlier in this run"));
    QCOMPARE(contents(QStringLiteral("out/song_YAMAHA.txt")), fixture(LINES6));
}

// The reason column is the beginning of the message after the file name; more text may follow it.
void TestCli::reports_a_failing_file_and_goes_on_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << QStringLiteral("no_such.txt")
                                  << lirovan::test::system_words(
                                         lirovan::test::SystemCause::no_such_file, "No such file");
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << QStringLiteral("is a directory");
    // The offset counts bytes from the start of the file, the mark included.
    QTest::newRow("invalid UTF-8 after the mark")
        << QStringLiteral("invalid_after_bom.txt")
        << QStringLiteral("invalid UTF-8 after the byte-order mark at byte offset 9: overlong");
    // The file is FF FE, then A as 41 00, then a lone 42. The units start at offsets 2 and 4, and
    // the one at offset 4 lacks its second byte.
    QTest::newRow("odd UTF-16")
        << QStringLiteral("odd_utf16.txt")
        << QStringLiteral("invalid UTF-16 LE after the byte-order mark at byte offset 4");
}

void TestCli::reports_a_failing_file_and_goes_on() {
    QFETCH(QString, failing);
    QFETCH(QString, reason);

    copy_fixture(QStringLiteral("invalid_after_bom.txt"), QStringLiteral("invalid_after_bom.txt"));
    // The length of 5 is needed because of the zero byte: without it the array would end after the
    // A. The literal is split because A is also a hexadecimal digit, and \xFEA would be read as
    // one escape.
    write(QStringLiteral("odd_utf16.txt"), QByteArray("\xFF\xFE"
                                                      "A\0B",
                                                      5));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.txt")));
    copy_fixture(MORNING_ROAD, SONG);
    const QStringList before = all_files();

    const Run result = run({failing, SONG});
    QCOMPARE(result.exit_code, 1);
    const QString err = QString::fromUtf8(result.err);
    const QString lead = QStringLiteral("lirovan-paginate: %1: ").arg(failing);
    QVERIFY2(err.startsWith(lead + reason), qPrintable(err));
    // The name may not come twice in a row, as it would if the cause, which can name the file by
    // itself, were simply put after the lead.
    QVERIFY2(!err.contains(failing + QStringLiteral(": ") + failing), qPrintable(err));
    QCOMPARE(err.count(u'\n'), 1);
    QCOMPARE(result.out, native_line(SONG_OUTPUT));
    // The good file is converted although the one before it failed. The new name sorts after all
    // the others, so appending it keeps the list in the order that all_files() gives.
    QCOMPARE(all_files(), QStringList(before) << SONG_OUTPUT);
}

// In each row the output cannot be written where it is asked for: twice because a regular file
// stands where a folder is needed, and once because a folder has the name of the output.
void TestCli::failed_write_leaves_no_file_data() {
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("-o below a regular file")
        << QStringList{QStringLiteral("-o"), QStringLiteral("blocker/out.txt"), SONG};
    QTest::newRow("-d below a regular file")
        << QStringList{QStringLiteral("-d"), QStringLiteral("blocker/out"), SONG};
    QTest::newRow("-o names a folder")
        << QStringList{QStringLiteral("-o"), QStringLiteral("folder"), SONG};
}

void TestCli::failed_write_leaves_no_file() {
    QFETCH(QStringList, arguments);

    copy_fixture(MORNING_ROAD, SONG);
    write(QStringLiteral("blocker"), "a file where a folder would be\n");
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    const QStringList before = all_files();

    const Run result = run(arguments);
    QCOMPARE(result.exit_code, 1);
    QVERIFY2(result.err.startsWith("lirovan-paginate: song.txt: "), result.err.constData());
    QVERIFY(result.out.isEmpty());
    // The listing is compared with the one taken before the run and includes hidden entries, so a
    // temporary file left behind would show up here.
    QCOMPARE(all_files(), before);
}

// The source fails while it is being read, so the output of an earlier run must be neither emptied
// nor removed.
void TestCli::failing_conversion_keeps_the_earlier_output() {
    copy_fixture(QStringLiteral("invalid_after_bom.txt"), SONG);
    write(SONG_OUTPUT, "earlier output\r\n");
    const Run result = run({SONG});
    QCOMPARE(result.exit_code, 1);
    QCOMPARE(contents(SONG_OUTPUT), QByteArray("earlier output\r\n"));
    QCOMPARE(all_files(), (QStringList{SONG, SONG_OUTPUT}));
}

void TestCli::failed_replacement_keeps_the_earlier_output() {
    if (!privileges::permission_bits_apply()) {
        QSKIP("permission bits do not stop this user (root, or a Windows folder)");
    }
    copy_fixture(MORNING_ROAD, SONG);
    write(QStringLiteral("locked/") + SONG_OUTPUT, "earlier output\r\n");
    const QString locked = path(QStringLiteral("locked"));
    const QFileDevice::Permissions open = QFile::permissions(locked);
    // Read and search rights without the right to write: the earlier output can still be reached,
    // but no file can be created, renamed or removed in the folder.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const Run result = run({QStringLiteral("-d"), QStringLiteral("locked"), SONG});
    // The rights come back before any check. A failing check returns from the function at once,
    // and a folder that is still locked could not be cleaned up.
    QFile::setPermissions(locked, open);
    QCOMPARE(result.exit_code, 1);
    QVERIFY(result.err.startsWith("lirovan-paginate: song.txt: "));
    QCOMPARE(contents(QStringLiteral("locked/") + SONG_OUTPUT), QByteArray("earlier output\r\n"));
    // Lists hidden entries as well, so a partial file beside the earlier output would be found. It
    // runs after the unlocking.
    QCOMPARE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{SONG_OUTPUT});
}

void TestCli::windows_refusal_keeps_the_earlier_output_data() {
    QTest::addColumn<QString>("hold");
    // The system's words for the cause, by their number: access denied, sharing violation.
    QTest::addColumn<QList<int>>("system_errors");
    QTest::newRow("read-only attribute") << QStringLiteral("read-only") << QList<int>{5};
    QTest::newRow("held open without delete sharing")
        << QStringLiteral("held open") << QList<int>{5, 32};
}

// Windows' own ways to keep a file from being replaced, where POSIX has permission bits: the
// earlier output is kept whole, and no partial file is left.
void TestCli::windows_refusal_keeps_the_earlier_output() {
#ifndef Q_OS_WIN
    QSKIP("the read-only attribute and share modes are Windows'");
#else
    QFETCH(QString, hold);
    QFETCH(QList<int>, system_errors);
    if (hold == QStringLiteral("read-only") && privileges::running_under_wine()) {
        QSKIP("Wine lets a rename replace a read-only file, which Windows refuses");
    }
    copy_fixture(MORNING_ROAD, SONG);
    write(SONG_OUTPUT, "earlier output\r\n");
    const QString output = QDir::toNativeSeparators(path(SONG_OUTPUT));
    // The pointer leads into the data of output, so that string must stay alive and unchanged
    // until the last call that uses name. The cast is valid on Windows, where wchar_t has 16 bits
    // like the units of a QString.
    const auto* name = reinterpret_cast<const wchar_t*>(output.utf16());
    HANDLE held = INVALID_HANDLE_VALUE;
    if (hold == QStringLiteral("read-only")) {
        QVERIFY(SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY));
    } else {
        // Others may still open the file for reading, but neither for writing nor for deletion.
        // Replacing it by a rename needs the latter, so the attempt fails for as long as this
        // handle is open.
        held = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
    }
    const Run result = run({SONG});
    // Handle and attribute are both released before the checks, because a failing check returns at
    // once and the temporary folder could not be deleted while either was in force.
    if (held != INVALID_HANDLE_VALUE) {
        CloseHandle(held);
    }
    SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
    QCOMPARE(result.exit_code, 1);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: song.txt: ") + SONG_OUTPUT +
                            QStringLiteral(": ")),
             qPrintable(err));
    // The system's own text for one of the listed numbers has to be in the message. It is fetched
    // at run time, so the test also holds on a Windows in another language.
    QVERIFY2(std::any_of(system_errors.cbegin(), system_errors.cend(),
                         [&](int error) { return err.contains(qt_error_string(error)); }),
             qPrintable(err));
    QCOMPARE(contents(SONG_OUTPUT), QByteArray("earlier output\r\n"));
    QCOMPARE(all_files(), (QStringList{SONG, SONG_OUTPUT}));
#endif
}

// An empty written column stands for standard output, as in the table for reading standard input.
void TestCli::writes_the_calibration_file_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");

    QTest::newRow("to a file") << QStringList{QStringLiteral("--calibration"),
                                              QStringLiteral("cal.txt")}
                               << QStringLiteral("cal.txt");
    // The option -e utf-8 is accepted but makes no difference: the same 1840 bytes are expected as
    // without it.
    QTest::newRow("always Windows-1252")
        << QStringList{QStringLiteral("-e"), QStringLiteral("utf-8"),
                       QStringLiteral("--calibration"), QStringLiteral("cal.txt")}
        << QStringLiteral("cal.txt");
    QTest::newRow("to standard output")
        << QStringList{QStringLiteral("--calibration"), QStringLiteral("-")} << QString();
}

void TestCli::writes_the_calibration_file() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);

    // Replacing what is there is the bad-input suite's matter.
    const Run result = run(arguments);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    const QByteArray expected = calibration_bytes();
    // Checks the helper and not the program: 40 lines of 46 bytes. If the expected text were
    // changed by mistake, this would say so before the outputs are compared.
    QCOMPARE(expected.size(), 1840);
    if (written.isEmpty()) {
        QCOMPARE(result.out, expected);
    } else {
        QCOMPARE(result.out, native_line(written));
        QCOMPARE(contents(written), expected);
    }
}

void TestCli::reports_a_failing_calibration_write() {
    write(QStringLiteral("blocker"), "a file where a folder would be\n");
    const Run result = run({QStringLiteral("--calibration"), QStringLiteral("blocker/cal.txt")});
    QCOMPARE(result.exit_code, 1);
    // There is no source file to blame, so the message carries the name of the option where
    // otherwise the file stands.
    QVERIFY2(result.err.startsWith("lirovan-paginate: --calibration: "), result.err.constData());
    QVERIFY(result.out.isEmpty());
    QCOMPARE(all_files(), QStringList{QStringLiteral("blocker")});
}

void TestCli::json_names_the_source_format_data() {
    // Not called fixture, because QFETCH makes a local variable with the name of the column, and
    // that would hide the function fixture() in the test body.
    QTest::addColumn<QString>("fixture_name");
    QTest::addColumn<QString>("as");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("dropped"); // -1: no count at all
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("by extension") << SUNRISE << QStringLiteral("song.cho")
                                  << QStringLiteral("chordpro") << 1
                                  << expected_lines(SUNRISE_LINES8);
    QTest::newRow("by content, named .crd")
        << INLINE_ONLY << QStringLiteral("song.crd") << QStringLiteral("chordpro") << 0
        << expected_lines(INLINE_LINES8);
    // The extension .txt does not settle the format: the same song as in the first row is
    // recognised by its content and reported with the same count.
    QTest::newRow("by content, named .txt")
        << SUNRISE << QStringLiteral("song.txt") << QStringLiteral("chordpro") << 1
        << expected_lines(SUNRISE_LINES8);
    // The counterpart of the .crd row above: the same extension with plain text inside is reported
    // as text. Only the first four lines are listed, and the test compares no more than that.
    QTest::newRow("plain text named .crd")
        << MORNING_ROAD << QStringLiteral("song.crd") << QStringLiteral("text") << -1
        << expected_lines(LINES6).mid(0, 4);
}

void TestCli::json_names_the_source_format() {
    QFETCH(QString, fixture_name);
    QFETCH(QString, as);
    QFETCH(QString, format);
    QFETCH(int, dropped);
    QFETCH(QStringList, lines);

    copy_fixture(fixture_name, as);
    // The page length has to fit the fixture the lines come from: the ChordPro results are made at
    // 8 lines a page, the plain text one at 6.
    const QStringList lines_per_page{QStringLiteral("-l"),
                                     QString::fromLatin1(dropped < 0 ? "6" : "8")};
    const Run result = run(lines_per_page + QStringList{QStringLiteral("--json"), as});
    QCOMPARE(result.exit_code, 0);
    // Silent even for the song with a left out directive. With --json the count is in the object,
    // while a normal run prints it as a warning.
    QCOMPARE(result.err, QByteArray());
    const QJsonObject object = QJsonDocument::fromJson(result.out).object();
    QCOMPARE(object.value("source_format").toString(), format);
    // For plain text the key must be missing altogether. A 0 would say that the source was
    // ChordPro and lost nothing.
    QCOMPARE(object.contains("chordpro_directives_dropped"), dropped >= 0);
    if (dropped >= 0) {
        QCOMPARE(object.value("chordpro_directives_dropped").toInt(-1), dropped);
    }
    // Compares only as many lines as the row lists, so a row may give just the beginning of the
    // result.
    QCOMPARE(object.value("lines").toVariant().toStringList().mid(0, lines.size()), lines);
    QCOMPARE(all_files(), QStringList{as});
}

// The written column shows the rule for names: a ChordPro source gets .txt in place of its own
// extension, and the test checks the path that is printed as well as the content.
void TestCli::writes_a_chordpro_song_as_txt_data() {
    QTest::addColumn<QString>("fixture_name");
    QTest::addColumn<QString>("as");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");

    QTest::newRow(".cho beside its source")
        << SUNRISE << QStringLiteral("songs/song.cho") << QStringList() << "songs/song_YAMAHA.txt"
        << SUNRISE_LINES8;
    // The extension counts in capitals too. The base name keeps its case, and the new .txt is in
    // small letters.
    QTest::newRow(".chordpro in capitals") << SUNRISE << QStringLiteral("SONG.CHORDPRO")
                                           << QStringList() << "SONG_YAMAHA.txt" << SUNRISE_LINES8;
    // Only the last extension is replaced: my.song.pro becomes my.song_YAMAHA.txt, not
    // my_YAMAHA.txt.
    QTest::newRow(".pro into an output folder")
        << SUNRISE << QStringLiteral("songs/my.song.pro")
        << QStringList{QStringLiteral("-d"), QStringLiteral("out")} << "out/my.song_YAMAHA.txt"
        << SUNRISE_LINES8;
    QTest::newRow(".crd by content") << INLINE_ONLY << QStringLiteral("song.crd") << QStringList()
                                     << "song_YAMAHA.txt" << INLINE_LINES8;
    QTest::newRow("no extension, by content")
        << INLINE_ONLY << QStringLiteral("song") << QStringList() << "song_YAMAHA.txt"
        << INLINE_LINES8;
    // A name given with -o is used as it is, so the unusual extension .lyr stays.
    QTest::newRow("-o names the file as given")
        << SUNRISE << QStringLiteral("song.cho")
        << QStringList{QStringLiteral("-o"), QStringLiteral("keyboard.lyr")} << "keyboard.lyr"
        << SUNRISE_LINES8;
}

void TestCli::writes_a_chordpro_song_as_txt() {
    QFETCH(QString, fixture_name);
    QFETCH(QString, as);
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFETCH(QString, expected);

    copy_fixture(fixture_name, as);
    const Run result =
        run(QStringList{QStringLiteral("-l"), QStringLiteral("8")} + arguments + QStringList{as});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, native_line(written));
    QCOMPARE(contents(written), fixture(expected));
    QCOMPARE(contents(as), fixture(fixture_name));
    // Only the sunrise song has a directive that is left out. The other fixture must convert in
    // silence.
    const QByteArray warning =
        fixture_name == SUNRISE ? QString::fromLatin1(SUNRISE_WARNING).arg(as).toUtf8() : "";
    QCOMPARE(result.err, warning);
}

// Standard input has no extension to go by, so the format has to come from the content. In the
// warning "-" stands where the file name would be.
void TestCli::reads_a_chordpro_song_from_standard_input() {
    const Run result =
        run({QStringLiteral("-l"), QStringLiteral("8"), QStringLiteral("-")}, fixture(SUNRISE));
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, fixture(SUNRISE_LINES8));
    QCOMPARE(result.err, QString::fromLatin1(SUNRISE_WARNING).arg(QStringLiteral("-")).toUtf8());
    QCOMPARE(all_files(), QStringList());
}

// Three songs in one file, the second without a title.
const QByteArray MEDLEY = "{title: First Song}\n[G]One\n{new_song}\n[D]Two\n{ns}\n"
                          "{title: Third: the last}\n[C]Three\n";

// The written column is in the order of the songs in the file, and the test relies on it: the
// first entry is compared with the first song, and so on.
void TestCli::each_song_of_a_file_is_an_output_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("written");
    // The first song has the name that a file with one song would get; the number goes in before
    // _YAMAHA from the second song on.
    QTest::newRow("beside the source, numbered from the second")
        << QStringList()
        << QStringList{"medley_YAMAHA.txt", "medley_2_YAMAHA.txt", "medley_3_YAMAHA.txt"};
    QTest::newRow("into a folder")
        << QStringList{"-d", "out"}
        << QStringList{"out/medley_YAMAHA.txt", "out/medley_2_YAMAHA.txt",
                       "out/medley_3_YAMAHA.txt"};
    // A set names each song by its title, made safe for the stick; one without a title by
    // its file, numbered.
    QTest::newRow("in a numbered set, by their titles")
        << QStringList{"-d", "out", "--number"}
        << QStringList{"out/01 First Song_YAMAHA.txt", "out/01 medley_2_YAMAHA.txt",
                       "out/01 Third_ the last_YAMAHA.txt"};
    // No _YAMAHA is added to a name the user chose; the numbers go between its base name and its
    // extension.
    QTest::newRow("-o numbers the file as given")
        << QStringList{"-o", "keyboard.lyr"}
        << QStringList{"keyboard.lyr", "keyboard_2.lyr", "keyboard_3.lyr"};
}

void TestCli::each_song_of_a_file_is_an_output() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, written);
    write(QStringLiteral("medley.cho"), MEDLEY);
    const Run result = run(arguments + QStringList{QStringLiteral("medley.cho")});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    QByteArray printed;
    for (const QString& name : written) {
        printed += native_line(name);
    }
    QCOMPARE(result.out, printed);
    // A title gives a heading line and an empty line. The second song has none and starts with its
    // chords at once, so the title of the first song must not carry over. Both {new_song} and {ns}
    // start a new song.
    QCOMPARE(contents(written[0]), QByteArray("First Song\r\n\r\nG\r\nOne\r\n"));
    QCOMPARE(contents(written[1]), QByteArray("D\r\nTwo\r\n"));
    QCOMPARE(contents(written[2]), QByteArray("Third: the last\r\n\r\nC\r\nThree\r\n"));
}

void TestCli::json_lists_the_songs_of_a_file() {
    write(QStringLiteral("medley.cho"), MEDLEY);
    write(QStringLiteral("single.cho"), "{title: Alone}\n[G]One\n");
    const Run result =
        run({QStringLiteral("--json"), QStringLiteral("medley.cho"), QStringLiteral("single.cho")});
    QCOMPARE(result.exit_code, 0);
    // Trimming removes the last line end, so the split gives one piece for each file and no empty
    // one after them.
    const QList<QByteArray> objects = result.out.trimmed().split('\n');
    QCOMPARE(objects.size(), 2);
    const QJsonDocument document = QJsonDocument::fromJson(objects[0]);
    // Written as it is made, in the order and the form Qt's own writer gives.
    QCOMPARE(objects[0], document.toJson(QJsonDocument::Compact));
    const QJsonObject medley = document.object();
    QCOMPARE(medley.value("source_format").toString(), QStringLiteral("chordpro"));
    QCOMPARE(medley.value("chordpro_directives_dropped").toInt(-1), 0);
    // The keys at the top level describe the first song, so a reader that knows nothing of "songs"
    // still gets a whole song.
    QCOMPARE(medley.value("lines").toVariant().toStringList(),
             (QStringList{"First Song", "", "G", "One"}));
    const QJsonArray songs = medley.value("songs").toArray();
    QCOMPARE(songs.size(), 3);
    QStringList titles;
    for (const QJsonValue& song : songs) {
        titles.append(song.toObject().value("title").toString());
    }
    QCOMPARE(titles, (QStringList{"First Song", "", "Third: the last"}));
    QCOMPARE(songs[1].toObject().value("lines").toVariant().toStringList(),
             (QStringList{"D", "Two"}));
    // A file with one song has no "songs" key, and its object keeps the same shape as that of a
    // text file.
    QVERIFY(!QJsonDocument::fromJson(objects[1]).object().contains("songs"));
}

void TestCli::comments_are_cues_unless_left_out_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    // The short directive {c: ...} becomes a line of its own, marked by an asterisk, ahead of the
    // chords. With --no-comments the line goes entirely and leaves no gap.
    QTest::newRow("shown") << QStringList() << QByteArray("* Slower\r\nG\r\nla\r\n");
    QTest::newRow("--no-comments") << QStringList{"--no-comments"} << QByteArray("G\r\nla\r\n");
}

void TestCli::comments_are_cues_unless_left_out() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    const Run result = run(arguments + QStringList{QStringLiteral("-")}, "{c: Slower}\n[G]la\n");
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, output);
}

void TestCli::json_reports_wrapped_lines() {
    copy_fixture(MORNING_ROAD, SONG);
    const Run result =
        run({QStringLiteral("-l"), QStringLiteral("6"), QStringLiteral("-c"), QStringLiteral("30"),
             QStringLiteral("--wrap"), QStringLiteral("--json"), SONG});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    const QJsonObject object = QJsonDocument::fromJson(result.out).object();
    // The same keys as without --wrap plus wrapped_lines, which stands last because the keys come
    // back sorted.
    const QStringList keys{
        "capo",         "chord_pairs",     "lines",         "long_line_numbers",
        "moved_chords", "padding_lines",   "pages",         "removed_page_labels",
        "source",       "source_encoding", "source_format", "wrapped_lines"};
    QCOMPARE(object.keys(), keys);
    QCOMPARE(object.value("wrapped_lines").toInt(-1), 1);
    QCOMPARE(object.value("padding_lines").toInt(-1), 0);
    QCOMPARE(object.value("lines").toVariant().toStringList(),
             wrapped_morning_road(QStringLiteral("  C")));
    QCOMPARE(object.value("long_line_numbers").toArray(), QJsonArray());
    QCOMPARE(object.value("pages").toArray().size(), 4);
}

// The JSON is written as it is made, not by Qt's document: its bytes must still be those Qt
// writes for the same values, and read back to the lines given.
void TestCli::json_is_written_as_qt_writes_it_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("quotation marks, backslashes, control characters")
        << QStringList{u"--no-smart"_qs} << QByteArray("Say \"hi\" \\ now\nbell \x01 and \x1f\n")
        << QStringList{u"Say \"hi\" \\ now"_qs, u"bell \x01 and \x1f"_qs};
    // The literal is split before the 5, which would otherwise be read as part of the escape \xac.
    // In a QString the guitar takes two units, and these must come out together as one character
    // of four bytes.
    QTest::newRow("accents, the euro sign, a character beyond 16 bits")
        << QStringList{u"-e"_qs, u"utf-8"_qs}
        << QByteArray("Caf\xc3\xa9 \xe2\x82\xac"
                      "5\n\xf0\x9f\x8e\xb8 la\n")
        << QStringList{u"Café €5"_qs, u"🎸 la"_qs};
    // Seven characters 40,000 times, less the trimmed space, make 279,999. With a quotation mark
    // in so many places, an escape is likely to fall on any border between two pieces of output.
    const QString long_line = QStringLiteral("\"long\" ").repeated(40'000).trimmed();
    QTest::newRow("a line far longer than a piece of the writer")
        << QStringList{u"--no-smart"_qs} << (long_line + u"\n"_qs).toUtf8()
        << QStringList{long_line};
    QStringList page_lines;
    QByteArray pages;
    // Fourteen lines at 6 a page fill pages of 6, 6 and 2. They are plain lyrics without chords or
    // headers, so the output has exactly the lines that went in.
    for (int i = 1; i <= 14; ++i) {
        page_lines.append(QStringLiteral("Line %1 of the lyric").arg(i));
        pages += page_lines.back().toUtf8() + '\n';
    }
    QTest::newRow("lines on three pages") << QStringList{u"-l"_qs, u"6"_qs} << pages << page_lines;
    // Empty lines alone give no output lines, so the arrays in the JSON are empty and must still
    // be written in Qt's form.
    QTest::newRow("no line at all") << QStringList() << QByteArray("\n\n") << QStringList();
}

void TestCli::json_is_written_as_qt_writes_it() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);
    write(SONG, input);
    const Run result = run(arguments + QStringList{u"--json"_qs, SONG});
    QCOMPARE(result.exit_code, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Reading the output and writing it again with Qt must give the same bytes. That covers the
    // order of the keys, the escapes and the spacing, but not the values, which the next check
    // compares.
    QCOMPARE(result.out, document.toJson(QJsonDocument::Compact) + '\n');
    QCOMPARE(document.object().value("lines").toVariant().toStringList(), lines);
}

void TestCli::chord_options_move_only_the_chords_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("intro"); // the merged intro chord line, the fourth output line
    QTest::addColumn<int>("moved_chords");
    // The intro line as the fixture has it, in G. The rows that should change nothing are compared
    // with it.
    const QString as_written = expected_lines(LINES6).value(3);
    // Two half steps up: G becomes A, D becomes E, Em becomes F#m and C becomes D.
    QTest::newRow("up a whole tone")
        << QStringList{u"--transpose"_qs, u"2"_qs} << u"A    E    F#m    D    A    E    D"_qs << 0;
    // The song states a capo on the 2nd fret, so its chords sound two half steps higher than
    // written. The result is the same as with --transpose 2.
    QTest::newRow("sounding with the capo on 2")
        << QStringList{u"--sounding"_qs} << u"A    E    F#m    D    A    E    D"_qs << 0;
    // The two shifts are added: 2 for the capo and -2 from the option make 0, and the line is back
    // as written.
    QTest::newRow("sounding and back down")
        << QStringList{u"--sounding"_qs, u"--transpose=-2"_qs} << as_written << 0;
    QTest::newRow("down a half step, key spelling (F sharp rather than G flat)")
        << QStringList{u"--transpose=-1"_qs} << u"F#    C#    D#m    B    F#    C#    B"_qs << 0;
    // The same shift as in the row above with other names: F# is now Gb, C# is Db and D#m is Ebm.
    // B needs no sign and stays B.
    QTest::newRow("down a half step, flats forced")
        << QStringList{u"--transpose=-1"_qs, u"--spelling"_qs, u"flats"_qs}
        << u"Gb    Db    Ebm    B    Gb    Db    B"_qs << 0;
    // Twelve half steps lead back to the same names. The text must be identical, not respelled.
    QTest::newRow("an octave up is no change")
        << QStringList{u"--transpose=12"_qs} << as_written << 0;
    QTest::newRow("an octave down is no change")
        << QStringList{u"--transpose=-12"_qs} << as_written << 0;
    QTest::newRow("Latin names still read letters")
        << QStringList{u"--chord-names"_qs, u"latin"_qs} << as_written << 0;
    QTest::newRow("no options") << QStringList() << as_written << 0;
}

void TestCli::chord_options_move_only_the_chords() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, intro);
    QFETCH(int, moved_chords);
    const Run result =
        run(QStringList{u"-l"_qs, u"6"_qs, u"--json"_qs} + arguments + QStringList{u"-"_qs},
            fixture(MORNING_ROAD));
    QCOMPARE(result.exit_code, 0);
    const QJsonObject object = QJsonDocument::fromJson(result.out).object();
    const QStringList lines = object.value("lines").toVariant().toStringList();
    const QStringList expected = expected_lines(LINES6);
    // Comes before the indexed reads below: with fewer lines than expected, lines[3] and lines[i]
    // could run past the end.
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(lines[3], intro);
    // Titles, headers and lyrics (every line with two small letters in a row) never change.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i].contains(QRegularExpression(u"[a-z]{2}"_qs))) {
            QCOMPARE(lines[i], expected[i]);
        }
    }
    // The capo stays 2 in all rows, also with --sounding: it reports what the source says and not
    // what is left to do after the shift.
    QCOMPARE(object.value("capo").toInt(-1), 2);
    QCOMPARE(object.value("moved_chords").toInt(-1), moved_chords);
}

// The shift does not show in the file name, so a transposed version replaces an earlier output of
// the same song.
void TestCli::transposed_output_keeps_its_name() {
    copy_fixture(MORNING_ROAD, SONG);
    const Run result = run({u"--transpose"_qs, u"3"_qs, SONG});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(all_files(), (QStringList{SONG, SONG_OUTPUT}));
    QVERIFY(contents(SONG_OUTPUT) != fixture(LINES16));
    // Three half steps up turn the opening G, D, Em, C into Bb, F, Gm, Eb, spelled with flats
    // without being asked to.
    QVERIFY(contents(SONG_OUTPUT).contains("Bb    F    Gm    Eb"));
}

// Makes a main() with a QCoreApplication, so the tests need no display. The moc file has to be
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
