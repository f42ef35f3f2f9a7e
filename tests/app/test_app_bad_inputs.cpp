// What the window does with files a user may pick by mistake, places it cannot write
// and settings files that are broken. It must show the file and the cause, keep what
// was loaded before, leave the source alone and never leave half a file behind.

#include "app.h"
#include "bad_inputs.h"
#include "fake_dialogs.h"
#include "file_links.h"
#include "privileges.h"
#include "settings.h"
#include "system_words.h"
#include "write/encode.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace lirovan;

using namespace bad_inputs;

namespace {

// What a user sees of the loaded song; a failed command must leave all of it.
struct Loaded {
    // Optional, so that a window with no source file differs from one whose path is merely empty.
    std::optional<QString> path;
    QString text;
    QString encoding;
    QString original;
    QString preview;
    // Empty when the window has no result, so a command that drops the result shows up as a
    // difference as long as there were lines before it.
    QStringList lines;

    // The defaulted comparison covers each member, so a field added to the struct joins the checks
    // without further work.
    friend bool operator==(const Loaded&, const Loaded&) = default;
};

// Fills the struct by position, so the order here must follow the order of the members. The
// strings are values, and later edits in the window do not reach a copy taken earlier.
Loaded loaded(const LirovanApp& window) {
    return {window.source_path,
            window.source_text,
            window.source_encoding,
            window.original->toPlainText(),
            window.preview->toPlainText(),
            window.result ? window.result->lines : QStringList()};
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row, with init() before and cleanup() after each
// run. The usual course of a test is to prepare files, queue a path in dialogs_->answers, call a
// window command and then look at dialogs_->messages, the window and the disk.
class TestAppBadInputs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refused_open_data();
    void refused_open();
    void causes_in_the_window_language_data();
    void causes_in_the_window_language();
    void unreadable_open();
    void utf16_file_opens();
    void refused_save_data();
    void refused_save();
    void save_without_write_permission();
    void full_disk_keeps_the_earlier_output();
    void saved_file_is_never_more_open_than_the_song_data();
    void saved_file_is_never_more_open_than_the_song();
    void refused_calibration_data();
    void refused_calibration();
    void broken_settings_file_data();
    void broken_settings_file();
    void unwritable_settings_folder();
    void unwritable_settings_folder_on_a_save();

private:
    // A window with a song loaded, as the user has it before the mistake.
    void open_song();
    // A failed check in here returns from this helper alone: the calling test goes on to its next
    // line, although it is already marked as failed.
    void check_error(TextKey lead, const QString& file, const QString& cause) const;
    QString settings_file() const;

    // Stands in for the user's settings location, apart from dir_, so that a snapshot of dir_ is
    // not disturbed by a settings file.
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FakeDialogs> dialogs_;
    // Declared after dialogs_, which it uses, so that even without cleanup() the reverse order of
    // destruction would take the window down first.
    std::unique_ptr<LirovanApp> window_;
    // Path of the song loaded last. cleanup() leaves it alone, so it means something only after
    // the running test has set it.
    QString song_;
};

// Gives each test and each data row new, empty folders and a dialog object with no queued answers
// or recorded messages. No window is made here, because some tests must put a settings file in
// place first.
void TestAppBadInputs::init() {
    home_ = std::make_unique<QTemporaryDir>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid() && dir_->isValid());
    // The window finds its settings below this variable, so it has to be set before a LirovanApp
    // is constructed; otherwise the test would work with settings from outside home_. The next
    // init() overwrites the value.
    qputenv("LOCALAPPDATA", QFile::encodeName(home_->path()));
    dialogs_ = std::make_unique<FakeDialogs>();
}

// The window goes first because it works with the dialogs object. Destroying a QTemporaryDir
// deletes the folder with its contents, so the folders go last.
void TestAppBadInputs::cleanup() {
    window_.reset();
    dialogs_.reset();
    dir_.reset();
    home_.reset();
}

// Goes through the real open command instead of setting fields, so the window is in the state a
// user's own open leaves behind.
void TestAppBadInputs::open_song() {
    window_ = std::make_unique<LirovanApp>(*dialogs_);
    song_ = dir_->filePath(QStringLiteral("song.txt"));
    put(song_, SONG);
    // The answer is queued before the command runs, because open_file() asks for the path while it
    // is running.
    dialogs_->answers.push_back(song_);
    window_->open_file();
    // An open that works shows no box. The message list is therefore still empty when the test
    // starts its failing command, and check_error() can insist on exactly one.
    QVERIFY(dialogs_->messages.isEmpty());
    // Without a result, the later comparison of the loaded song would have no output lines to
    // miss.
    QVERIFY(window_->result.has_value());
}

// One error box: the lead line of the command, then the reason naming the file and cause.
void TestAppBadInputs::check_error(TextKey lead, const QString& file, const QString& cause) const {
    QCOMPARE(dialogs_->messages.size(), 1);
    const FakeDialogs::Message& message = dialogs_->messages.first();
    QVERIFY(message.is_error);
    QCOMPARE(message.title, window_->tr(TextKey::title));
    const QString head = window_->tr(lead) + u'\n';
    QVERIFY2(message.text.startsWith(head), qPrintable(message.text));
    // The lead line is cut off before the search, so the file and the cause have to be named in
    // the reason itself.
    const QString reason = message.text.mid(head.size());
    QVERIFY2(reason.contains(QDir::toNativeSeparators(file)), qPrintable(reason));
    // Qt words the system's causes in the interface language, as it does its dialogs.
    const QString in_language = QCoreApplication::translate("QIODevice", cause.toLatin1());
    // Either wording passes. When no translation is installed, translate() returns its source text
    // and both searches look for the same words.
    QVERIFY2(reason.contains(cause, Qt::CaseInsensitive) ||
                 reason.contains(in_language, Qt::CaseInsensitive),
             qPrintable(reason));
}

QString TestAppBadInputs::settings_file() const {
    return home_->filePath(QStringLiteral("LirovanPaginator/settings.json"));
}

// What stands at the path the user picks. Of these kinds, bytes writes the row's data as it is and
// sparse reads it as a size; the others ignore it.
enum class Pick { missing, directory, bytes, log_100_mb, fifo, sparse };

// Makes what the user picks; false when this system cannot make it.
bool make_pick(Pick kind, const QString& picked, const QByteArray& bytes) {
    switch (kind) {
    case Pick::missing:
        // Nothing is created: the folder is new for each row, so the name is simply not there.
        return true;
    case Pick::directory:
        return QDir().mkdir(picked);
    case Pick::bytes:
        put(picked, bytes);
        return true;
    case Pick::log_100_mb:
        put_log(picked, 100);
        return true;
    case Pick::fifo:
        // execute() returns a negative number when the program cannot be started, so a system
        // without mkfifo gives false here and the test is skipped, not failed.
        return QProcess::execute(QStringLiteral("mkfifo"), {picked}) == 0;
    case Pick::sparse:
        // bytes holds the size in decimal
        put(picked, {});
        // Growing the empty file sets its length without writing the data: "1258292" gives a file
        // that reports 1258292 bytes.
        return QFile::resize(picked, bytes.toLongLong());
    }
    // Each enumerator returns inside the switch; this line serves a value outside the enum.
    return false;
}

// The columns must be declared before the first row, and each row must stream its values in the
// same order and with the same types.
void TestAppBadInputs::refused_open_data() {
    QTest::addColumn<Pick>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    // The window speaks Dutch until told otherwise; the system's own reasons stay its own.
    QTest::newRow("missing file") << Pick::missing << QByteArray()
                                  << lirovan::test::system_words(
                                         lirovan::test::SystemCause::no_such_file,
                                         "No such file or directory");
    QTest::newRow("directory") << Pick::directory << QByteArray() << QStringLiteral("is een map");
    QTest::newRow("binary file") << Pick::bytes << binary_bytes()
                                 << QStringLiteral("is geen tekstbestand");
    QTest::newRow("100 MB log") << Pick::log_100_mb << QByteArray()
                                << QStringLiteral("is te groot voor een songtekst");
    // After the three bytes of the mark, C3 announces a two-byte character, but 28 is a plain "("
    // and cannot continue it.
    QTest::newRow("invalid UTF-8 after a byte-order mark")
        << Pick::bytes << QByteArray("\xEF\xBB\xBFHello \xC3\x28 world\n")
        << QStringLiteral("bevat ongeldige UTF-8 na de byte-order-markering");
    // The length is given because the literal holds NUL bytes, at which the plain constructor
    // would stop. The 7 bytes are the mark FF FE, two whole units for "H" and "i", and a "!" that
    // lacks its second byte.
    QTest::newRow("UTF-16 with an odd number of bytes")
        << Pick::bytes << QByteArray("\xFF\xFEH\0i\0!", 7)
        << QStringLiteral("bevat ongeldige UTF-16 LE");
    // Reading a FIFO with no writer would block the window for good.
    QTest::newRow("FIFO without a writer")
        << Pick::fifo << QByteArray() << QStringLiteral("is geen gewoon bestand");
}

// A song is loaded first so that the refused open has something to lose.
void TestAppBadInputs::refused_open() {
    QFETCH(Pick, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    open_song();
    const QString picked = dir_->filePath(QStringLiteral("picked.txt"));
    if (!make_pick(kind, picked, bytes)) {
        QSKIP("this system cannot make the file");
    }
    // Both records are taken after the picked file is made, so that file does not count as a
    // change and any difference comes from the command.
    const Loaded before = loaded(*window_);
    const auto files = snapshot(dir_->path());

    dialogs_->answers.push_back(picked);
    window_->open_file();

    check_error(TextKey::open_error, picked, cause);
    QVERIFY(loaded(*window_) == before);
    QCOMPARE(snapshot(dir_->path()), files);
}

// The whole reason below the lead line: the program's own words in the window's language, with
// sizes that cannot read as equal; the system's reason as the system gives it.
void TestAppBadInputs::causes_in_the_window_language_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<Pick>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    // The limit is 1024 * 1024 = 1048576 bytes, so this is 1048577. Rounded to megabytes, size and
    // limit would both read as 1 MB, which is why that row expects whole bytes.
    const QByteArray just_past = QByteArray::number(1024 * 1024 + 1);
    // 1.2 * 1048576 is 1258291.2, rounded up to 1258292; shown with one decimal it reads 1.2 MB,
    // clearly apart from the limit of 1 MB.
    const QByteArray a_fifth_past = QByteArray::number(1258292);
    QTest::newRow("nl, one byte too large, in bytes")
        << QByteArray("nl") << Pick::sparse << just_past
        << QStringLiteral("is te groot voor een songtekst (1.048.577 bytes; de grens is "
                          "1.048.576 bytes)");
    QTest::newRow("nl, 1.2 MB") << QByteArray("nl") << Pick::sparse << a_fifth_past
                                << QStringLiteral("is te groot voor een songtekst (1,2 MB; de "
                                                  "grens is 1 MB)");
    QTest::newRow("de, 1.2 MB")
        << QByteArray("de") << Pick::sparse << a_fifth_past
        << QStringLiteral("ist zu gro\u00df f\u00fcr einen Liedtext (1,2 MB; die Grenze liegt "
                          "bei 1 MB)");
    QTest::newRow("de, FIFO") << QByteArray("de") << Pick::fifo << QByteArray()
                              << QStringLiteral("ist keine normale Datei");
    // The offset counts from zero and includes the mark: bytes 0 to 2 are the mark, 3 to 7
    // "Hello", 8 the space, and the faulty C3 is byte 9.
    QTest::newRow("de, invalid UTF-8 after the mark")
        << QByteArray("de") << Pick::bytes << QByteArray("\xEF\xBB\xBFHello \xC3\x28 world\n")
        << QStringLiteral("enth\u00e4lt ung\u00fcltiges UTF-8 nach der Byte-Order-Markierung "
                          "(bei Byte 9)");
    QTest::newRow("de, missing file keeps the system's words")
        << QByteArray("de") << Pick::missing << QByteArray()
        << lirovan::test::system_words(lirovan::test::SystemCause::no_such_file,
                                       "No such file or directory");
    QTest::newRow("fr, directory")
        << QByteArray("fr") << Pick::directory << QByteArray() << QStringLiteral("est un dossier");
    QTest::newRow("pt_BR, binary file")
        << QByteArray("pt_BR") << Pick::bytes << binary_bytes()
        << QStringLiteral("n\u00e3o \u00e9 um arquivo de texto (cont\u00e9m caracteres NUL)");
}

// Compares the complete message, where check_error() searches for parts of it, so the cause in
// each row must be the full wording including sizes and brackets.
void TestAppBadInputs::causes_in_the_window_language() {
    QFETCH(QByteArray, language);
    QFETCH(Pick, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    // The new home folder is empty, so the settings folder has to be made by hand. The file must
    // be there before the window is constructed, which is when the language is read.
    QVERIFY(QDir().mkpath(home_->filePath(QStringLiteral("LirovanPaginator"))));
    put(settings_file(), "{\"language\": \"" + language + "\"}");
    window_ = std::make_unique<LirovanApp>(*dialogs_);
    // Checked before the open, so that a language the window did not take up fails here and not
    // later as a puzzling difference in wording.
    QCOMPARE(language_code(window_->language).toLatin1(), language);
    const QString picked = dir_->filePath(QStringLiteral("picked.txt"));
    if (!make_pick(kind, picked, bytes)) {
        QSKIP("this system cannot make the file");
    }

    dialogs_->answers.push_back(picked);
    window_->open_file();

    QCOMPARE(dialogs_->messages.size(), 1);
    QCOMPARE(dialogs_->messages.first().text, window_->tr(TextKey::open_error) + u'\n' +
                                                  QDir::toNativeSeparators(picked) +
                                                  QStringLiteral(": ") + cause);
}

void TestAppBadInputs::unreadable_open() {
    if (!privileges::permission_bits_apply()) {
        QSKIP("permission bits do not stop this user (root, or a Windows folder)");
    }
    open_song();
    const QString picked = dir_->filePath(QStringLiteral("picked.txt"));
    put(picked, SONG);
    // Replaces all permission bits with write for the owner: the file is there and can be found,
    // but opening it for reading is refused.
    QVERIFY(QFile::setPermissions(picked, QFileDevice::WriteOwner));
    const Loaded before = loaded(*window_);

    dialogs_->answers.push_back(picked);
    window_->open_file();

    check_error(TextKey::open_error, picked, QStringLiteral("Permission denied"));
    QVERIFY(loaded(*window_) == before);
}

void TestAppBadInputs::utf16_file_opens() {
    window_ = std::make_unique<LirovanApp>(*dialogs_);
    const QString picked = dir_->filePath(QStringLiteral("notepad.txt"));
    // The literal is split after \xFE because C is a hex digit and would otherwise become part of
    // the escape. The 12 bytes are the mark and five characters of two bytes each, among them E9
    // 00 for the accented e and a line feed.
    put(picked, QByteArray("\xFF\xFE"
                           "C\0a\0f\0\xE9\0\n\0",
                           12));

    dialogs_->answers.push_back(picked);
    window_->open_file();

    QVERIFY(dialogs_->messages.isEmpty());
    QCOMPARE(window_->source_encoding, QStringLiteral("UTF-16 LE"));
    // The mark does not appear in the text, while the line feed at the end is kept.
    QCOMPARE(window_->original->toPlainText(), QStringLiteral("Caf\u00e9\n"));
    QVERIFY(window_->result.has_value());
    // The line feed closes the one line and does not add an empty second one.
    QCOMPARE(window_->result->lines, QStringList{QStringLiteral("Caf\u00e9")});
}

// What already stands at the path the user chooses for saving; inside_a_file means that the parent
// of that path is a regular file.
enum class Target { inside_a_file, directory, the_source, link, dangling_link, fifo };

void TestAppBadInputs::refused_save_data() {
    QTest::addColumn<Target>("kind");
    QTest::addColumn<QString>("cause");
    // The row names no cause. Any string contains a null QString, so check_error() then tests the
    // box, the lead line and the path, but not the reason's wording.
    QTest::newRow("folder is a regular file") << Target::inside_a_file << QString();
    QTest::newRow("path is a directory") << Target::directory << QStringLiteral("is een map");
    // The success box would tell the user that the source was not changed.
    QTest::newRow("path is the source")
        << Target::the_source << QStringLiteral("is het bronbestand van het nummer");
    // A link at the name is never followed: the file it points at is someone else's.
    QTest::newRow("path is a link to another file")
        << Target::link << QStringLiteral("is een symbolische koppeling; niet geschreven");
    // A test for existence follows links and reports that nothing is there, so a link without a
    // target has to be recognised as a link.
    QTest::newRow("path is a dangling link")
        << Target::dangling_link << QStringLiteral("is een symbolische koppeling; niet geschreven");
    QTest::newRow("path is a FIFO") << Target::fifo << QStringLiteral("is geen gewoon bestand");
}

void TestAppBadInputs::refused_save() {
    QFETCH(Target, kind);
    QFETCH(QString, cause);
    open_song();
    const QString blocker = dir_->filePath(QStringLiteral("blocker"));
    // Has known contents, so a save that followed the link would change this file and show in the
    // snapshot.
    put(blocker, EARLIER_OUTPUT);
    QString target;
    switch (kind) {
    case Target::inside_a_file:
        target = blocker + QStringLiteral("/song_YAMAHA.txt");
        break;
    case Target::directory:
        target = dir_->filePath(QStringLiteral("out.txt"));
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out.txt")));
        break;
    case Target::the_source:
        target = song_;
        break;
    case Target::link:
        target = dir_->filePath(QStringLiteral("song_YAMAHA.txt"));
        LIROVAN_SYMBOLIC_LINK(blocker, target);
        break;
    case Target::dangling_link:
        target = dir_->filePath(QStringLiteral("song_YAMAHA.txt"));
        // elsewhere.txt is not created by the test, so writing through the link would make a new
        // file appear in the folder.
        LIROVAN_SYMBOLIC_LINK(dir_->filePath(QStringLiteral("elsewhere.txt")), target);
        break;
    case Target::fifo:
        target = dir_->filePath(QStringLiteral("song_YAMAHA.txt"));
        if (QProcess::execute(QStringLiteral("mkfifo"), {target}) != 0) {
            QSKIP("no mkfifo here");
        }
        break;
    }
    // Taken once the obstacle is in place, so the link, folder or FIFO belongs to the expected
    // state.
    const Loaded before = loaded(*window_);
    const auto files = snapshot(dir_->path());

    dialogs_->answers.push_back(target);
    window_->save_file();

    check_error(TextKey::save_error, target, cause);
    QVERIFY(loaded(*window_) == before);
    QCOMPARE(snapshot(dir_->path()), files);
    // The new home folder starts without a settings file, so finding one here would mean that the
    // failed save went on to store settings.
    QVERIFY2(!QFile::exists(settings_file()), "settings written after a failed save");
}

void TestAppBadInputs::save_without_write_permission() {
    if (!privileges::permission_bits_apply()) {
        QSKIP("permission bits do not stop this user (root, or a Windows folder)");
    }
    open_song();
    const QString out = dir_->filePath(QStringLiteral("out"));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out")));
    const QString target = out + QStringLiteral("/song_YAMAHA.txt");
    // Written while the folder still accepts new files; after the next step this would fail.
    put(target, EARLIER_OUTPUT);
    // Without the write bit no entry can be created, renamed or removed in the folder, though the
    // files in it can still be reached. The earlier output keeps its own permissions, so a save
    // that opened it in place could overwrite it.
    QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    dialogs_->answers.push_back(target);
    window_->save_file();

    // Restored before the checks, because a failed check returns at once and the temporary folder
    // could not then be emptied.
    QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner));
    check_error(TextKey::save_error, target, QStringLiteral("Permission denied"));
    QCOMPARE(bytes_of(target), EARLIER_OUTPUT);
}

void TestAppBadInputs::full_disk_keeps_the_earlier_output() {
    SmallDisk disk;
    if (!disk.mounted()) {
        QSKIP("needs root and the right to mount a tmpfs");
    }
    window_ = std::make_unique<LirovanApp>(*dialogs_);
    song_ = dir_->filePath(QStringLiteral("long.txt"));
    QByteArray song;
    // Each line is 56 bytes with its line feed, so the song is 4000 * 56 = 224000 bytes: well
    // below the limit for opening, yet more than the small disk should hold.
    for (int i = 0; i < 4000; ++i) {
        song += "A long enough lyric line to fill the small disk quickly\n";
    }
    put(song_, song);
    dialogs_->answers.push_back(song_);
    window_->open_file();
    QVERIFY(dialogs_->messages.isEmpty());
    const QString target = disk.path() + QStringLiteral("/long_YAMAHA.txt");
    put(target, EARLIER_OUTPUT);
    // Covers the whole small disk, so a half-written or temporary file left beside the earlier
    // output would be noticed too.
    const auto files = snapshot(disk.path());

    dialogs_->answers.push_back(target);
    window_->save_file();

    check_error(TextKey::save_error, target, QStringLiteral("No space left on device"));
    QCOMPARE(snapshot(disk.path()), files);
    QCOMPARE(bytes_of(song_), song);
}

void TestAppBadInputs::saved_file_is_never_more_open_than_the_song_data() {
    QTest::addColumn<int>("song_mode");
    QTest::addColumn<int>("earlier_mode"); // of an output already there; -1 for none
    QTest::addColumn<int>("expected");
    QTest::newRow("a private song") << 0600 << -1 << 0600;
    QTest::newRow("a group-readable song") << 0640 << -1 << 0640;
    // The expected mode is that of the song; the wider 0644 of the file being replaced must not
    // carry over.
    QTest::newRow("a public output replaced from a private song") << 0600 << 0644 << 0600;
    // 06755 is 0755 with the set-user-ID and set-group-ID bits, neither of which may survive the
    // replacement.
    QTest::newRow("a set-ID output replaced") << 0644 << 06755 << 0644;
}

void TestAppBadInputs::saved_file_is_never_more_open_than_the_song() {
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits only");
#else
    QFETCH(int, song_mode);
    QFETCH(int, earlier_mode);
    QFETCH(int, expected);
    open_song();
    // Changed after the song was opened, so the save has to go by the mode the file has at that
    // moment.
    QCOMPARE(::chmod(QFile::encodeName(song_).constData(), mode_t(song_mode)), 0);
    const QString target = dir_->filePath(QStringLiteral("song_YAMAHA.txt"));
    if (earlier_mode >= 0) {
        put(target, EARLIER_OUTPUT);
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(earlier_mode)), 0);
    }
    // A fixed mask keeps the outcome independent of who runs the tests. An ordinary new file would
    // get 0666 less 022, which is 0644, so the 0600 rows pass only if the save narrows the mode
    // itself. The mask belongs to the whole process and is put back before the first check that
    // could return early.
    const mode_t previous = ::umask(022);

    dialogs_->answers.push_back(target);
    window_->save_file();

    ::umask(previous);
    QCOMPARE(dialogs_->messages.size(), 1);
    QVERIFY(!dialogs_->messages.first().is_error);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    // 07777 drops the file type but keeps the set-ID and sticky bits, so a leftover set-ID bit
    // fails the comparison.
    QCOMPARE(int(status.st_mode & 07777), expected);
#endif
}

void TestAppBadInputs::refused_calibration_data() {
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder is a regular file") << false << QString();
    QTest::newRow("name is a link to another file")
        << true << QStringLiteral("is een symbolische koppeling; niet geschreven");
}

void TestAppBadInputs::refused_calibration() {
    QFETCH(bool, link);
    QFETCH(QString, cause);
    // No song is opened: the calibration command has to work, and to fail properly, in a window
    // that has just started.
    window_ = std::make_unique<LirovanApp>(*dialogs_);
    const QString blocker = dir_->filePath(QStringLiteral("blocker"));
    put(blocker, EARLIER_OUTPUT);
    // By default the target lies below a regular file, so its folder cannot exist; the link row
    // replaces this path.
    QString target = blocker + QStringLiteral("/Yamaha_Regels_Kalibratie.txt");
    if (link) {
        target = dir_->filePath(QStringLiteral("Yamaha_Regels_Kalibratie.txt"));
        LIROVAN_SYMBOLIC_LINK(blocker, target);
    }
    const auto files = snapshot(dir_->path());

    dialogs_->answers.push_back(target);
    window_->create_calibration();

    check_error(TextKey::save_error, target, cause);
    QCOMPARE(snapshot(dir_->path()), files);
    QCOMPARE(bytes_of(blocker), EARLIER_OUTPUT);
}

// A broken settings file costs the user the stored values, nothing more: the window
// starts with the defaults of what it cannot read and leaves the file until it writes.
void TestAppBadInputs::broken_settings_file_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("chars");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<Language>("language");

    // Each value differs from its default (16, 55, cp1252 and Dutch), so a single value taken from
    // a record that should be refused is noticed.
    const QByteArray good(R"({"lines_per_page": 20, "max_characters": 60, "encoding": "utf-8",
                              "language": "en"})");
    QTest::newRow("garbage") << binary_bytes() << 16 << 55 << QStringLiteral("cp1252")
                             << Language::nl;
    // The record after the mark is good, yet the defaults are expected: the mark makes the whole
    // file unreadable as settings.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + good << 16 << 55
                                     << QStringLiteral("cp1252") << Language::nl;
    // Valid JSON, but not an object, so there are no names to look values up by.
    QTest::newRow("array") << QByteArray("[20, 60, \"utf-8\", \"en\"]") << 16 << 55
                           << QStringLiteral("cp1252") << Language::nl;
    QTest::newRow("number") << QByteArray("20") << 16 << 55 << QStringLiteral("cp1252")
                            << Language::nl;
    QTest::newRow("values of the wrong type")
        << QByteArray(R"({"lines_per_page": [20], "max_characters": true,
                          "encoding": 1252, "language": {"code": "en"}})")
        << 16 << 55 << QStringLiteral("cp1252") << Language::nl;
    // Fields are judged one by one: 1e300 fits no int and -2147483649 is one below the smallest
    // 32-bit value, so both fall back, while the encoding and language beside them are used.
    QTest::newRow("numbers out of every range")
        << QByteArray(R"({"lines_per_page": 1e300, "max_characters": -2147483649,
                          "encoding": "utf-8", "language": "de"})")
        << 16 << 55 << QStringLiteral("utf-8") << Language::de;
    // The bytes C3 28 stand inside the language string and spoil the whole record, not just that
    // field.
    QTest::newRow("invalid UTF-8") << QByteArray(R"({"language": "d)") + "\xC3\x28" + "\"}" << 16
                                   << 55 << QStringLiteral("cp1252") << Language::nl;
    QByteArray garbage = binary_bytes().repeated(50 * 256);
    QTest::newRow("50 MB of garbage")
        << garbage << 16 << 55 << QStringLiteral("cp1252") << Language::nl;
    // Valid JSON, but no record the program writes is anywhere near that size.
    QByteArray padded = good;
    padded.append(50 * 1024 * 1024, ' ');
    QTest::newRow("50 MB record padded with spaces")
        << padded << 16 << 55 << QStringLiteral("cp1252") << Language::nl;
}

void TestAppBadInputs::broken_settings_file() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(int, chars);
    QFETCH(QString, encoding);
    QFETCH(Language, language);
    QVERIFY(QDir().mkpath(home_->filePath(QStringLiteral("LirovanPaginator"))));
    put(settings_file(), bytes);

    window_ = std::make_unique<LirovanApp>(*dialogs_);

    QVERIFY(dialogs_->messages.isEmpty());
    QCOMPARE(window_->lines_var(), lines);
    QCOMPARE(window_->chars_var(), chars);
    QCOMPARE(window_->encoding_var(), encoding);
    QCOMPARE(window_->language, language);
    QVERIFY2(bytes_of(settings_file()) == bytes, "the settings file changed at start-up");

    // The next write replaces it with a record the window reads back whole.
    window_->change_language();
    // Reads the file again through the program's own loader. The language is taken from the window
    // because it has just changed; the other three must still be the values the window started
    // with.
    QCOMPARE(settings_from_json(load_settings()),
             (Settings{lines, chars, encoding, window_->language}));
}

// The settings folder's name is taken by a regular file: the language changes all the
// same, and the user learns why it will not be remembered.
void TestAppBadInputs::unwritable_settings_folder() {
    const QString folder = home_->filePath(QStringLiteral("LirovanPaginator"));
    // With a file at this name the folder cannot be created, so each attempt to write settings
    // fails.
    put(folder, EARLIER_OUTPUT);
    window_ = std::make_unique<LirovanApp>(*dialogs_);
    QVERIFY(dialogs_->messages.isEmpty());

    window_->change_language();

    QVERIFY(!dialogs_->messages.isEmpty());
    const FakeDialogs::Message& message = dialogs_->messages.first();
    QVERIFY(message.is_error);
    // The expected text is looked up after the change, so the box must already speak the new
    // language.
    QVERIFY2(message.text.startsWith(window_->tr(TextKey::save_error) + u'\n'),
             qPrintable(message.text));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(folder)), qPrintable(message.text));
    QCOMPARE(bytes_of(folder), EARLIER_OUTPUT);
}

// The song is written all the same; the user is told so first, and then why the settings
// will not be remembered.
void TestAppBadInputs::unwritable_settings_folder_on_a_save() {
    const QString folder = home_->filePath(QStringLiteral("LirovanPaginator"));
    put(folder, EARLIER_OUTPUT);
    // Also shows that opening a song is not disturbed by the unusable folder, since open_song()
    // requires that no box appeared.
    open_song();
    const QString target = dir_->filePath(QStringLiteral("song_YAMAHA.txt"));

    dialogs_->answers.push_back(target);
    window_->save_file();

    // The expected bytes come from the window's own lines and chosen encoding, so this checks that
    // the file holds the full output and not how the lines were made.
    QCOMPARE(bytes_of(target), encode_output(window_->result->lines, window_->encoding_var()));
    QCOMPARE(dialogs_->messages.size(), 2);
    QVERIFY(!dialogs_->messages[0].is_error);
    QVERIFY(dialogs_->messages[0].text.startsWith(window_->tr(TextKey::saved)));
    const FakeDialogs::Message& settings = dialogs_->messages[1];
    QVERIFY(settings.is_error);
    QVERIFY2(settings.text.startsWith(window_->tr(TextKey::save_error) + u'\n'),
             qPrintable(settings.text));
    QVERIFY2(settings.text.contains(QDir::toNativeSeparators(folder)), qPrintable(settings.text));
    QCOMPARE(bytes_of(folder), EARLIER_OUTPUT);
}

// Creates the QApplication that the widgets need before any test runs. The class is defined in a
// .cpp file, so the moc output has to be included below it.
QTEST_MAIN(TestAppBadInputs)
#include "test_app_bad_inputs.moc"
