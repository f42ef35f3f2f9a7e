// The names outputs get: "_YAMAHA" beside the source, and in a set numbered and safe for the
// FAT or exFAT stick the keyboard reads.
#include "write/output_names.h"

#include <QTest>
#include <optional>

using namespace lirovan;

// Pins how output names are built, from a single suffixed path up to the names of a whole numbered
// set. Each _data slot fills the table for the slot of the same name, which passes one row at a
// time to the function under test and compares strings exactly. The cases build on each other:
// splitting off the extension comes first, then making a stem safe and cutting it to length, then
// fitting number, title and suffix into that same length. Paths with backslashes are expected to
// split the same way on every platform the tests run on.
class TestOutputNames : public QObject {
    Q_OBJECT
private slots:
    void proposes_output_path_data();
    void proposes_output_path();
    void safe_file_names_data();
    void safe_file_names();
    void safe_names_are_stable_data();
    void safe_names_are_stable();
    void set_numbers_data();
    void set_numbers();
    void set_output_names_data();
    void set_output_names();
    void names_of_a_whole_set_data();
    void names_of_a_whole_set();
    void names_from_titles_data();
    void names_from_titles();
    void numbered_paths_data();
    void numbered_paths();
};

void TestOutputNames::proposes_output_path_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("proposed");

    // Takes plain char literals to keep the table short. They are decoded as UTF-8, which the row
    // with an accented name depends on.
    const auto row = [](const char* name, const char* source, const char* proposed) {
        QTest::newRow(name) << QString::fromUtf8(source) << QString::fromUtf8(proposed);
    };
    row("plain", "song.txt", "song_YAMAHA.txt");
    row("two dots", "my.song.txt", "my.song_YAMAHA.txt");
    row("last extension only", "song.txt.bak", "song.txt_YAMAHA.bak");
    row("no extension", "song", "song_YAMAHA");
    row("extension case kept", "song.TXT", "song_YAMAHA.TXT");
    // A dot at the very start of a name opens no extension, so the whole name is stem and the
    // suffix goes at its end. The next row shows the same for two leading dots.
    row("leading dot only", ".txt", ".txt_YAMAHA");
    row("two leading dots", "..txt", "..txt_YAMAHA");
    row("hidden name with extension", ".song.txt", ".song_YAMAHA.txt");
    // The last dot counts as an extension even with nothing after it, so the suffix goes before
    // it.
    row("trailing dot", "song.", "song_YAMAHA.");
    row("non-ASCII name", "Liedje é.txt", "Liedje é_YAMAHA.txt");
    row("Windows path", "C:\\Songs\\song.txt", "C:\\Songs\\song_YAMAHA.txt");
    // Only dots after the last separator count. Searching the whole path would put the suffix
    // inside the folder name, after "My".
    row("Windows folder with a dot", "C:\\My.Songs\\song", "C:\\My.Songs\\song_YAMAHA");
    row("Windows hidden name", "C:\\Songs\\.txt", "C:\\Songs\\.txt_YAMAHA");
    row("Windows UNC path", "\\\\server\\share\\a.b.txt", "\\\\server\\share\\a.b_YAMAHA.txt");
    // The colon ends the folder part here, leaving ".txt" as the name; with the colon taken as
    // part of the name, the dot would no longer be leading and would start an extension.
    row("Windows drive without separator", "C:.txt", "C:.txt_YAMAHA");
    row("Windows forward slashes", "C:/Songs/song.txt", "C:/Songs/song_YAMAHA.txt");
    row("mixed separators kept", "C:\\Songs/Sub\\song.txt", "C:\\Songs/Sub\\song_YAMAHA.txt");
    row("POSIX path", "/home/user/songs/song.txt", "/home/user/songs/song_YAMAHA.txt");
    row("POSIX folder with a dot", "/home/user/v1.2/song", "/home/user/v1.2/song_YAMAHA");
    row("POSIX hidden name", "/tmp/.txt", "/tmp/.txt_YAMAHA");
    // The folder part is copied as written: double slashes and ".." are not tidied up.
    row("folder spelling kept", "./a//b/../song.txt", "./a//b/../song_YAMAHA.txt");
    row("relative path", "songs/Hey Jude.txt", "songs/Hey Jude_YAMAHA.txt");
}

void TestOutputNames::proposes_output_path() {
    QFETCH(QString, source);
    QFETCH(QString, proposed);

    QCOMPARE(default_output_path(source), proposed);
}

void TestOutputNames::safe_file_names_data() {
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
    // Unlike the other forbidden characters, a double quote becomes a single quote and not an
    // underscore.
    QTest::newRow("double quotes read as single ones")
        << QStringLiteral("\"Heroes\".txt") << QStringLiteral("'Heroes'.txt");
    QTest::newRow("control characters")
        << QStringLiteral("a\tb\u0001c\u007F.txt") << QStringLiteral("a_b_c_.txt");
    // The extension is split off at the last dot, which leaves the stem "Why . "; its trailing
    // spaces and dots then go, giving "Why".
    QTest::newRow("trailing dots and spaces before the extension")
        << QStringLiteral("Why . .txt") << QStringLiteral("Why.txt");
    QTest::newRow("trailing dots and spaces without extension")
        << QStringLiteral("Why. . ") << QStringLiteral("Why");
    QTest::newRow("leading spaces stay") << QStringLiteral("  a.txt") << QStringLiteral("  a.txt");
    // Trimming leaves an empty stem, and "_" fills in so that the name is not just an extension.
    QTest::newRow("nothing left") << QStringLiteral(" .txt") << QStringLiteral("_.txt");
    QTest::newRow("only dots") << QStringLiteral("...") << QStringLiteral("_");
    QTest::newRow("a hidden name is a stem") << QStringLiteral(".txt") << QStringLiteral(".txt");
    QTest::newRow("device name") << QStringLiteral("CON.txt") << QStringLiteral("CON_.txt");
    QTest::newRow("device name in lower case")
        << QStringLiteral("nul.txt") << QStringLiteral("nul_.txt");
    QTest::newRow("device name without extension")
        << QStringLiteral("aux") << QStringLiteral("aux_");
    // The device name is compared with what stands before the first dot, less its trailing space.
    // The underscore goes directly after "Prn", not at the end of the stem "Prn .tar".
    QTest::newRow("device name before a space and a second dot")
        << QStringLiteral("Prn .tar.gz") << QStringLiteral("Prn_ .tar.gz");
    QTest::newRow("numbered ports") << QStringLiteral("COM1.txt") << QStringLiteral("COM1_.txt");
    QTest::newRow("printer port nine") << QStringLiteral("lpt9") << QStringLiteral("lpt9_");
    // Windows reserves COM and LPT with the superscript digits 1 to 3 as well, so comparing with
    // ASCII digits alone would let this name through.
    QTest::newRow("superscript port")
        << QStringLiteral("COM\u00B9.txt") << QStringLiteral("COM\u00B9_.txt");
    QTest::newRow("device name inside a longer name stays")
        << QStringLiteral("CONCERT.txt") << QStringLiteral("CONCERT.txt");
    QTest::newRow("COM10 is no device")
        << QStringLiteral("COM10.txt") << QStringLiteral("COM10.txt");
    // The limit of 64 applies to the stem only; the extension comes on top.
    QTest::newRow("64 code points stay")
        << QString(64, u'a') + QStringLiteral(".txt") << QString(64, u'a') + QStringLiteral(".txt");
    QTest::newRow("65 code points are cut")
        << QString(65, u'a') + QStringLiteral(".txt") << QString(64, u'a') + QStringLiteral(".txt");
    // The cut after 64 code points leaves 63 letters and a space, so trailing spaces have to be
    // trimmed after the cut, not only before it.
    QTest::newRow("a cut that ends in a space loses it")
        << QString(63, u'a') + QStringLiteral(" bcd.txt")
        << QString(63, u'a') + QStringLiteral(".txt");
    // The stem has 65 code points in 67 UTF-16 units. Cut to 64 code points it keeps one whole
    // guitar and is 65 units long, so the limit must not be applied to QString::size().
    QTest::newRow("a surrogate pair counts once and is never split")
        << QString(63, u'a') + QStringLiteral("\U0001F3B8\U0001F3B8.txt")
        << QString(63, u'a') + QStringLiteral("\U0001F3B8.txt");
    QTest::newRow("a long name without extension") << QString(70, u'a') << QString(64, u'a');
    // The text after the dot holds a space, so at first there is no extension and all 69
    // characters are stem. Cut to 64 they end in " .xy", which now does read as an extension, and
    // the space before it must go too. Without looking again after the cut, a second pass would
    // change the name.
    QTest::newRow("a cut that brings an extension to light")
        << QString(60, u'a') + QStringLiteral(" .xyz abc")
        << QString(60, u'a') + QStringLiteral(".xy");
    QTest::newRow("a dot before words is no extension")
        << QStringLiteral("Mr. Brightside") << QStringLiteral("Mr. Brightside");
}

void TestOutputNames::safe_file_names() {
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(safe_file_name(name), safe);
}

void TestOutputNames::safe_names_are_stable_data() {
    // Reuses the whole table, so a row added there is checked for stability too. Only its "safe"
    // column is fetched here.
    safe_file_names_data();
}

// What safe_file_name gives needs no further change: a second pass finds nothing to do.
void TestOutputNames::safe_names_are_stable() {
    QFETCH(QString, safe);
    QCOMPARE(safe_file_name(safe), safe);
}

void TestOutputNames::set_numbers_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("number");

    // The width is that of the set's count but at least two digits, so names sort in set order as
    // plain text: 1 of 100 is "001", 42 of 1000 is "0042".
    QTest::newRow("first of one") << 1 << 1 << QStringLiteral("01");
    QTest::newRow("seventh of twelve") << 7 << 12 << QStringLiteral("07");
    QTest::newRow("99th of 99") << 99 << 99 << QStringLiteral("99");
    QTest::newRow("first of 100") << 1 << 100 << QStringLiteral("001");
    QTest::newRow("100th of 100") << 100 << 100 << QStringLiteral("100");
    QTest::newRow("42nd of 1000") << 42 << 1000 << QStringLiteral("0042");
}

void TestOutputNames::set_numbers() {
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, number);
    QCOMPARE(set_number({position, count}), number);
}

void TestOutputNames::set_output_names_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("position"); // 0: not numbered
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");

    // Only the name is returned: the source's folder is dropped, unlike in default_output_path.
    QTest::newRow("plain") << QStringLiteral("songs/Song title.txt") << 0 << 0
                           << QStringLiteral("Song title_YAMAHA.txt");
    QTest::newRow("numbered") << QStringLiteral("songs/Song title.txt") << 1 << 12
                              << QStringLiteral("01 Song title_YAMAHA.txt");
    QTest::newRow("three digits from 100 songs")
        << QStringLiteral("a.txt") << 5 << 100 << QStringLiteral("005 a_YAMAHA.txt");
    QTest::newRow("Windows path") << QStringLiteral("C:\\Songs\\Hey Jude.txt") << 3 << 10
                                  << QStringLiteral("03 Hey Jude_YAMAHA.txt");
    QTest::newRow("any extension becomes .txt") << QStringLiteral("Amazing Grace.cho") << 0 << 0
                                                << QStringLiteral("Amazing Grace_YAMAHA.txt");
    QTest::newRow("no extension") << QStringLiteral("Amazing Grace") << 0 << 0
                                  << QStringLiteral("Amazing Grace_YAMAHA.txt");
    // One extension is removed, and what remains is taken as a title, so ".2024" stays and is not
    // replaced by ".txt".
    QTest::newRow("only the last extension goes")
        << QStringLiteral("live.2024.txt") << 0 << 0 << QStringLiteral("live.2024_YAMAHA.txt");
    // The question mark and the colon each become an underscore; neighbouring ones are not merged
    // into one.
    QTest::newRow("unsafe characters") << QStringLiteral("What?: \"Live\".txt") << 2 << 2
                                       << QStringLiteral("02 What__ 'Live'_YAMAHA.txt");
    // The device check has to see the stem with its suffix. Made safe before the suffix was added,
    // the title would come out as "con__YAMAHA.txt".
    QTest::newRow("a device name is no device with the suffix")
        << QStringLiteral("con.txt") << 0 << 0 << QStringLiteral("con_YAMAHA.txt");
    // Number, title and suffix share the 64 code points: 3 for "01 ", 7 for "_YAMAHA", which
    // leaves 54 for the title. Without a number the next row has 57.
    QTest::newRow("a long title is cut, the number and suffix kept")
        << QString(80, u'x') + QStringLiteral(".txt") << 1 << 20
        << QStringLiteral("01 ") + QString(54, u'x') + QStringLiteral("_YAMAHA.txt");
    QTest::newRow("a long title without number")
        << QString(80, u'x') + QStringLiteral(".txt") << 0 << 0
        << QString(57, u'x') + QStringLiteral("_YAMAHA.txt");
    // The title has 56 code points and 54 fit, so the cut ends in the space after the 53 letters.
    // That space is dropped, or it would stand before the suffix.
    QTest::newRow("a cut at a space drops it")
        << QString(53, u'x') + QStringLiteral(" yz.txt") << 1 << 20
        << QStringLiteral("01 ") + QString(53, u'x') + QStringLiteral("_YAMAHA.txt");
}

void TestOutputNames::set_output_names() {
    QFETCH(QString, source);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, name);
    // Position 0 in a row becomes an empty optional, so a SetPosition with position 0 is not
    // passed on.
    const std::optional<SetPosition> number =
        position > 0 ? std::optional<SetPosition>(SetPosition{position, count}) : std::nullopt;
    QCOMPARE(set_output_name(source, number), name);
}

void TestOutputNames::names_of_a_whole_set_data() {
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<bool>("numbered");
    QTest::addColumn<QStringList>("names");

    // Sixty equal letters are more than the 54 a numbered title may have, so two titles that start
    // with them would be identical after a plain cut. In the shortened names 35 + 1 + 18 makes 54:
    // " (Live)" takes 7 of the last 18, leaving 11 letters, and " (Acoustic)" takes 11, leaving 7.
    const QString head = QString(60, u'x');
    QTest::newRow("distinct titles keep their plain names")
        << QStringList{QStringLiteral("a/One.txt"), QStringLiteral("b/Two.cho")} << false
        << QStringList{QStringLiteral("One_YAMAHA.txt"), QStringLiteral("Two_YAMAHA.txt")};
    // Numbered, 54 code points are left for a title: 35 of its start, "~" and 18 of its end.
    QTest::newRow("long titles cut to one name keep their ends")
        << QStringList{head + QStringLiteral(" (Live).txt"),
                       head + QStringLiteral(" (Acoustic).txt"), QStringLiteral("Short.txt")}
        << true
        << QStringList{QStringLiteral("01 ") + QString(35, u'x') + u'~' + QString(11, u'x') +
                           QStringLiteral(" (Live)_YAMAHA.txt"),
                       QStringLiteral("02 ") + QString(35, u'x') + u'~' + QString(7, u'x') +
                           QStringLiteral(" (Acoustic)_YAMAHA.txt"),
                       QStringLiteral("03 Short_YAMAHA.txt")};
    // Both names come back unchanged: set_output_names does not rename one of them. A caller finds
    // such a clash by comparing set_name_key, as the end of the test does.
    QTest::newRow("names that differ in case only still clash")
        << QStringList{QStringLiteral("a/Hello.txt"), QStringLiteral("b/hello.txt")} << false
        << QStringList{QStringLiteral("Hello_YAMAHA.txt"), QStringLiteral("hello_YAMAHA.txt")};
}

void TestOutputNames::names_of_a_whole_set() {
    QFETCH(QStringList, sources);
    QFETCH(bool, numbered);
    QFETCH(QStringList, names);
    QStringList titles;
    for (const QString& source : sources) {
        titles.append(set_title(source));
    }
    // The namespace must be written out: inside the class the plain name finds the test slot
    // set_output_names, which takes no arguments and hides the function.
    const QStringList made = lirovan::set_output_names(titles, numbered);
    QCOMPARE(made, names);
    for (const QString& name : made) {
        // The 4 is for ".txt"; number and suffix have to fit within the stem limit. size() counts
        // UTF-16 units, which equals code points only because the titles in this table are ASCII.
        QVERIFY2(name.size() <= MAX_SAFE_STEM + 4, qPrintable(name));
    }
    // The key ignores case throughout the name, in suffix and extension as well. This check does
    // not depend on the row.
    QCOMPARE(set_name_key(QStringLiteral("Hello_YAMAHA.txt")),
             set_name_key(QStringLiteral("hELLO_yamaha.TXT")));
}

void TestOutputNames::names_from_titles_data() {
    QTest::addColumn<QString>("title");
    // As before, 0 means not numbered. The count is not a column: the test uses 12 throughout, so
    // position 5 gives "05".
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::newRow("a title as it is") << u"Swing Low"_qs << 0 << u"Swing Low_YAMAHA.txt"_qs;
    QTest::newRow("numbered") << u"Swing Low"_qs << 5 << u"05 Swing Low_YAMAHA.txt"_qs;
    // A title is no path: its slashes are characters to make safe, not folders.
    QTest::newRow("slashes and colons made safe")
        << u"AC/DC: Live?"_qs << 0 << u"AC_DC_ Live__YAMAHA.txt"_qs;
    // A title goes in whole, with no extension split off and no folder removed, which is why these
    // rows use set_output_name_for_title and not the function that takes a source path.
    QTest::newRow("a dot in a title is no extension")
        << u"Mr. Brightside"_qs << 0 << u"Mr. Brightside_YAMAHA.txt"_qs;
}

void TestOutputNames::names_from_titles() {
    QFETCH(QString, title);
    QFETCH(int, position);
    QFETCH(QString, name);
    const std::optional<SetPosition> number =
        position > 0 ? std::optional<SetPosition>(SetPosition{position, 12}) : std::nullopt;
    QCOMPARE(set_output_name_for_title(title, number), name);
}

void TestOutputNames::numbered_paths_data() {
    QTest::addColumn<QString>("path");
    // Counts from 0, while the number in the name counts from 1: place 0 adds nothing, place 1
    // gives "_2" and place 2 gives "_3".
    QTest::addColumn<qsizetype>("place");
    QTest::addColumn<QString>("numbered");
    QTest::newRow("the first keeps its name") << u"out/a.txt"_qs << qsizetype(0) << u"out/a.txt"_qs;
    QTest::newRow("the second") << u"out/a.txt"_qs << qsizetype(1) << u"out/a_2.txt"_qs;
    // The dot belongs to the folder, so the number goes at the end of the path and not after
    // "out".
    QTest::newRow("no extension") << u"out.d/song"_qs << qsizetype(2) << u"out.d/song_3"_qs;
    QTest::newRow("Windows folder")
        << u"C:\\Songs\\b.lyr"_qs << qsizetype(1) << u"C:\\Songs\\b_2.lyr"_qs;
}

void TestOutputNames::numbered_paths() {
    QFETCH(QString, path);
    QFETCH(qsizetype, place);
    QFETCH(QString, numbered);
    QCOMPARE(numbered_path(path, place), numbered);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestOutputNames)
#include "test_output_names.moc"
