/*
 * Runs the converter on set lists and on songs to be numbered, then checks its exit code, its two
 * output streams and the files it leaves. A typical test writes songs and a list into a temporary
 * folder, calls run with paths relative to that folder, and reads the results back through
 * files_in and contents. Songs made by song_named carry their title as the first line, so the
 * bytes of an output tell its source while its name tells its place in the set. The folder is the
 * only state the tests share, and init replaces it before each test and data row, so none depends
 * on another having run.
 */
#include "converter_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lirovan::test;

namespace {

// The standard output expected from a run: one path to a line, in the order given. On Windows
// usb/a.txt turns into usb\a.txt; elsewhere the paths stay as they are.
QByteArray native_lines(const QStringList& paths) {
    QByteArray bytes;
    for (const QString& path : paths) {
        bytes += QDir::toNativeSeparators(path).toUtf8() + '\n';
    }
    return bytes;
}

// Three songs that tell apart which source an output came from.
QByteArray song_named(const QString& title) {
    return title.toUtf8() + "\r\n\r\nG    D\r\nWalking on\r\n";
}
// A song this short passes through unchanged, so these are the same bytes as in song_named. If the
// output format changes, the edit belongs here and not in the source songs.
QByteArray output_of(const QString& title) {
    return title.toUtf8() + "\r\n\r\nG    D\r\nWalking on\r\n";
}

// Names handed to fixture(): a source song and the output expected from it, compared byte for
// byte.
const QString MORNING_ROAD = QStringLiteral("morning_road.txt");
const QString LINES16 = QStringLiteral("expected/morning_road_lines16.txt");

} // namespace

class TestCliSetList : public QObject {
    Q_OBJECT
private slots:
    void init();

    void help_lists_the_options();
    void set_list_usage_errors_data();
    void set_list_usage_errors();
    void converts_a_set_list_in_its_order();
    void set_lists_follow_on();
    void set_list_without_folder_writes_beside_each_song();
    void numbers_the_outputs_in_the_order_given_data();
    void numbers_the_outputs_in_the_order_given();
    void makes_names_safe_for_a_usb_stick_data();
    void makes_names_safe_for_a_usb_stick();
    void an_unreadable_set_list_converts_nothing_data();
    void an_unreadable_set_list_converts_nothing();
    void a_fifo_as_set_list_is_refused_at_once();
    void a_missing_song_keeps_the_other_numbers();
    void a_song_played_twice_gets_both_numbers();
    void each_song_plays_with_its_own_choices();
    void one_song_of_a_songbook();
    void a_hash_before_a_name_is_a_song_when_it_exists();
    void long_titles_keep_names_of_their_own();
    void names_one_on_a_stick_are_refused();
    void earlier_numbers_stop_a_reordered_set_data();
    void earlier_numbers_stop_a_reordered_set();

private:
    Run run(const QStringList& arguments);
    // Takes relative names only, since QTemporaryDir::filePath refuses an absolute one. An empty
    // name gives the temporary folder itself, which files_in(QString()) relies on.
    QString path(const QString& relative) const { return dir_->filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes);
    QByteArray contents(const QString& relative) const;
    QStringList files_in(const QString& folder) const;

    // Owns the folder; its files are deleted with it when init puts a new one in its place or the
    // test object goes.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Called by Qt Test before each test function and each data row. A usb folder left from another
// row would upset the exact file lists and the checks that no usb folder exists.
void TestCliSetList::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Names such as gig.txt or usb in the arguments are meant relative to the temporary folder, which
// is why the tests can expect relative paths in the messages too.
Run TestCliSetList::run(const QStringList& arguments) {
    return run_converter(dir_->path(), arguments);
}

void TestCliSetList::write(const QString& relative, const QByteArray& bytes) {
    // QFile::open creates no folders, so songs/ has to exist before songs/Zebra.txt can be
    // written. For a name without a folder this finds the temporary folder and changes nothing.
    QDir(dir_->path()).mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestCliSetList::contents(const QString& relative) const {
    QFile file(path(relative));
    // The marker keeps a file that was not written apart from one written empty, and a failed
    // comparison then shows which of the two happened. No expected output has this text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The names in a folder, sorted as the keyboard lists them; empty when it does not exist.
QStringList TestCliSetList::files_in(const QString& folder) const {
    // Hidden files are listed too, so a leftover whose name starts with a dot would make the exact
    // comparisons fail. Subfolders are not listed.
    return QDir(path(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void TestCliSetList::help_lists_the_options() {
    const Run help = run({QStringLiteral("--help")});
    QCOMPARE(help.exit_code, 0);
    // Passing part as the message names the missing text when a check fails. "transpose -2 |
    // sounding" stands for the choices a set list line may carry, which are no options of the
    // command line.
    for (const char* part : {"--set <FILE>", "--number", "FAT", "--replace-numbered",
                             "transpose -2 | sounding", "--quiet"}) {
        QVERIFY2(help.out.contains(part), part);
    }
}

// Each row pairs a command line with the start of its error message. A row may stop short of the
// full text, as "--number with -o" does, because the test compares with startsWith.
void TestCliSetList::set_list_usage_errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString song = QStringLiteral("a.txt");
    const QString set = QStringLiteral("gig.txt");
    QTest::newRow("--number without -d")
        << QStringList{QStringLiteral("--number"), song}
        << QStringLiteral("--number needs -d DIR: the numbers put the files of one folder in the "
                          "order given");
    QTest::newRow("--number with -o")
        << QStringList{QStringLiteral("--number"), QStringLiteral("-o"), QStringLiteral("x.txt"),
                       song}
        << QStringLiteral("--number needs -d DIR");
    QTest::newRow("--number with --json")
        << QStringList{QStringLiteral("--number"), QStringLiteral("--json"), song}
        << QStringLiteral("--json writes no file; leave out --number");
    QTest::newRow("--set with FILE")
        << QStringList{QStringLiteral("--set"), set, QStringLiteral("-d"), QStringLiteral("usb"),
                       song}
        << QStringLiteral("--set reads the songs from the set list; leave out FILE");
    QTest::newRow("--set with -o")
        << QStringList{QStringLiteral("--set"), set, QStringLiteral("-o"), QStringLiteral("x.txt")}
        << QStringLiteral("--set converts several songs; use -d, not -o");
    // The usual "-" for standard input is turned down here, as the message says that a set list
    // must be a file.
    QTest::newRow("--set from standard input")
        << QStringList{QStringLiteral("--set"), QStringLiteral("-"), QStringLiteral("-d"),
                       QStringLiteral("usb")}
        << QStringLiteral("--set: the set list must be a file");
    QTest::newRow("--replace-numbered without --number")
        << QStringList{QStringLiteral("--replace-numbered"), QStringLiteral("-d"),
                       QStringLiteral("usb"), song}
        << QStringLiteral("--replace-numbered applies only with --number");
    // An empty argument is still an argument: it counts as the value of --set, so the message
    // differs from that of the row in which --set comes last.
    QTest::newRow("--set with an empty path")
        << QStringList{QStringLiteral("--set"), QString(), QStringLiteral("-d"),
                       QStringLiteral("usb")}
        << QStringLiteral("--set: the path is empty");
    QTest::newRow("--set without a value")
        << QStringList{QStringLiteral("--set")} << QStringLiteral("Missing value after '--set'");
    QTest::newRow("--calibration with --set")
        << QStringList{QStringLiteral("--calibration"), QStringLiteral("cal.txt"),
                       QStringLiteral("--set"), set}
        << QStringLiteral("--calibration writes only the calibration file; leave out --set");
}

void TestCliSetList::set_list_usage_errors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    write(QStringLiteral("a.txt"), song_named(QStringLiteral("A")));
    // Both inputs exist in each row, so the run can fail only over its arguments and not over a
    // file that is not there.
    write(QStringLiteral("gig.txt"), "a.txt\n");
    const Run result = run(arguments);
    // Usage errors exit with 2, while input that cannot be read or written gives 1 in the tests
    // below.
    QCOMPARE(result.exit_code, 2);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: ") + message), qPrintable(err));
    QVERIFY(result.out.isEmpty());
    // Only the two input files are left in the folder: the run stopped before it wrote an output
    // beside them.
    QCOMPARE(files_in(QString()),
             (QStringList{QStringLiteral("a.txt"), QStringLiteral("gig.txt")}));
}

// The set's order, not the command line's or the alphabet's; paths relative to the set list.
void TestCliSetList::converts_a_set_list_in_its_order() {
    write(QStringLiteral("songs/Zebra.txt"), fixture(MORNING_ROAD));
    write(QStringLiteral("songs/Apple.txt"), song_named(QStringLiteral("Apple")));
    // The list sits in sets/ while the run starts one level above. Taken from there, ../songs
    // would leave the temporary folder, so finding the songs proves that paths start at the list's
    // own folder. The comment, the blank line, the blanks round a path and the CRLF ends must all
    // be skipped.
    write(QStringLiteral("sets/saturday.txt"),
          "# Saturday at the harbour\r\n../songs/Zebra.txt\r\n\r\n  ../songs/Apple.txt  \r\n");
    const Run result = run({QStringLiteral("--set"), QStringLiteral("sets/saturday.txt"),
                            QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    // Zebra before Apple is the order of the list and the reverse of the alphabet.
    QCOMPARE(result.out, native_lines({QStringLiteral("usb/Zebra_YAMAHA.txt"),
                                       QStringLiteral("usb/Apple_YAMAHA.txt")}));
    QCOMPARE(contents(QStringLiteral("usb/Zebra_YAMAHA.txt")), fixture(LINES16));
    QCOMPARE(contents(QStringLiteral("usb/Apple_YAMAHA.txt")), output_of(QStringLiteral("Apple")));
    // The source must come out of the run unchanged.
    QCOMPARE(contents(QStringLiteral("songs/Zebra.txt")), fixture(MORNING_ROAD));
}

void TestCliSetList::set_lists_follow_on() {
    for (const QString& title : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        write(title + QStringLiteral(".txt"), song_named(title));
    }
    write(QStringLiteral("first.txt"), "c.txt\na.txt\n");
    write(QStringLiteral("second.txt"), "b.txt\n");
    // The numbers run on from one list to the next: c and a from first.txt take 01 and 02, and b
    // from second.txt takes 03 instead of starting again at 01.
    const Run result =
        run({QStringLiteral("--set"), QStringLiteral("first.txt"), QStringLiteral("--set"),
             QStringLiteral("second.txt"), QStringLiteral("--number"), QStringLiteral("-d"),
             QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(files_in(QStringLiteral("usb")),
             (QStringList{QStringLiteral("01 c_YAMAHA.txt"), QStringLiteral("02 a_YAMAHA.txt"),
                          QStringLiteral("03 b_YAMAHA.txt")}));
    // The names alone could be right with the songs swapped, so one output is also checked for its
    // content.
    QCOMPARE(contents(QStringLiteral("usb/02 a_YAMAHA.txt")), output_of(QStringLiteral("a")));
}

// Without a folder each output goes where a plain run puts it, under today's name.
void TestCliSetList::set_list_without_folder_writes_beside_each_song() {
    // The extension .song is kept in b_YAMAHA.song. With --number it would turn into .txt, as the
    // hymn.lyrics row further down shows.
    write(QStringLiteral("songs/b.song"), song_named(QStringLiteral("b")));
    write(QStringLiteral("gig.txt"), "songs/b.song\n");
    const Run result = run({QStringLiteral("--set"), QStringLiteral("gig.txt")});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.out, native_lines({QStringLiteral("songs/b_YAMAHA.song")}));
    QCOMPARE(contents(QStringLiteral("songs/b_YAMAHA.song")), output_of(QStringLiteral("b")));
}

void TestCliSetList::numbers_the_outputs_in_the_order_given_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    // The width of the numbers follows the count of songs, with two digits as the least: 3 songs
    // still start at 01. The rows for 99 and 100 stand on both sides of the step to three digits.
    QTest::newRow("three songs, two digits")
        << 3 << QStringLiteral("01 song3_YAMAHA.txt") << QStringLiteral("03 song1_YAMAHA.txt");
    QTest::newRow("99 songs, two digits")
        << 99 << QStringLiteral("01 song99_YAMAHA.txt") << QStringLiteral("99 song1_YAMAHA.txt");
    QTest::newRow("100 songs, three digits") << 100 << QStringLiteral("001 song100_YAMAHA.txt")
                                             << QStringLiteral("100 song1_YAMAHA.txt");
}

// Given last to first, so that neither the alphabet nor the file system gives the numbers.
void TestCliSetList::numbers_the_outputs_in_the_order_given() {
    QFETCH(int, songs);
    QFETCH(QString, first);
    QFETCH(QString, last);

    QStringList arguments{QStringLiteral("--number"), QStringLiteral("-d"), QStringLiteral("usb")};
    // With 3 songs the arguments are song3, song2, song1, so song3 gets 01 and song1 gets 03.
    for (int n = songs; n >= 1; --n) {
        const QString title = QStringLiteral("song%1").arg(n);
        write(title + QStringLiteral(".txt"), song_named(title));
        arguments.append(title + QStringLiteral(".txt"));
    }
    const Run result = run(arguments);
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    const QStringList written = files_in(QStringLiteral("usb"));
    QCOMPARE(written.size(), songs);
    // files_in sorts by name, and the leading zeros make that the same as sorting by number.
    // Without them "100 song1" would come before "2 song99", and first and last would not be the
    // ends of the set.
    QCOMPARE(written.constFirst(), first);
    QCOMPARE(written.constLast(), last);
    QCOMPARE(contents(QStringLiteral("usb/") + first),
             output_of(QStringLiteral("song%1").arg(songs)));
    // Standard output must begin with the path of the first song given, so it follows the order of
    // the arguments as well.
    QVERIFY(result.out.startsWith(native_lines({QStringLiteral("usb/") + first})));
}

void TestCliSetList::makes_names_safe_for_a_usb_stick_data() {
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("output");

    const QStringList number{QStringLiteral("--number")};
    // Each reserved character is replaced by one other, so the length stays: ? and : become _, and
    // a double quote becomes a single one.
    QTest::newRow("numbered: reserved characters")
        << number << QStringLiteral("What? Live: \"Heroes\".txt")
        << QStringLiteral("01 What_ Live_ 'Heroes'_YAMAHA.txt");
    // Only the last dot starts the extension. The title is then "Why...", and its three dots go
    // before _YAMAHA is added.
    QTest::newRow("numbered: trailing dots")
        << number << QStringLiteral("Why....txt") << QStringLiteral("01 Why_YAMAHA.txt");
    QTest::newRow("numbered: other extensions end in .txt")
        << number << QStringLiteral("hymn.lyrics") << QStringLiteral("01 hymn_YAMAHA.txt");
    // 70 x are cut to 54. With 3 characters for "01 " and 7 for "_YAMAHA" that makes 64 before the
    // .txt.
    QTest::newRow("numbered: a long title is cut")
        << number << QString(70, u'x') + QStringLiteral(".txt")
        << QStringLiteral("01 ") + QString(54, u'x') + QStringLiteral("_YAMAHA.txt");
    // A set list makes names safe without --number too. The | in a|b.txt has to be read as part of
    // the name, although the same sign sets off a song's choices in other lists.
    QTest::newRow("set list: reserved characters")
        << QStringList{QStringLiteral("--set"), QStringLiteral("gig.txt")}
        << QStringLiteral("a|b.txt") << QStringLiteral("a_b_YAMAHA.txt");
    // A plain run into a folder writes exactly the names it always wrote.
    QTest::newRow("plain: names as they always were")
        << QStringList{} << QStringLiteral("What?.lyrics") << QStringLiteral("What?_YAMAHA.lyrics");
}

void TestCliSetList::makes_names_safe_for_a_usb_stick() {
    QFETCH(QStringList, extra);
    QFETCH(QString, source);
    QFETCH(QString, output);
#ifdef Q_OS_WIN
    if (source.contains(QRegularExpression(QStringLiteral("[<>:\"|?*]")))) {
        QSKIP("Windows forbids < > : \" | ? * in file names: no song can be named so there");
    }
#endif

    write(QStringLiteral("songs/") + source, song_named(QStringLiteral("S")));
    // Written in each row, but read only in the one that passes --set. It names the song without a
    // folder because it lies beside it in songs/.
    write(QStringLiteral("songs/gig.txt"), source.toUtf8() + '\n');
    QStringList arguments = extra;
    arguments << QStringLiteral("-d") << QStringLiteral("usb");
    if (!extra.contains(QStringLiteral("--set"))) {
        arguments << QStringLiteral("songs/") + source;
    } else {
        // The row says gig.txt, but the list is in songs/ and the run starts above it, so the
        // argument is replaced by the path that leads there.
        arguments[arguments.indexOf(QStringLiteral("gig.txt"))] = QStringLiteral("songs/gig.txt");
    }
    const Run result = run(arguments);
    QCOMPARE(result.exit_code, 0);
    // The comparison with a list of one name also fails if the song was written a second time
    // under its unchanged name.
    QCOMPARE(files_in(QStringLiteral("usb")), QStringList{output});
    QCOMPARE(result.out, native_lines({QStringLiteral("usb/") + output}));
    QCOMPARE(contents(QStringLiteral("usb/") + output), output_of(QStringLiteral("S")));
}

void TestCliSetList::an_unreadable_set_list_converts_nothing_data() {
    QTest::addColumn<QString>("set");
    // The two rows without bytes need no file: missing.txt must not exist, and songs is the folder
    // made for a.txt.
    QTest::addColumn<QByteArray>("bytes"); // written as the set list unless empty
    QTest::addColumn<QString>("message");

    // The text ends at the colon because the reason that follows is not compared.
    QTest::newRow("missing") << QStringLiteral("missing.txt") << QByteArray()
                             << QStringLiteral("missing.txt: the set list cannot be read: ");
    QTest::newRow("a folder") << QStringLiteral("songs") << QByteArray()
                              << QStringLiteral("songs: the set list cannot be read: ");
    QTest::newRow("no song named") << QStringLiteral("gig.txt") << QByteArray("# soon\n")
                                   << QStringLiteral("gig.txt: the set list names no song");
    // The length has to be given: without it the QByteArray would end at the NUL and hold just
    // "a", which is plain text.
    QTest::newRow("not text") << QStringLiteral("gig.txt") << QByteArray("a\0b", 3)
                              << QStringLiteral("gig.txt: is not a text file of song paths");
}

// Not even the readable list's songs: numbers must never shift between runs.
void TestCliSetList::an_unreadable_set_list_converts_nothing() {
    QFETCH(QString, set);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    write(QStringLiteral("songs/a.txt"), song_named(QStringLiteral("a")));
    write(QStringLiteral("good.txt"), "songs/a.txt\n");
    if (!bytes.isEmpty()) {
        write(set, bytes);
    }
    // The good list comes first, so the run has a song it could convert before it meets the bad
    // list. All lists therefore have to be read before the first output is written.
    const Run result =
        run({QStringLiteral("--set"), QStringLiteral("good.txt"), QStringLiteral("--set"), set,
             QStringLiteral("--number"), QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 1);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: ") + message), qPrintable(err));
    QVERIFY(result.out.isEmpty());
    // The output folder itself must not be created either, which checks more than an empty folder
    // would.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("usb"))));
}

// A pipe named as the set list would keep the run waiting for a writer: it is refused as a
// song file in its place would be.
void TestCliSetList::a_fifo_as_set_list_is_refused_at_once() {
    // QProcess::execute gives a value other than 0 both when mkfifo fails and when it cannot be
    // started, as on a system without it, so either case skips the test.
    if (QProcess::execute(QStringLiteral("mkfifo"), {path(QStringLiteral("gig.txt"))}) != 0) {
        QSKIP("no mkfifo here");
    }
    // Nothing ever writes to the pipe, so a converter that opened it for reading would hang here
    // instead of reaching the checks.
    const Run result = run({QStringLiteral("--set"), QStringLiteral("gig.txt"),
                            QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 1);
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: gig.txt: the set list cannot be "
                                           "read: is not a regular file")),
             qPrintable(err));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("usb"))));
}

void TestCliSetList::a_missing_song_keeps_the_other_numbers() {
    write(QStringLiteral("a.txt"), song_named(QStringLiteral("a")));
    write(QStringLiteral("c.txt"), song_named(QStringLiteral("c")));
    // b.txt is never written. Its place still counts: a keeps 01, c keeps 03, and 02 stays free
    // for a later run in which b.txt exists.
    write(QStringLiteral("gig.txt"), "a.txt\nb.txt\nc.txt\n");
    const Run result =
        run({QStringLiteral("--set"), QStringLiteral("gig.txt"), QStringLiteral("--number"),
             QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 1);
    QVERIFY2(QString::fromUtf8(result.err).startsWith(QStringLiteral("lirovan-paginate: b.txt: ")),
             result.err.constData());
    QCOMPARE(files_in(QStringLiteral("usb")),
             (QStringList{QStringLiteral("01 a_YAMAHA.txt"), QStringLiteral("03 c_YAMAHA.txt")}));
}

// An encore repeats a song; numbered, the two places are two files.
void TestCliSetList::a_song_played_twice_gets_both_numbers() {
    write(QStringLiteral("a.txt"), song_named(QStringLiteral("a")));
    write(QStringLiteral("b.txt"), song_named(QStringLiteral("b")));
    write(QStringLiteral("gig.txt"), "a.txt\nb.txt\na.txt\n");
    const Run result =
        run({QStringLiteral("--set"), QStringLiteral("gig.txt"), QStringLiteral("--number"),
             QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 0);
    // The numbers are what keeps the two outputs of a.txt apart; without them both would be called
    // a_YAMAHA.txt.
    QCOMPARE(files_in(QStringLiteral("usb")),
             (QStringList{QStringLiteral("01 a_YAMAHA.txt"), QStringLiteral("02 b_YAMAHA.txt"),
                          QStringLiteral("03 a_YAMAHA.txt")}));
}

// Each song's choices replace the command line's for it alone; the others keep the run's.
void TestCliSetList::each_song_plays_with_its_own_choices() {
    write(QStringLiteral("capo.txt"), "Capo 2\nF    G    Am\nWalking on\n");
    write(QStringLiteral("plain.txt"), "F    G    Am\nStanding still\n");
    write(QStringLiteral("latin.txt"), "Do    Fa\nCantando\n");
    // A path is followed by its choices, each after a " | ". plain.txt is listed twice, with a
    // choice and without, so the two outputs show that a choice does not carry over to the next
    // line.
    write(QStringLiteral("gig.txt"), "capo.txt | sounding\nplain.txt | transpose -2\nplain.txt\n"
                                     "latin.txt | chord-names latin | transpose 0\n");
    // The run's own --transpose 1 holds wherever a line does not name a transpose of its own.
    const Run result = run({QStringLiteral("--set"), QStringLiteral("gig.txt"),
                            QStringLiteral("--number"), QStringLiteral("-d"), QStringLiteral("usb"),
                            QStringLiteral("--transpose"), QStringLiteral("1")});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(result.err, QByteArray());
    // Capo 2 and the run's transpose of 1 add up to 3 semitones: F becomes Ab, G becomes Bb, Am
    // becomes Cm. The chords still start at columns 0, 5 and 10, with fewer blanks after the
    // longer names.
    QCOMPARE(contents(QStringLiteral("usb/01 capo_YAMAHA.txt")),
             QByteArray("Ab   Bb   Cm\r\nWalking on\r\n")); // sounding: no capo line
    // The -2 replaces the run's 1 and is not added to it: F goes down to Eb. A sum of -1 would
    // give E.
    QCOMPARE(contents(QStringLiteral("usb/02 plain_YAMAHA.txt")),
             QByteArray("Eb   F    Gm\r\nStanding still\r\n"));
    // The same file without a choice moves up by the run's 1 semitone, so F becomes Gb.
    QCOMPARE(contents(QStringLiteral("usb/03 plain_YAMAHA.txt")),
             QByteArray("Gb   Ab   Bbm\r\nStanding still\r\n"));
    // A transpose of 0 counts as a choice and cancels the run's 1; otherwise Do would have moved
    // up a semitone.
    QCOMPARE(contents(QStringLiteral("usb/04 latin_YAMAHA.txt")),
             QByteArray("Do    Fa\r\nCantando\r\n"));
}

// A set may take one song of a songbook; a song it does not hold fails alone, with its reason.
void TestCliSetList::one_song_of_a_songbook() {
    // {ns} starts a new song, so the file holds three: One, Two and Three.
    write(QStringLiteral("Book.cho"), "{title: One}\n[C]First\n{ns}\n{title: Two}\n[G]Second\n"
                                      "{ns}\n{title: Three}\n[D]Third\n");
    // The order 2, 4, 1 differs from the file's, so the numbers can only come from the list. Song
    // 4 lies one past the end.
    write(QStringLiteral("gig.txt"), "Book.cho | song 2 | transpose 2\nBook.cho | song 4\n"
                                     "Book.cho | song 1\n");
    const Run numbered =
        run({QStringLiteral("--set"), QStringLiteral("gig.txt"), QStringLiteral("--number"),
             QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(numbered.exit_code, 1);
    QCOMPARE(QString::fromUtf8(numbered.err),
             QStringLiteral("lirovan-paginate: Book.cho: the set list names song 4, but the file "
                            "holds 3 songs\n"));
    // Song 4 held the second place, so 02 stays empty. With a number in front, the name is made
    // from the song's own title and not from Book.
    QCOMPARE(files_in(QStringLiteral("usb")), (QStringList{QStringLiteral("01 Two_YAMAHA.txt"),
                                                           QStringLiteral("03 One_YAMAHA.txt")}));
    // The transpose of 2 on this line turns the G of the second song into A.
    QCOMPARE(contents(QStringLiteral("usb/01 Two_YAMAHA.txt")),
             QByteArray("Two\r\n\r\nA\r\nSecond\r\n"));

    // Beside the songbook, the song keeps the name of its place in the file.
    write(QStringLiteral("one.txt"), "Book.cho | song 3\n");
    const Run beside = run({QStringLiteral("--set"), QStringLiteral("one.txt")});
    QCOMPARE(beside.exit_code, 0);
    QCOMPARE(contents(QStringLiteral("Book_3_YAMAHA.txt")),
             QByteArray("Three\r\n\r\nD\r\nThird\r\n"));
    // Only the chosen song is written; there must be no output for the songbook as a whole.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("Book_YAMAHA.txt"))));
}

void TestCliSetList::a_hash_before_a_name_is_a_song_when_it_exists() {
    write(QStringLiteral("#1 Crush.txt"), song_named(QStringLiteral("Crush")));
    // Three lines start with #, but only "#1 Crush.txt" names a file that exists. The other two
    // are comments, with or without a blank after the #, and cause no error.
    write(QStringLiteral("gig.txt"), "# Saturday\n#1 Crush.txt\n#Encore\n");
    const Run result = run({QStringLiteral("--set"), QStringLiteral("gig.txt"),
                            QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 0);
    QCOMPARE(files_in(QStringLiteral("usb")), QStringList{QStringLiteral("#1 Crush_YAMAHA.txt")});
}

void TestCliSetList::long_titles_keep_names_of_their_own() {
    // These 56 characters start both titles. Cut at the end to 54, as in the row of 70 x, both
    // songs would get the same name.
    const QString head = QStringLiteral("A very long song title that goes on and on for ever more");
    write(head + QStringLiteral(" (Live).txt"), song_named(QStringLiteral("live")));
    write(head + QStringLiteral(" (Acoustic).txt"), song_named(QStringLiteral("acoustic")));
    write(QStringLiteral("gig.txt"),
          (head + QStringLiteral(" (Live).txt\n") + head + QStringLiteral(" (Acoustic).txt\n"))
              .toUtf8());
    const Run result = run({QStringLiteral("--set"), QStringLiteral("gig.txt"),
                            QStringLiteral("-d"), QStringLiteral("usb")});
    QCOMPARE(result.exit_code, 0);
    const QStringList names = files_in(QStringLiteral("usb"));
    QCOMPARE(names.size(), 2);
    // The cut falls in the middle: the ends that tell the two apart stay.
    const QString live =
        names[0].endsWith(QStringLiteral("(Live)_YAMAHA.txt")) ? names[0] : names[1];
    const QString acoustic = names[0] == live ? names[1] : names[0];
    // The ~ shows where the middle was taken out.
    QVERIFY2(live.endsWith(QStringLiteral("(Live)_YAMAHA.txt")) && live.contains(u'~'),
             qPrintable(live));
    QVERIFY2(acoustic.endsWith(QStringLiteral("(Acoustic)_YAMAHA.txt")), qPrintable(acoustic));
    QCOMPARE(contents(QStringLiteral("usb/") + live), output_of(QStringLiteral("live")));
}

// On the keyboard's FAT stick the second would silently replace the first.
void TestCliSetList::names_one_on_a_stick_are_refused() {
    write(QStringLiteral("Hello.txt"), song_named(QStringLiteral("first")));
    // The second song is in a folder of its own because on a disk that ignores case hello.txt
    // would overwrite Hello.txt before the run began.
    write(QStringLiteral("old/hello.txt"), song_named(QStringLiteral("second")));
    write(QStringLiteral("gig.txt"), "Hello.txt\nold/hello.txt\n");
    const Run result = run({QStringLiteral("--set"), QStringLiteral("gig.txt"),
                            QStringLiteral("-d"), QStringLiteral("usb")});
    // The outputs would be Hello_YAMAHA.txt and hello_YAMAHA.txt, which differ only in case. The
    // first is kept, the second is refused, and the refusal makes the exit code 1.
    QCOMPARE(result.exit_code, 1);
    QCOMPARE(files_in(QStringLiteral("usb")), QStringList{QStringLiteral("Hello_YAMAHA.txt")});
    QCOMPARE(contents(QStringLiteral("usb/Hello_YAMAHA.txt")), output_of(QStringLiteral("first")));
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: old/hello.txt: refusing to write ")),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("on a FAT or exFAT stick it is the file written for "
                                         "Hello.txt earlier in this run")),
             qPrintable(err));
}

void TestCliSetList::earlier_numbers_stop_a_reordered_set_data() {
    QTest::addColumn<bool>("replace");
    // Both rows prepare the same folder and differ only in whether the second run gets
    // --replace-numbered.
    QTest::newRow("refused, nothing written") << false;
    QTest::newRow("--replace-numbered removes them") << true;
}

void TestCliSetList::earlier_numbers_stop_a_reordered_set() {
    QFETCH(bool, replace);
    for (const QString& title : {QStringLiteral("Rude"), QStringLiteral("Tag")}) {
        write(title + QStringLiteral(".txt"), song_named(title));
    }
    // Both runs use these arguments; what changes between them is the content of gig.txt.
    const QStringList arguments{QStringLiteral("--set"), QStringLiteral("gig.txt"),
                                QStringLiteral("--number"), QStringLiteral("-d"),
                                QStringLiteral("usb")};
    write(QStringLiteral("gig.txt"), "Rude.txt\nTag.txt\n");
    // Leaves 01 Rude and 02 Tag in usb, the earlier numbers that the second run meets.
    QCOMPARE(run(arguments).exit_code, 0);
    // What we did not write by that pattern stays, whatever is asked.
    write(QStringLiteral("usb/05 Other_YAMAHA.txt"), "other");
    // One bystander has a number but belongs to a song that is not in the set, the other belongs
    // to a song in the set but has no number. Neither may be taken for a file of the earlier run.
    write(QStringLiteral("usb/Rude_YAMAHA.txt"), "unnumbered");

    // Turned round, the set would give 01 Tag and 02 Rude. These names differ from 01 Rude and 02
    // Tag, so nothing would be overwritten and each song would be there under two numbers.
    write(QStringLiteral("gig.txt"), "Tag.txt\nRude.txt\n");
    const Run again =
        run(replace ? arguments + QStringList{QStringLiteral("--replace-numbered")} : arguments);
    // Both names sort after those that start with 01 and 02, so the list can be added at the end
    // of the expected names below.
    const QStringList others{QStringLiteral("05 Other_YAMAHA.txt"),
                             QStringLiteral("Rude_YAMAHA.txt")};
    if (!replace) {
        QCOMPARE(again.exit_code, 1);
        QCOMPARE(again.out, QByteArray());
        // The whole text is compared: it has to name the folder and both old files, and give the
        // two ways out.
        QCOMPARE(again.err,
                 QDir::toNativeSeparators(
                     QStringLiteral("lirovan-paginate: usb: holds numbered files an earlier run "
                                    "wrote for these songs: 01 Rude_YAMAHA.txt, 02 Tag_YAMAHA.txt; "
                                    "the keyboard would list those songs twice. Nothing was "
                                    "written: add --replace-numbered to remove them, or choose "
                                    "another folder\n"))
                     .toUtf8());
        // The refusal comes before any writing or removing, so the folder is just as the first run
        // and the two writes left it.
        QCOMPARE(files_in(QStringLiteral("usb")),
                 (QStringList{QStringLiteral("01 Rude_YAMAHA.txt"),
                              QStringLiteral("02 Tag_YAMAHA.txt")} +
                  others));
        return;
    }
    QCOMPARE(again.exit_code, 0);
    // Both earlier numbered files are gone, the two new ones are there, and the bystanders remain.
    QCOMPARE(files_in(QStringLiteral("usb")), (QStringList{QStringLiteral("01 Tag_YAMAHA.txt"),
                                                           QStringLiteral("02 Rude_YAMAHA.txt")} +
                                               others));
    QCOMPARE(contents(QStringLiteral("usb/01 Tag_YAMAHA.txt")), output_of(QStringLiteral("Tag")));
    const QString err = QString::fromUtf8(again.err);
    // Checked with contains, since this is only one of the removals: 02 Tag_YAMAHA.txt had to go
    // as well.
    QVERIFY2(err.contains(QStringLiteral("removed the earlier numbered ") +
                          QDir::toNativeSeparators(QStringLiteral("usb/01 Rude_YAMAHA.txt"))),
             qPrintable(err));
}

// Runs without a display. The .moc include after it supplies the meta-object code for the Q_OBJECT
// class declared in this source file.
QTEST_GUILESS_MAIN(TestCliSetList)
#include "test_cli_set_list.moc"
