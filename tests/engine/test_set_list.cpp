/*
 * Checks both ends of a set list: how its text becomes song paths, and how song names become
 * output file names. On the reading side, set_list_paths is tested on plain strings, and
 * read_set_file on files that put writes into a temporary folder, including those it must refuse
 * with a SetListError. On the naming side, safe_file_name and set_number are tested alone, then
 * set_output_name, whose results show the numbering and the cleaning together. Most tests are
 * pairs, a _data function that fills rows and a function of the same name that runs once per row.
 */
#include "set_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace lirovan;

// Lets a test data column hold the enum, as the rows of refused files need.
Q_DECLARE_METATYPE(SetListErrorKind)

class TestSetList : public QObject {
    Q_OBJECT
private slots:
    void paths_of_a_set_list_data();
    void paths_of_a_set_list();
    void reads_a_set_file_relative_to_its_folder();
    void reads_the_encodings_a_song_may_have_data();
    void reads_the_encodings_a_song_may_have();
    void refused_set_files_data();
    void refused_set_files();
    void a_missing_set_file_names_the_cause();
    void safe_file_names_data();
    void safe_file_names();
    void safe_names_are_stable_data();
    void safe_names_are_stable();
    void set_numbers_data();
    void set_numbers();
    void set_output_names_data();
    void set_output_names();

private:
    QString put(const QString& relative, const QByteArray& bytes);

    // Shared by all tests of the object and deleted with it; a test that puts the same relative
    // name again overwrites the earlier file.
    QTemporaryDir dir_;
};

// Writes a fixture below dir_, making its folders first, and returns the full path. QVERIFY cannot
// be used here, because on failure it returns without a value; qFatal stops the run instead.
QString TestSetList::put(const QString& relative, const QByteArray& bytes) {
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the fixture");
    }
    return path;
}

void TestSetList::paths_of_a_set_list_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("one per line, in order")
        << QStringLiteral("b.txt\na.txt\nc.txt\n") << QStringLiteral("gig")
        << QStringList{"gig/b.txt", "gig/a.txt", "gig/c.txt"};
    QTest::newRow("CR LF lines") << QStringLiteral("a.txt\r\nb.txt\r\n") << QStringLiteral("gig")
                                 << QStringList{"gig/a.txt", "gig/b.txt"};
    // Spaces are stripped before the hash is looked for, so the indented "# encore" is a comment
    // too. Only a hash that comes first counts, as the next row shows.
    QTest::newRow("comments and blank lines skipped")
        << QStringLiteral("# Saturday\n\n   \na.txt\n  # encore\nb.txt") << QStringLiteral("gig")
        << QStringList{"gig/a.txt", "gig/b.txt"};
    QTest::newRow("a hash inside a name is part of it")
        << QStringLiteral("Song #1.txt") << QStringLiteral("gig") << QStringList{"gig/Song #1.txt"};
    QTest::newRow("spaces around a name are not part of it")
        << QStringLiteral("  My Way.txt \t") << QStringLiteral("gig")
        << QStringList{"gig/My Way.txt"};
    // The parent step is resolved in the text: "sets/gig" with "../old/b.txt" becomes
    // "sets/old/b.txt".
    QTest::newRow("sub folders and parent folders")
        << QStringLiteral("ballads/a.txt\n../old/b.txt") << QStringLiteral("sets/gig")
        << QStringList{"sets/gig/ballads/a.txt", "sets/old/b.txt"};
    QTest::newRow("Windows separators") << QStringLiteral("ballads\\a.txt") << QStringLiteral("gig")
                                        << QStringList{"gig/ballads/a.txt"};
    QTest::newRow("absolute paths stay")
        << QStringLiteral("/songs/a.txt") << QStringLiteral("gig") << QStringList{"/songs/a.txt"};
    // A folder of "." adds nothing to the path, except in the next row, where "./" must stay so
    // that the song is not taken for standard input.
    QTest::newRow("the current folder")
        << QStringLiteral("a.txt") << QStringLiteral(".") << QStringList{"a.txt"};
    QTest::newRow("a song named - is no standard input")
        << QStringLiteral("-") << QStringLiteral(".") << QStringList{"./-"};
    QTest::newRow("a song twice stays twice")
        << QStringLiteral("a.txt\nb.txt\na.txt") << QStringLiteral("g")
        << QStringList{"g/a.txt", "g/b.txt", "g/a.txt"};
    // No error at this level, just an empty list; read_set_file is what turns it into no_songs.
    QTest::newRow("nothing but comments")
        << QStringLiteral("# empty\n\n") << QStringLiteral("g") << QStringList{};
}

void TestSetList::paths_of_a_set_list() {
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(QStringList, paths);
    QCOMPARE(set_list_paths(text, folder), paths);
}

void TestSetList::reads_a_set_file_relative_to_its_folder() {
    const QString set = put(QStringLiteral("sets/saturday.txt"),
                            "# Saturday\r\nopening.txt\r\n../songs/ballad.txt\r\n");
    // The inner parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(read_set_file(set), (QStringList{dir_.filePath(QStringLiteral("sets/opening.txt")),
                                              dir_.filePath(QStringLiteral("songs/ballad.txt"))}));
}

void TestSetList::reads_the_encodings_a_song_may_have_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9.txt\n");
    // The literal is split after the mark because C, a and f are hex digits and would be read as
    // part of the \xBF escape.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "Caf\xC3\xA9.txt\n");
    // A lone E9 before a dot is not valid UTF-8, so without a mark the bytes have to be read as
    // Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9.txt\n");
    // The length is given because the text holds NUL bytes: 2 for the mark and 2 for each of 8
    // characters make 18.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "C\0a\0f\0\xE9\0.\0t\0x\0t\0",
                                             18);
}

void TestSetList::reads_the_encodings_a_song_may_have() {
    QFETCH(QByteArray, bytes);
    const QString set = put(QStringLiteral("encoded.txt"), bytes);
    QCOMPARE(read_set_file(set), QStringList{dir_.filePath(QStringLiteral("Caf\u00e9.txt"))});
}

// The rows hold only the end of the message, since the path before it lies in a temporary folder
// and differs from run to run.
void TestSetList::refused_set_files_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SetListErrorKind>("kind");
    QTest::addColumn<QString>("message_end");

    QTest::newRow("empty") << QByteArray() << SetListErrorKind::no_songs
                           << QStringLiteral(": the set list names no song");
    QTest::newRow("comments only")
        << QByteArray("# nothing yet\r\n\r\n") << SetListErrorKind::no_songs
        << QStringLiteral(": the set list names no song");
    // The explicit 11 keeps the bytes after the NUL, which would otherwise end the string at
    // "a.txt".
    QTest::newRow("NUL characters") << QByteArray("a.txt\0b.txt", 11) << SetListErrorKind::not_text
                                    << QStringLiteral(": is not a text file of song paths");
    // The mark settles the encoding: a bad byte after it is refused, not read as Windows-1252 like
    // the unmarked E9 in the accepted files.
    QTest::newRow("broken UTF-8 after its mark")
        << QByteArray("\xEF\xBB\xBF"
                      "a\xFF.txt")
        << SetListErrorKind::not_text << QStringLiteral(": is not a text file of song paths");
    // One byte past the limit, the smallest file that must be refused for its size.
    QTest::newRow("larger than the limit")
        << QByteArray(MAX_SET_FILE_BYTES + 1, 'a') << SetListErrorKind::too_large
        << QStringLiteral(": is too large for a set list (the limit is 1 MB)");
}

void TestSetList::refused_set_files() {
    QFETCH(QByteArray, bytes);
    QFETCH(SetListErrorKind, kind);
    QFETCH(QString, message_end);
    const QString set = put(QStringLiteral("refused.txt"), bytes);
    try {
        read_set_file(set);
        QFAIL("no SetListError");
    } catch (const SetListError& error) {
        QCOMPARE(error.kind(), kind);
        // path() gives back the path as it was passed in, while the message shows it with the
        // platform's own separators.
        QCOMPARE(error.path(), set);
        QCOMPARE(QString::fromUtf8(error.what()), QDir::toNativeSeparators(set) + message_end);
    }
}

void TestSetList::a_missing_set_file_names_the_cause() {
    const QString missing = dir_.filePath(QStringLiteral("missing.txt"));
    // Two ways to fail: a file that does not exist and a folder in place of a file. The cause's
    // wording may differ between systems, so it is only required to be there and to end the
    // message.
    for (const QString& path : {missing, dir_.path()}) {
        try {
            read_set_file(path);
            QFAIL("no SetListError");
        } catch (const SetListError& error) {
            QCOMPARE(error.kind(), SetListErrorKind::cannot_read);
            QVERIFY2(!error.cause().isEmpty(), qPrintable(path));
            QCOMPARE(QString::fromUtf8(error.what()),
                     QDir::toNativeSeparators(path) +
                         QStringLiteral(": the set list cannot be read: ") + error.cause());
        }
    }
}

void TestSetList::safe_file_names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");

    QTest::newRow("a safe name stays")
        << QStringLiteral("Morning Road_YAMAHA.txt") << QStringLiteral("Morning Road_YAMAHA.txt");
    QTest::newRow("accents and other scripts stay")
        << QStringLiteral("Café Ωμέγα_YAMAHA.txt") << QStringLiteral("Café Ωμέγα_YAMAHA.txt");
    QTest::newRow("slashes") << QStringLiteral("AC/DC\\Live.txt")
                             << QStringLiteral("AC_DC_Live.txt");
    QTest::newRow("colon, star, question mark, angle brackets, bar")
        << QStringLiteral("a:b*c?d<e>f|g.txt") << QStringLiteral("a_b_c_d_e_f_g.txt");
    QTest::newRow("double quotes read as single ones")
        << QStringLiteral("\"Heroes\".txt") << QStringLiteral("'Heroes'.txt");
    QTest::newRow("control characters")
        << QStringLiteral("a\tb\u0001c\u007F.txt") << QStringLiteral("a_b_c_.txt");
    // The stem is trimmed apart from its extension: "Why . ." loses its dots and spaces, then
    // ".txt" is put back.
    QTest::newRow("trailing dots and spaces before the extension")
        << QStringLiteral("Why . .txt") << QStringLiteral("Why.txt");
    QTest::newRow("trailing dots and spaces without extension")
        << QStringLiteral("Why. . ") << QStringLiteral("Why");
    QTest::newRow("leading spaces stay") << QStringLiteral("  a.txt") << QStringLiteral("  a.txt");
    // The stem is one space, which trimming removes; an underscore stands in so that a name is
    // left before the extension.
    QTest::newRow("nothing left") << QStringLiteral(" .txt") << QStringLiteral("_.txt");
    QTest::newRow("only dots") << QStringLiteral("...") << QStringLiteral("_");
    // A dot in first place starts no extension, so the whole name is the stem and nothing is
    // trimmed.
    QTest::newRow("a hidden name is a stem") << QStringLiteral(".txt") << QStringLiteral(".txt");
    // Windows reserves these names whatever the extension, so the underscore has to go before the
    // dot.
    QTest::newRow("device name") << QStringLiteral("CON.txt") << QStringLiteral("CON_.txt");
    QTest::newRow("device name in lower case")
        << QStringLiteral("nul.txt") << QStringLiteral("nul_.txt");
    QTest::newRow("device name without extension")
        << QStringLiteral("aux") << QStringLiteral("aux_");
    // The device name is looked for before the first dot, not the last, and the space after it is
    // ignored. The underscore goes straight after "Prn", ahead of that space.
    QTest::newRow("device name before a space and a second dot")
        << QStringLiteral("Prn .tar.gz") << QStringLiteral("Prn_ .tar.gz");
    QTest::newRow("numbered ports") << QStringLiteral("COM1.txt") << QStringLiteral("COM1_.txt");
    QTest::newRow("printer port nine") << QStringLiteral("lpt9") << QStringLiteral("lpt9_");
    // Windows treats the superscript digits one to three as port numbers too.
    QTest::newRow("superscript port")
        << QStringLiteral("COM\u00B9.txt") << QStringLiteral("COM\u00B9_.txt");
    QTest::newRow("device name inside a longer name stays")
        << QStringLiteral("CONCERT.txt") << QStringLiteral("CONCERT.txt");
    QTest::newRow("COM10 is no device")
        << QStringLiteral("COM10.txt") << QStringLiteral("COM10.txt");
    // The limit of 64 is for the stem alone; with ".txt" the name is 68 long.
    QTest::newRow("64 code points stay")
        << QString(64, u'a') + QStringLiteral(".txt") << QString(64, u'a') + QStringLiteral(".txt");
    QTest::newRow("65 code points are cut")
        << QString(65, u'a') + QStringLiteral(".txt") << QString(64, u'a') + QStringLiteral(".txt");
    // The stem has 67 characters; cut to 64 it ends in the space, so trimming must follow the cut
    // and leaves 63.
    QTest::newRow("a cut that ends in a space loses it")
        << QString(63, u'a') + QStringLiteral(" bcd.txt")
        << QString(63, u'a') + QStringLiteral(".txt");
    // 63 letters and one guitar are 64 code points but 65 UTF-16 units; counting units would cut
    // the pair in half.
    QTest::newRow("a surrogate pair counts once and is never split")
        << QString(63, u'a') + QStringLiteral("\U0001F3B8\U0001F3B8.txt")
        << QString(63, u'a') + QStringLiteral("\U0001F3B8.txt");
    QTest::newRow("a long name without extension") << QString(70, u'a') << QString(64, u'a');
    // "xyz abc" has a space and is no extension, so all 69 characters are stem. The cut to 64
    // leaves " .xy" at the end, which now does read as an extension, and the space before it must
    // go. Without that second look, another pass would change the name again.
    QTest::newRow("a cut that brings an extension to light")
        << QString(60, u'a') + QStringLiteral(" .xyz abc")
        << QString(60, u'a') + QStringLiteral(".xy");
    QTest::newRow("a dot before words is no extension")
        << QStringLiteral("Mr. Brightside") << QStringLiteral("Mr. Brightside");
}

void TestSetList::safe_file_names() {
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(safe_file_name(name), safe);
}

void TestSetList::safe_names_are_stable_data() {
    // The same rows serve both tests, so a row added to safe_file_names_data must also have an
    // expected name that comes through unchanged.
    safe_file_names_data();
}

// What safe_file_name gives needs no further change: a second pass finds nothing to do.
void TestSetList::safe_names_are_stable() {
    QFETCH(QString, safe);
    QCOMPARE(safe_file_name(safe), safe);
}

// The width follows the count, not the position, and is at least two digits: song 1 of 100 is
// "001". Padded this way, the numbers of one set sort as text in playing order.
void TestSetList::set_numbers_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("number");

    QTest::newRow("first of one") << 1 << 1 << QStringLiteral("01");
    QTest::newRow("seventh of twelve") << 7 << 12 << QStringLiteral("07");
    QTest::newRow("99th of 99") << 99 << 99 << QStringLiteral("99");
    QTest::newRow("first of 100") << 1 << 100 << QStringLiteral("001");
    QTest::newRow("100th of 100") << 100 << 100 << QStringLiteral("100");
    QTest::newRow("42nd of 1000") << 42 << 1000 << QStringLiteral("0042");
}

void TestSetList::set_numbers() {
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, number);
    QCOMPARE(set_number({position, count}), number);
}

void TestSetList::set_output_names_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("position"); // 0: not numbered
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << QStringLiteral("songs/Song title.txt") << 0 << 0
                           << QStringLiteral("Song title_YAMAHA.txt");
    QTest::newRow("numbered") << QStringLiteral("songs/Song title.txt") << 1 << 12
                              << QStringLiteral("01 Song title_YAMAHA.txt");
    QTest::newRow("three digits from 100 songs")
        << QStringLiteral("a.txt") << 5 << 100 << QStringLiteral("005 a_YAMAHA.txt");
    // The backslash parts folders on every platform, so "C:\Songs\" goes as a folder and is not
    // turned into underscores.
    QTest::newRow("Windows path") << QStringLiteral("C:\\Songs\\Hey Jude.txt") << 3 << 10
                                  << QStringLiteral("03 Hey Jude_YAMAHA.txt");
    QTest::newRow("any extension becomes .txt") << QStringLiteral("Amazing Grace.cho") << 0 << 0
                                                << QStringLiteral("Amazing Grace_YAMAHA.txt");
    QTest::newRow("no extension") << QStringLiteral("Amazing Grace") << 0 << 0
                                  << QStringLiteral("Amazing Grace_YAMAHA.txt");
    QTest::newRow("only the last extension goes")
        << QStringLiteral("live.2024.txt") << 0 << 0 << QStringLiteral("live.2024_YAMAHA.txt");
    // The question mark and the colon each become an underscore, hence two in a row; the quotes
    // become single ones.
    QTest::newRow("unsafe characters") << QStringLiteral("What?: \"Live\".txt") << 2 << 2
                                       << QStringLiteral("02 What__ 'Live'_YAMAHA.txt");
    // The device check has to see the finished name: "con" alone would gain an underscore,
    // "con_YAMAHA" needs none.
    QTest::newRow("a device name is no device with the suffix")
        << QStringLiteral("con.txt") << 0 << 0 << QStringLiteral("con_YAMAHA.txt");
    // The number and suffix come out of the same 64: 3 for "01 " and 7 for "_YAMAHA" leave 54 for
    // the title. Cutting the joined name instead would lose the suffix.
    QTest::newRow("a long title is cut, the number and suffix kept")
        << QString(80, u'x') + QStringLiteral(".txt") << 1 << 20
        << QStringLiteral("01 ") + QString(54, u'x') + QStringLiteral("_YAMAHA.txt");
    QTest::newRow("a long title without number")
        << QString(80, u'x') + QStringLiteral(".txt") << 0 << 0
        << QString(57, u'x') + QStringLiteral("_YAMAHA.txt");
    // The title has 56 characters and room for 54; the cut ends in the space, which is dropped
    // before the suffix is added, leaving 53.
    QTest::newRow("a cut at a space drops it")
        << QString(53, u'x') + QStringLiteral(" yz.txt") << 1 << 20
        << QStringLiteral("01 ") + QString(53, u'x') + QStringLiteral("_YAMAHA.txt");
}

void TestSetList::set_output_names() {
    QFETCH(QString, source);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, name);
    // Positions count from 1, so 0 in a row can stand for a song without a number, and its count
    // is then not used.
    const std::optional<SetPosition> number =
        position > 0 ? std::optional<SetPosition>(SetPosition{position, count}) : std::nullopt;
    QCOMPARE(set_output_name(source, number), name);
}

// Supplies a main without a GUI application, so the tests run with no display. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestSetList)
#include "test_set_list.moc"
