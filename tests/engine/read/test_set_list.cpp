/*
 * Turns set lists, texts with one song per line, into song paths and the choices made per song,
 * and writes such lists back to text. set_list_paths and set_list_entries take the text and the
 * folder that relative names start from; read_set_file first reads and decodes a file and uses
 * that file's own folder. Lists that cannot be used are expected to end in a SetListError with a
 * kind, a path and a message. Fixtures go through put into one temporary folder that lives as long
 * as the test object, so tests share it and keep apart by file name.
 */
#include "read/set_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirovan;

// Test tables carry their values through Qt's meta-type system, so the types used as columns are
// declared to it.
Q_DECLARE_METATYPE(SetListErrorKind)
Q_DECLARE_METATYPE(SongChoices)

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
    void entries_with_choices_data();
    void entries_with_choices();
    void a_hash_before_a_name_is_a_song_when_it_exists();
    void a_set_file_reads_back_what_was_written();

private:
    QString put(const QString& relative, const QByteArray& bytes);

    QTemporaryDir dir_;
};

// Writes a fixture below the temporary folder and returns its full path. An existing file is
// replaced, which lets the rows of one test reuse a name. The file is closed when the function
// returns, so the bytes are on disk before a caller reads them.
QString TestSetList::put(const QString& relative, const QByteArray& bytes) {
    const QString path = dir_.filePath(relative);
    // Opening a file for writing does not create its folders. mkpath also succeeds when they exist
    // already.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        // A QVERIFY would only leave this helper, and it cannot return from a function with a
        // result. qFatal stops the program, so no test runs on a fixture that is half there.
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
    // The indented "# encore" is skipped too, so leading spaces do not turn a comment into a song.
    // The last song has no line end and still counts.
    QTest::newRow("comments and blank lines skipped")
        << QStringLiteral("# Saturday\n\n   \na.txt\n  # encore\nb.txt") << QStringLiteral("gig")
        << QStringList{"gig/a.txt", "gig/b.txt"};
    // Only a hash at the start of a line can make it a comment.
    QTest::newRow("a hash inside a name is part of it")
        << QStringLiteral("Song #1.txt") << QStringLiteral("gig") << QStringList{"gig/Song #1.txt"};
    QTest::newRow("spaces around a name are not part of it")
        << QStringLiteral("  My Way.txt \t") << QStringLiteral("gig")
        << QStringList{"gig/My Way.txt"};
    // The parent step is resolved in the result: from sets/gig, "../old/b.txt" becomes
    // sets/old/b.txt.
    QTest::newRow("sub folders and parent folders")
        << QStringLiteral("ballads/a.txt\n../old/b.txt") << QStringLiteral("sets/gig")
        << QStringList{"sets/gig/ballads/a.txt", "sets/old/b.txt"};
    // A backslash counts as a folder separator on every platform the test runs on, and the path
    // comes back with slashes.
    QTest::newRow("Windows separators") << QStringLiteral("ballads\\a.txt") << QStringLiteral("gig")
                                        << QStringList{"gig/ballads/a.txt"};
    QTest::newRow("absolute paths stay")
        << QStringLiteral("/songs/a.txt") << QStringLiteral("gig") << QStringList{"/songs/a.txt"};
    // The folder "." adds nothing to the path, so the name comes back bare.
    QTest::newRow("the current folder")
        << QStringLiteral("a.txt") << QStringLiteral(".") << QStringList{"a.txt"};
    // The exception to the row above: a bare "-" stands for standard input, so here the "./" is
    // kept.
    QTest::newRow("a song named - is no standard input")
        << QStringLiteral("-") << QStringLiteral(".") << QStringList{"./-"};
    // The list is an order of play, so repeated songs are not merged.
    QTest::newRow("a song twice stays twice")
        << QStringLiteral("a.txt\nb.txt\na.txt") << QStringLiteral("g")
        << QStringList{"g/a.txt", "g/b.txt", "g/a.txt"};
    // Qt's own path cleaning would drop the mark and name another file, "a.txt".
    QTest::newRow("a name that starts with a zero-width no-break space keeps it")
        << QStringLiteral("../\uFEFFa.txt\n\uFEFFb.txt") << QStringLiteral("gig")
        << QStringList{QStringLiteral("\uFEFFa.txt"), QStringLiteral("gig/\uFEFFb.txt")};
    // An empty result is no error at this level. read_set_file is what refuses a list without
    // songs, as the no_songs rows show.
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
    // Neither song is created, so reading a set list does not depend on its songs being there. The
    // names start from sets, the folder of the set file, and not from the working folder.
    const QString set = put(QStringLiteral("sets/saturday.txt"),
                            "# Saturday\r\nopening.txt\r\n../songs/ballad.txt\r\n");
    QCOMPARE(read_set_file(set), (QStringList{dir_.filePath(QStringLiteral("sets/opening.txt")),
                                              dir_.filePath(QStringLiteral("songs/ballad.txt"))}));
}

void TestSetList::reads_the_encodings_a_song_may_have_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9.txt\n");
    // The literal is split because the C of "Caf" is a hex digit and would join the escape before
    // it.
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                              "Caf\xC3\xA9.txt\n");
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9.txt\n");
    // Two bytes of mark and eight characters of two bytes make 18. The length is needed because
    // the zero bytes would end the literal early.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "C\0a\0f\0\xE9\0.\0t\0x\0t\0",
                                             18);
}

void TestSetList::reads_the_encodings_a_song_may_have() {
    QFETCH(QByteArray, bytes);
    const QString set = put(QStringLiteral("encoded.txt"), bytes);
    // The four encodings must lead to one and the same path, so neither a mark nor a wrongly
    // decoded é may end up in the name.
    QCOMPARE(read_set_file(set), QStringList{dir_.filePath(QStringLiteral("Caf\u00e9.txt"))});
}

void TestSetList::refused_set_files_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SetListErrorKind>("kind");
    QTest::addColumn<QString>("message_end");

    QTest::newRow("empty") << QByteArray() << SetListErrorKind::no_songs
                           << QStringLiteral(": the set list names no song");
    QTest::newRow("comments only")
        << QByteArray("# nothing yet\r\n\r\n") << SetListErrorKind::no_songs
        << QStringLiteral(": the set list names no song");
    // The text decodes without trouble, 5 + 1 + 5 bytes of valid UTF-8, so it is the NUL itself
    // that makes the file count as no text.
    QTest::newRow("NUL characters") << QByteArray("a.txt\0b.txt", 11) << SetListErrorKind::not_text
                                    << QStringLiteral(": is not a text file of song paths");
    // The mark rules out the fall back to Windows-1252. The decoding failure has to arrive as a
    // SetListError, since the test catches nothing else.
    QTest::newRow("broken UTF-8 after its mark")
        << QByteArray("\xEF\xBB\xBF"
                      "a\xFF.txt")
        << SetListErrorKind::not_text << QStringLiteral(": is not a text file of song paths");
    // One byte over the limit is the smallest size that must be refused.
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
        QCOMPARE(error.path(), set);
        // The message shows the path with the platform's separators, while path() above gives it
        // back as it was passed. The table holds only the end of the message because the temporary
        // folder differs per run.
        QCOMPARE(QString::fromUtf8(error.what()), QDir::toNativeSeparators(set) + message_end);
    }
}

void TestSetList::a_missing_set_file_names_the_cause() {
    const QString missing = dir_.filePath(QStringLiteral("missing.txt"));
    // The folder itself is the second case: it exists but cannot be read as a file, and must fail
    // in the same way as a missing one.
    for (const QString& path : {missing, dir_.path()}) {
        try {
            read_set_file(path);
            QFAIL("no SetListError");
        } catch (const SetListError& error) {
            QCOMPARE(error.kind(), SetListErrorKind::cannot_read);
            // The wording of the cause is left open. It must be there and must close the message.
            QVERIFY2(!error.cause().isEmpty(), qPrintable(path));
            QCOMPARE(QString::fromUtf8(error.what()),
                     QDir::toNativeSeparators(path) +
                         QStringLiteral(": the set list cannot be read: ") + error.cause());
        }
    }
}

void TestSetList::entries_with_choices_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("path");
    QTest::addColumn<SongChoices>("choices");

    QTest::newRow("a plain path has none")
        << QStringLiteral("Opening.txt") << QStringLiteral("gig/Opening.txt") << SongChoices{};
    // The values stand for transpose, sounding, chord names and, where a row gives a fourth, the
    // song number in a songbook.
    QTest::newRow("transpose and sounding")
        << QStringLiteral("Opening.txt | transpose -2 | sounding")
        << QStringLiteral("gig/Opening.txt") << SongChoices{-2, true, std::nullopt};
    // Choices may come in another order than the one they are stored in, and the spaces around a
    // bar are optional.
    QTest::newRow("chord names, tight bars")
        << QStringLiteral("Ballad.txt|chord-names german|transpose +3")
        << QStringLiteral("gig/Ballad.txt") << SongChoices{3, false, ChordNames::german};
    // "DC.txt" is no known choice, so the bar does not split the line.
    QTest::newRow("a bar in a name is part of it")
        << QStringLiteral("AC|DC.txt") << QStringLiteral("gig/AC|DC.txt") << SongChoices{};
    // A choice that is not understood is not dropped in silence: the whole line, bar included,
    // becomes the path, and no choice is applied.
    QTest::newRow("a misspelt choice keeps the line a path")
        << QStringLiteral("Opening.txt | transpse -2")
        << QStringLiteral("gig/Opening.txt | transpse -2") << SongChoices{};
    QTest::newRow("a transposition out of range keeps the line a path")
        << QStringLiteral("a.txt | transpose 12") << QStringLiteral("gig/a.txt | transpose 12")
        << SongChoices{};
    QTest::newRow("an unknown notation keeps the line a path")
        << QStringLiteral("a.txt | chord-names roman")
        << QStringLiteral("gig/a.txt | chord-names roman") << SongChoices{};
    QTest::newRow("one song of a songbook")
        << QStringLiteral("Book.cho | song 2 | transpose 1") << QStringLiteral("gig/Book.cho")
        << SongChoices{1, false, std::nullopt, 2};
    // Songs in a book count from 1, so 0 is treated like any other choice that is not understood.
    QTest::newRow("a songbook has no song 0")
        << QStringLiteral("Book.cho | song 0") << QStringLiteral("gig/Book.cho | song 0")
        << SongChoices{};
}

void TestSetList::entries_with_choices() {
    QFETCH(QString, line);
    QFETCH(QString, path);
    QFETCH(SongChoices, choices);
    const QList<SetEntry> entries = set_list_entries(line, QStringLiteral("gig"));
    // This stands before entries[0] because a failed QCOMPARE leaves the test, so an empty list is
    // never indexed.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].path, path);
    QVERIFY(entries[0].choices == choices);
}

void TestSetList::a_hash_before_a_name_is_a_song_when_it_exists() {
    put(QStringLiteral("hash/#1 Crush.txt"), "x\n");
    const QString folder = dir_.filePath(QStringLiteral("hash"));
    // Only "#1 Crush.txt" has a file in the folder. The other four lines, a lone hash and the name
    // of an absent song among them, remain comments.
    const QString text = QStringLiteral("# Saturday\n#1 Crush.txt\n#Encore\n#\n#2 Gone.txt\n");
    QCOMPARE(set_list_paths(text, folder),
             QStringList{dir_.filePath(QStringLiteral("hash/#1 Crush.txt"))});
}

void TestSetList::a_set_file_reads_back_what_was_written() {
    const QString folder = dir_.filePath(QStringLiteral("round"));
    // A line that starts with a hash names a song only when its file exists, as the test above
    // shows, so this one is created. The other songs need no file.
    put(QStringLiteral("round/# Hash.txt"), "x\n");
    const QList<SetEntry> entries{
        {folder + QStringLiteral("/Opening.txt"), {-2, true, std::nullopt}},
        {folder + QStringLiteral("/ballads/Slow.cho"), {std::nullopt, false, ChordNames::latin}},
        {folder + QStringLiteral("/# Hash.txt"), {}},
        {dir_.filePath(QStringLiteral("elsewhere/Closer.txt")), {5, false, std::nullopt}},
        {folder + QStringLiteral("/Book.cho"), {std::nullopt, true, std::nullopt, 3}},
        // Names a plain line would read otherwise: a Qt resource, trimmed, standard input.
        {folder + QStringLiteral("/:Intro.txt"), {}},
        {folder + QStringLiteral("/ Spaced.txt"), {}},
        {folder + QStringLiteral("/Trailing "), {}},
        {folder + QStringLiteral("/-"), {}},
    };
    const QString text = set_list_text(entries, folder);
    // Only the first two lines are fixed word for word. They show paths relative to the folder,
    // and that a choice left unset is not written: Slow.cho gets no transposition and no
    // "sounding". The remaining entries only have to read back the same.
    QVERIFY2(text.startsWith(QStringLiteral("Opening.txt | transpose -2 | sounding\n"
                                            "ballads/Slow.cho | chord-names latin\n")),
             qPrintable(text));
    const QList<SetEntry> read = set_list_entries(text, folder);
    QCOMPARE(read.size(), entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Paths come back cleaned, so the expected path is cleaned too before the two are
        // compared. The entries are matched by index, which also checks their order.
        QCOMPARE(read[i].path, QDir::cleanPath(entries[i].path));
        QVERIFY(read[i].choices == entries[i].choices);
    }
}

QTEST_GUILESS_MAIN(TestSetList)
#include "test_set_list.moc"
