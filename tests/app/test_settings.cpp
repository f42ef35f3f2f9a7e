/*
 * Checks how program settings are located, read, interpreted and written, against real files in a
 * temporary folder made anew for each test row. Reading has two stages: load_settings turns the
 * file into a JSON value or falls back to the default record, and settings_from_json then checks
 * that value key by key. Writing goes the other way through serialize_settings and write_settings,
 * so many tests save a value and load it again. The environment variables LOCALAPPDATA, HOME and
 * XDG_CONFIG_HOME are the shared state: init points or clears them before a test touches any path,
 * and cleanup puts the home variables back.
 */
#include "file_error.h"
#include "file_links.h"
#include "privileges.h"
#include "settings.h"
#include "system/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lirovan;

Q_DECLARE_METATYPE(lirovan::ChordNames)

namespace {

#ifdef Q_OS_WIN
// The tests write and read bytes without text translation, so expected file contents have to spell
// out the platform's own line ending.
const QByteArray EOL = "\r\n";
#else
const QByteArray EOL = "\n";
#endif

using file_error::message_of;

// The line ending goes between the parts only. On Linux lines({"{", "}"}) gives "{\n}", so the
// expected files end at the closing brace with no line break after it.
QByteArray lines(const QList<QByteArray>& parts) {
    QByteArray joined;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        joined += (i == 0 ? "" : EOL) + parts[i];
    }
    return joined;
}

// Sets just the four values that a settings file holds at the least. Wrap, chord names and folders
// keep their defaults, which is why the result serializes to exactly four keys.
Settings make(int lines_per_page, int max_characters, const QString& encoding, Language language) {
    Settings settings;
    settings.lines_per_page = lines_per_page;
    settings.max_characters = max_characters;
    settings.encoding = encoding;
    settings.language = language;
    return settings;
}

// The JSON form of a default Settings{}. Tests compare load_settings with this record and the
// parsed result with Settings{}, so a change to a default has to be made here as well.
QJsonObject default_record() {
    return QJsonObject{{u"lines_per_page"_qs, 16},
                       {u"max_characters"_qs, 55},
                       {u"encoding"_qs, u"cp1252"_qs},
                       {u"language"_qs, u"nl"_qs}};
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
// supplies rows to the slot of the same name without the ending, and init and cleanup run around
// each row, not once per slot.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void path_is_in_localappdata_and_the_folder_is_made();
    void path_without_localappdata_data();
    void path_without_localappdata();
    void earlier_home_file_is_read_until_the_new_one_exists_data();
    void earlier_home_file_is_read_until_the_new_one_exists();

    void missing_file_gives_defaults_and_writes_nothing();
    void unusable_file_gives_defaults_data();
    void unusable_file_gives_defaults();
    void settings_file_that_is_a_folder_gives_defaults();
    void content_is_returned_unchanged_data();
    void content_is_returned_unchanged();
    void garbage_file_gives_defaults();
    void settings_read_is_bounded_data();
    void settings_read_is_bounded();
    void settings_write_keeps_the_users_link();

    void non_object_gives_defaults_data();
    void non_object_gives_defaults();
    void integer_keys_data();
    void integer_keys();
    void encoding_key_data();
    void encoding_key();
    void language_key_data();
    void language_key();
    void record_with_only_language_de();
    void chord_names_key_data();
    void chord_names_key();
    void chord_names_are_written_after_the_four();
    void folders_are_written_last_each_only_when_known();
    void a_folder_too_long_for_the_file_is_forgotten();

    void file_for_20_55_cp1252_en_is_exact();
    void wrap_key_data();
    void wrap_key();
    void wrap_on_is_a_fifth_key_after_the_four();
    void text_number_is_written_back_as_number();
    void non_ascii_value_is_escaped();
    void written_file_reads_back_data();
    void written_file_reads_back();
    void string_literal_escapes_data();
    void string_literal_escapes();

    void failing_write_reports_its_reason_data();
    void failing_write_reports_its_reason();
    void failing_write_keeps_the_earlier_file();

private:
    // Valid while LOCALAPPDATA points at dir_, as init leaves it. Tests that change the variable
    // build their paths themselves.
    QString folder() const { return dir_->filePath(u"LirovanPaginator"_qs); }
    QString file() const { return folder() + u"/settings.json"_qs; }
    void put(const QByteArray& bytes) const;
    QByteArray written() const;
    void use_home_without_localappdata(bool unset) const;

    // A pointer, so that init can make a fresh folder for each row and cleanup can delete it with
    // its contents. It is null while a _data slot runs.
    std::unique_ptr<QTemporaryDir> dir_;
    // qgetenv gives an empty array both for a variable that is unset and for one that is empty.
    // This flag keeps the two apart, so cleanup can restore the exact state.
    bool had_home_ = false;
    QByteArray saved_home_;
    bool had_config_home_ = false;
    QByteArray saved_config_home_;
};

void TestSettings::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Keeps the tests off the settings of the person running them: paths now resolve inside the
    // temporary folder. It has to come before a test's first call to load_settings or
    // write_settings.
    qputenv("LOCALAPPDATA", QFile::encodeName(dir_->path()));
    had_home_ = qEnvironmentVariableIsSet("HOME");
    saved_home_ = qgetenv("HOME");
    had_config_home_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    saved_config_home_ = qgetenv("XDG_CONFIG_HOME");
    // A value inherited from the desktop session would move the fallback away from ~/.config and
    // break the paths the tests expect.
    qunsetenv("XDG_CONFIG_HOME");
}

void TestSettings::cleanup() {
    if (had_home_) {
        qputenv("HOME", saved_home_);
    } else {
        qunsetenv("HOME");
    }
    // No else branch is needed here, since init removes the variable before the next row whatever
    // a test has left in it.
    if (had_config_home_) {
        qputenv("XDG_CONFIG_HOME", saved_config_home_);
    }
    dir_.reset();
}

// Replaces the whole settings file, and makes its folder first because a new temporary folder is
// empty. A failed check in here marks the test as failed but returns from this helper only.
void TestSettings::put(const QByteArray& bytes) const {
    QVERIFY(QDir().mkpath(folder()));
    QFile out(file());
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytes), bytes.size());
}

// A home of the test's own, with LOCALAPPDATA unset or empty, as on a Linux desktop.
void TestSettings::use_home_without_localappdata(bool unset) const {
    const QString home = dir_->filePath(u"home"_qs);
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", QFile::encodeName(home));
    // Confirms that Qt follows the changed HOME. If it did not, the helper would return here with
    // LOCALAPPDATA still pointing into the temporary folder.
    QCOMPARE(QDir::homePath(), home);
    if (unset) {
        qunsetenv("LOCALAPPDATA");
    } else {
        qputenv("LOCALAPPDATA", "");
    }
}

// The marker text makes a missing file differ from an empty one, and it shows up readably when a
// comparison fails.
QByteArray TestSettings::written() const {
    QFile in(file());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<no file>");
}

void TestSettings::path_is_in_localappdata_and_the_folder_is_made() {
    const QString base = dir_->filePath(u"not/yet/there"_qs);
    // On Windows the variable holds backslashes, while the expected path below has forward
    // slashes, so this also checks that the result is normalized.
    qputenv("LOCALAPPDATA", QFile::encodeName(QDir::toNativeSeparators(base)));
    QCOMPARE(settings_path(), base + u"/LirovanPaginator/settings.json"_qs);
    QVERIFY(QFileInfo(base + u"/LirovanPaginator"_qs).isDir());
    // Asking for the path makes the folder but not the file.
    QVERIFY(!QFileInfo::exists(base + u"/LirovanPaginator/settings.json"_qs));
    // A second call finds the folder there and is content with it.
    QCOMPARE(settings_path(), base + u"/LirovanPaginator/settings.json"_qs);
}

void TestSettings::path_without_localappdata_data() {
    QTest::addColumn<bool>("localappdata_unset");
    QTest::addColumn<QByteArray>("config_home"); // "<unset>" leaves XDG_CONFIG_HOME out
    QTest::addColumn<QString>("expected");       // relative to the temporary folder
    const QString dot_config = u"home/.config/LirovanPaginator/settings.json"_qs;
    QTest::newRow("LOCALAPPDATA not set") << true << QByteArray("<unset>") << dot_config;
    QTest::newRow("LOCALAPPDATA empty") << false << QByteArray("<unset>") << dot_config;
    QTest::newRow("XDG_CONFIG_HOME set") << true << QByteArray("<dir>/config/not/yet")
                                         << u"config/not/yet/LirovanPaginator/settings.json"_qs;
    // An empty value is still set in the environment, unlike "<unset>", and must lead to the same
    // fallback.
    QTest::newRow("XDG_CONFIG_HOME empty") << true << QByteArray() << dot_config;
    // The XDG base directory rules make a relative path invalid, so it is ignored. Otherwise the
    // file would land in whatever folder the program was started from.
    QTest::newRow("XDG_CONFIG_HOME relative") << true << QByteArray("config") << dot_config;
}

// Linux users look in ~/.config, and a folder appears there only once there is something in it.
void TestSettings::path_without_localappdata() {
    QFETCH(bool, localappdata_unset);
    QFETCH(QByteArray, config_home);
    QFETCH(QString, expected);
#ifdef Q_OS_WIN
    QSKIP("without LOCALAPPDATA Windows uses the home folder of the user profile, as always");
#endif
    use_home_without_localappdata(localappdata_unset);
    if (config_home != "<unset>") {
        // The rows are built before init has made dir_, so they hold "<dir>" where the temporary
        // path belongs. "<dir>/config/not/yet" becomes an absolute path to a folder that does not
        // exist yet.
        qputenv("XDG_CONFIG_HOME", config_home.replace("<dir>", QFile::encodeName(dir_->path())));
    }
    const QString file = dir_->filePath(expected);
    const QString folder = QFileInfo(file).path();
    QCOMPARE(settings_path(), file);
    QCOMPARE(settings_from_json(load_settings()), Settings{});
    // Both asking for the path and loading must leave the disk untouched here. With LOCALAPPDATA
    // set, the folder is made as soon as the path is asked for.
    QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));

    const Settings chosen = make(20, 55, u"cp1252"_qs, Language::en);
    write_settings(chosen);
    QCOMPARE(read_file(file), serialize_settings(chosen));
    QCOMPARE(settings_from_json(load_settings()), chosen);
    // home/LirovanPaginator is the earlier location. It may still be read, but a save must not
    // create it.
    QVERIFY(!QFileInfo::exists(dir_->filePath(u"home/LirovanPaginator"_qs)));
}

// The language reveals which file was read: de comes from the earlier file, fr from the new one,
// and nl is the default when neither counts.
void TestSettings::earlier_home_file_is_read_until_the_new_one_exists_data() {
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("localappdata");
    QTest::addColumn<Language>("read");
    QTest::newRow("only the earlier file") << true << false << false << Language::de;
    QTest::newRow("both: the new one wins") << true << true << false << Language::fr;
    QTest::newRow("only the new one") << false << true << false << Language::fr;
    QTest::newRow("neither: defaults") << false << false << false << Language::nl;
    QTest::newRow("LOCALAPPDATA set: the earlier file is not looked at")
        << true << false << true << Language::nl;
}

void TestSettings::earlier_home_file_is_read_until_the_new_one_exists() {
    QFETCH(bool, earlier);
    QFETCH(bool, current);
    QFETCH(bool, localappdata);
    QFETCH(Language, read);
#ifdef Q_OS_WIN
    QSKIP("Windows keeps its one location");
#endif
    // Each row starts without LOCALAPPDATA. The last row sets it again further down, after the
    // earlier file is in place, so that this file is there to be wrongly picked up.
    use_home_without_localappdata(true);
    const QString earlier_file = dir_->filePath(u"home/LirovanPaginator/settings.json"_qs);
    const QString current_file = dir_->filePath(u"home/.config/LirovanPaginator/settings.json"_qs);
    const QByteArray earlier_bytes = R"({"language": "de", "lines_per_page": 12})";
    if (earlier) {
        make_folder(QFileInfo(earlier_file).path());
        write_file_atomic(earlier_file, earlier_bytes);
    }
    if (current) {
        make_folder(QFileInfo(current_file).path());
        write_file_atomic(current_file, R"({"language": "fr"})");
    }
    if (localappdata) {
        qputenv("LOCALAPPDATA", QFile::encodeName(dir_->filePath(u"local"_qs)));
    }
    QCOMPARE(settings_from_json(load_settings()).language, read);

    // A save goes to the new place only; the earlier file stays as the user left it.
    const Settings chosen = make(20, 55, u"utf-8"_qs, Language::it);
    write_settings(chosen);
    // The earlier file still says de at this point, so reading back the Italian record proves that
    // the new file takes over from the first save on.
    QCOMPARE(settings_from_json(load_settings()), chosen);
    // With LOCALAPPDATA set the save goes to that folder, and current_file is never made.
    if (!localappdata) {
        QCOMPARE(read_file(current_file), serialize_settings(chosen));
    }
    if (earlier) {
        QCOMPARE(read_file(earlier_file), earlier_bytes);
    }
}

void TestSettings::missing_file_gives_defaults_and_writes_nothing() {
    QCOMPARE(load_settings(), QJsonValue(default_record()));
    QCOMPARE(settings_from_json(load_settings()), Settings{});
    // Loading leaves an empty folder behind here, since it asks for the path under LOCALAPPDATA,
    // but it does not write the defaults out.
    QVERIFY(QFileInfo(folder()).isDir());
    QVERIFY(!QFileInfo::exists(file()));
}

void TestSettings::unusable_file_gives_defaults_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Every row holds a readable 20, so a lenient read would show.
    QTest::newRow("invalid JSON") << QByteArray(R"({"lines_per_page": 20,)");
    QTest::newRow("trailing garbage") << QByteArray(R"({"lines_per_page": 20} x)");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"lines_per_page\": 20}");
    // The byte FF never occurs in UTF-8. A decoder that put a replacement character in its place
    // would let the 20 through, and the row would fail.
    QTest::newRow("invalid UTF-8 in a value")
        << QByteArray("{\"lines_per_page\": 20, \"encoding\": \"utf-8\xFF\"}");
    // C0 AF spells a slash in two bytes where one is enough, a form that UTF-8 forbids.
    QTest::newRow("overlong UTF-8")
        << QByteArray("{\"lines_per_page\": 20, \"encoding\": \"\xC0\xAF\"}");
    QTest::newRow("UTF-8 encoded surrogate")
        << QByteArray("{\"lines_per_page\": 20, \"encoding\": \"\xED\xA0\x80\"}");
    // E2 82 are the first two bytes of a three-byte character. They come after a complete object,
    // so a reader that stops at the closing brace would miss them.
    QTest::newRow("sequence cut off at the end") << QByteArray("{\"lines_per_page\": 20}\xE2\x82");
    // The length is given because a plain C string would end at the NUL: the object takes 22 bytes
    // and the NUL is the 23rd.
    QTest::newRow("NUL byte after the object") << QByteArray("{\"lines_per_page\": 20}\0", 23);
    QTest::newRow("empty file") << QByteArray();
    // Plain values are well-formed JSON but count as unusable already in load_settings. A
    // top-level array, in contrast, is handed on and turned into defaults by settings_from_json.
    QTest::newRow("top-level number") << QByteArray("20");
    QTest::newRow("top-level text") << QByteArray(R"("lines_per_page")");
    QTest::newRow("top-level null") << QByteArray("null");
}

void TestSettings::unusable_file_gives_defaults() {
    QFETCH(QByteArray, bytes);
    put(bytes);
    QCOMPARE(load_settings(), QJsonValue(default_record()));
    QCOMPARE(settings_from_json(load_settings()), Settings{});
}

void TestSettings::settings_file_that_is_a_folder_gives_defaults() {
    // Makes a folder with the name of the settings file, so opening it as a file cannot give a
    // record.
    QVERIFY(QDir().mkpath(file()));
    QCOMPARE(load_settings(), QJsonValue(default_record()));
}

// load_settings judges only whether the file is readable JSON. Unknown keys, numbers stored as
// text and values out of range pass through as they are, because settings_from_json decides about
// each key.
void TestSettings::content_is_returned_unchanged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QJsonValue>("expected");
    QTest::newRow("unknown key and a text number")
        << QByteArray(R"({"lines_per_page": "20", "theme": "dark"})")
        << QJsonValue(QJsonObject{{u"lines_per_page"_qs, u"20"_qs}, {u"theme"_qs, u"dark"_qs}});
    QTest::newRow("values out of range")
        << QByteArray(R"({"lines_per_page": 50, "language": "xx"})")
        << QJsonValue(QJsonObject{{u"lines_per_page"_qs, 50}, {u"language"_qs, u"xx"_qs}});
    QTest::newRow("array") << QByteArray("[20, 55]") << QJsonValue(QJsonArray{20, 55});
    QTest::newRow("empty object") << QByteArray(" {}\r\n") << QJsonValue(QJsonObject{});
}

void TestSettings::content_is_returned_unchanged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QJsonValue, expected);
    put(bytes);
    QCOMPARE(load_settings(), expected);
}

void TestSettings::garbage_file_gives_defaults() {
    QByteArray garbage(64 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (char& byte : garbage) {
        byte = char(random.bounded(256));
    }
    put(garbage);
    QCOMPARE(load_settings(), QJsonValue(default_record()));
    // Brackets that open 100000 levels and never close must end in the defaults, not in an
    // exhausted stack.
    put(QByteArray(100000, '['));
    QCOMPARE(load_settings(), QJsonValue(default_record()));
}

// What stands at the path of the settings file in a row of settings_read_is_bounded.
enum class SettingsFile { padded_record, fifo, link_to_zero_device, sparse_3_gb };

// The record is read only from a regular file of a few kilobytes; anything else took its
// place by mistake or on purpose, and must give the defaults at once, not a hang or a crash.
void TestSettings::settings_read_is_bounded_data() {
    QTest::addColumn<SettingsFile>("kind");
    QTest::addColumn<qsizetype>("padding");
    QTest::addColumn<int>("lines");
    // The record itself is 22 bytes long, so this padding brings the file to exactly the limit and
    // its 20 is read. With one more space, in the next row, the file is refused and the default 16
    // comes back.
    QTest::newRow("record padded to the limit")
        << SettingsFile::padded_record << qsizetype(MAX_SETTINGS_FILE_BYTES - 22) << 20;
    QTest::newRow("record one byte past the limit")
        << SettingsFile::padded_record << qsizetype(MAX_SETTINGS_FILE_BYTES - 21) << 16;
    QTest::newRow("record padded to 50 MB")
        << SettingsFile::padded_record << qsizetype(50 * 1024 * 1024) << 16;
    // Opening a FIFO for reading normally waits until someone opens it for writing, which never
    // happens here. The test would hang if the kind of file were not checked in time.
    QTest::newRow("FIFO without a writer") << SettingsFile::fifo << qsizetype(0) << 16;
    // The zero device delivers bytes without end and reports no useful size, so a size check alone
    // does not stop the read.
    QTest::newRow("link to the zero device")
        << SettingsFile::link_to_zero_device << qsizetype(0) << 16;
    QTest::newRow("3 GB sparse file") << SettingsFile::sparse_3_gb << qsizetype(0) << 16;
}

void TestSettings::settings_read_is_bounded() {
    QFETCH(SettingsFile, kind);
    QFETCH(qsizetype, padding);
    QFETCH(int, lines);
    QVERIFY(QDir().mkpath(folder()));
    switch (kind) {
    case SettingsFile::padded_record:
        // Whitespace is valid JSON: only the size can refuse it.
        put(QByteArray(padding, ' ') + R"({"lines_per_page": 20})");
        break;
    case SettingsFile::fifo:
        // A result other than 0 also covers a system without the mkfifo program, where the row is
        // skipped.
        if (QProcess::execute(u"mkfifo"_qs, {file()}) != 0) {
            QSKIP("no mkfifo here");
        }
        break;
    case SettingsFile::link_to_zero_device:
        if (!QFileInfo::exists(u"/dev/zero"_qs)) {
            QSKIP("no zero device here");
        }
        LIROVAN_SYMBOLIC_LINK(u"/dev/zero"_qs, file());
        break;
    case SettingsFile::sparse_3_gb:
        // The file has to exist before it can be resized.
        put({});
        // The first factor is 64 bits wide so that the product is too: 3 GB is 3221225472, beyond
        // the 2147483647 that a 32-bit int can hold.
        if (!QFile::resize(file(), qint64(3) * 1024 * 1024 * 1024)) {
            QSKIP("the file system takes no 3 GB sparse file");
        }
        break;
    }
    QCOMPARE(settings_from_json(load_settings()).lines_per_page, lines);
}

// A dotfile manager links the settings to a file of its own; a save keeps the link.
void TestSettings::settings_write_keeps_the_users_link() {
    QVERIFY(QDir().mkpath(folder()));
    const QString kept = dir_->filePath(u"dotfiles/settings.json"_qs);
    QVERIFY(QDir().mkpath(QFileInfo(kept).path()));
    // The link points to a file that does not exist yet, as only its folder was made. The save
    // therefore has to follow a dangling link and create the target.
    LIROVAN_SYMBOLIC_LINK(kept, file());

    write_settings(make(20, 55, u"cp1252"_qs, Language::en));

    // Replacing the path by a plain rename would put a regular file where the link was. The link
    // must survive and the new record must be found at its target.
    QVERIFY(QFileInfo(file()).isSymLink());
    QCOMPARE(read_file(kept), serialize_settings(make(20, 55, u"cp1252"_qs, Language::en)));
}

void TestSettings::non_object_gives_defaults_data() {
    QTest::addColumn<QJsonValue>("content");
    QTest::newRow("number") << QJsonValue(20);
    QTest::newRow("text") << QJsonValue(u"de"_qs);
    QTest::newRow("true") << QJsonValue(true);
    QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
    // A valid record inside an array is not unpacked; its 20 is ignored.
    QTest::newRow("array of a record")
        << QJsonValue(QJsonArray{QJsonObject{{u"lines_per_page"_qs, 20}}});
}

void TestSettings::non_object_gives_defaults() {
    QFETCH(QJsonValue, content);
    QCOMPARE(settings_from_json(content), Settings{});
}

// Numbers and decimal text are both accepted if they are whole and fit an int; otherwise the key
// gets its own default, 16 or 55. Spaces around the text and a single sign are allowed.
void TestSettings::integer_keys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("expected");
    const QString lines = u"lines_per_page"_qs;
    const QString chars = u"max_characters"_qs;
    QTest::newRow("number") << lines << QJsonValue(20) << 20;
    // Reading does not limit the value to what the control can show, so 50 and -3 come through
    // unchanged.
    QTest::newRow("number beyond the control's range") << lines << QJsonValue(50) << 50;
    QTest::newRow("negative number") << lines << QJsonValue(-3) << -3;
    QTest::newRow("number with .0") << lines << QJsonValue(20.0) << 20;
    // A fraction is refused, not rounded: 20.5 gives 16 and neither 20 nor 21.
    QTest::newRow("fraction") << lines << QJsonValue(20.5) << 16;
    QTest::newRow("largest int") << lines << QJsonValue(2147483647.0) << 2147483647;
    // One past the largest int. Converting such a double to int without a range check is undefined
    // behaviour in C++.
    QTest::newRow("beyond int") << lines << QJsonValue(2147483648.0) << 16;
    QTest::newRow("below int") << lines << QJsonValue(-2147483649.0) << 16;
    QTest::newRow("huge") << lines << QJsonValue(1e300) << 16;
    QTest::newRow("text") << lines << QJsonValue(u"20"_qs) << 20;
    QTest::newRow("text with spaces") << lines << QJsonValue(u" 20\t"_qs) << 20;
    QTest::newRow("text with plus") << lines << QJsonValue(u"+20"_qs) << 20;
    QTest::newRow("text with minus") << lines << QJsonValue(u"-20"_qs) << -20;
    QTest::newRow("text with leading zero") << lines << QJsonValue(u"020"_qs) << 20;
    QTest::newRow("empty text") << lines << QJsonValue(u""_qs) << 16;
    QTest::newRow("sign only") << lines << QJsonValue(u"-"_qs) << 16;
    QTest::newRow("two signs") << lines << QJsonValue(u"+-20"_qs) << 16;
    QTest::newRow("space inside") << lines << QJsonValue(u"2 0"_qs) << 16;
    QTest::newRow("decimal text") << lines << QJsonValue(u"20.0"_qs) << 16;
    QTest::newRow("hex text") << lines << QJsonValue(u"0x14"_qs) << 16;
    QTest::newRow("word") << lines << QJsonValue(u"twenty"_qs) << 16;
    // These characters are digits to Unicode, but only 0 to 9 count.
    QTest::newRow("Arabic-Indic digits") << lines << QJsonValue(u"\u0662\u0660"_qs) << 16;
    QTest::newRow("text beyond int") << lines << QJsonValue(u"99999999999"_qs) << 16;
    QTest::newRow("true") << lines << QJsonValue(true) << 16;
    QTest::newRow("null") << lines << QJsonValue(QJsonValue::Null) << 16;
    QTest::newRow("array") << lines << QJsonValue(QJsonArray{20}) << 16;
    QTest::newRow("object") << lines << QJsonValue(QJsonObject{}) << 16;
    QTest::newRow("missing") << lines << QJsonValue(QJsonValue::Undefined) << 16;
    QTest::newRow("chars number") << chars << QJsonValue(80) << 80;
    QTest::newRow("chars text") << chars << QJsonValue(u"72"_qs) << 72;
    QTest::newRow("chars fraction") << chars << QJsonValue(60.25) << 55;
    QTest::newRow("chars word") << chars << QJsonValue(u"wide"_qs) << 55;
    QTest::newRow("chars missing") << chars << QJsonValue(QJsonValue::Undefined) << 55;
}

void TestSettings::integer_keys() {
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(int, expected);
    QJsonObject record;
    // An undefined value stands for a key that is absent from the record.
    if (!value.isUndefined()) {
        record.insert(key, value);
    }
    const Settings settings = settings_from_json(record);
    const bool lines = key == u"lines_per_page"_qs;
    QCOMPARE(lines ? settings.lines_per_page : settings.max_characters, expected);
    // The other integer keeps its default.
    QCOMPARE(lines ? settings.max_characters : settings.lines_per_page, lines ? 55 : 16);
}

// Only the two exact names are accepted, with case counting. Anything else becomes cp1252, even
// when it names a real encoding such as latin-1.
void TestSettings::encoding_key_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("utf-8") << QJsonValue(u"utf-8"_qs) << u"utf-8"_qs;
    QTest::newRow("cp1252") << QJsonValue(u"cp1252"_qs) << u"cp1252"_qs;
    QTest::newRow("other name") << QJsonValue(u"latin-1"_qs) << u"cp1252"_qs;
    QTest::newRow("capitals") << QJsonValue(u"UTF-8"_qs) << u"cp1252"_qs;
    QTest::newRow("number") << QJsonValue(8) << u"cp1252"_qs;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << u"cp1252"_qs;
}

void TestSettings::encoding_key() {
    QFETCH(QJsonValue, value);
    QFETCH(QString, expected);
    QJsonObject record;
    if (!value.isUndefined()) {
        record.insert(u"encoding"_qs, value);
    }
    QCOMPARE(settings_from_json(record).encoding, expected);
}

void TestSettings::language_key_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<Language>("expected");
    // One row per language the program knows, so a new language is covered without a change here.
    // It also checks that language_code and settings_from_json agree on the code.
    for (const Language language : all_languages()) {
        const QString code = language_code(language);
        QTest::addRow("%s", qPrintable(code)) << QJsonValue(code) << language;
    }
    QTest::newRow("unknown code") << QJsonValue(u"xx"_qs) << Language::nl;
    QTest::newRow("capitals") << QJsonValue(u"EN"_qs) << Language::nl;
    QTest::newRow("number") << QJsonValue(1) << Language::nl;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << Language::nl;
}

void TestSettings::language_key() {
    QFETCH(QJsonValue, value);
    QFETCH(Language, expected);
    QJsonObject record{{u"lines_per_page"_qs, 20}};
    if (!value.isUndefined()) {
        record.insert(u"language"_qs, value);
    }
    QCOMPARE(settings_from_json(record).language, expected);
}

// Names are matched exactly, and whatever does not match gives letters. The number row shows that
// an enum's position is not accepted in place of its name.
void TestSettings::chord_names_key_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<ChordNames>("expected");
    QTest::newRow("latin") << QJsonValue(u"latin"_qs) << ChordNames::latin;
    QTest::newRow("german") << QJsonValue(u"german"_qs) << ChordNames::german;
    QTest::newRow("letters-extended")
        << QJsonValue(u"letters-extended"_qs) << ChordNames::letters_extended;
    QTest::newRow("letters") << QJsonValue(u"letters"_qs) << ChordNames::letters;
    QTest::newRow("capitals") << QJsonValue(u"Latin"_qs) << ChordNames::letters;
    QTest::newRow("number") << QJsonValue(2) << ChordNames::letters;
    QTest::newRow("missing, as in every older file")
        << QJsonValue(QJsonValue::Undefined) << ChordNames::letters;
}

void TestSettings::chord_names_key() {
    QFETCH(QJsonValue, value);
    QFETCH(ChordNames, expected);
    // The language is Italian on purpose: with the key missing the result is still letters, so the
    // chord names are not derived from the language.
    QJsonObject record{{u"language"_qs, u"it"_qs}};
    if (!value.isUndefined()) {
        record.insert(u"chord_names"_qs, value);
    }
    const Settings settings = settings_from_json(record);
    QCOMPARE(settings.chord_names, expected);
    QCOMPARE(settings.language, Language::it);
}

// The key appears because latin differs from the default. With letters the file keeps its four
// keys, as file_for_20_55_cp1252_en_is_exact shows.
void TestSettings::chord_names_are_written_after_the_four() {
    Settings settings = make(20, 55, u"cp1252"_qs, Language::es);
    settings.chord_names = ChordNames::latin;
    const QByteArray expected =
        lines({"{", "  \"lines_per_page\": 20,", "  \"max_characters\": 55,",
               "  \"encoding\": \"cp1252\",", "  \"language\": \"es\",",
               "  \"chord_names\": \"latin\"", "}"});
    QCOMPARE(serialize_settings(settings), expected);
    write_settings(settings);
    QCOMPARE(settings_from_json(load_settings()), settings);
}

void TestSettings::folders_are_written_last_each_only_when_known() {
    Settings settings = make(20, 55, u"cp1252"_qs, Language::pt_BR);
    settings.wrap = true;
    settings.open_folder = u"/home/ana/Músicas"_qs;
    settings.save_all_folder = u"/media/ana/USB"_qs;
    // The two folders left empty and the default chord names get no key at all. The accented
    // letter in the path is written as an escape, and reading it back must restore the same path.
    const QByteArray expected =
        lines({"{", "  \"lines_per_page\": 20,", "  \"max_characters\": 55,",
               "  \"encoding\": \"cp1252\",", "  \"language\": \"pt_BR\",", "  \"wrap\": true,",
               "  \"open_folder\": \"/home/ana/M\\u00fasicas\",",
               "  \"save_all_folder\": \"/media/ana/USB\"", "}"});
    QCOMPARE(serialize_settings(settings), expected);
    write_settings(settings);
    QCOMPARE(settings_from_json(load_settings()), settings);
}

// Four folders of any length would not fit the file's limit, and a record past it would not
// be read at all: the window would forget everything instead of one folder.
void TestSettings::a_folder_too_long_for_the_file_is_forgotten() {
    Settings settings = make(16, 55, u"cp1252"_qs, Language::nl);
    // The path has 301 characters but takes 1 + 300 * 6 = 1801 bytes in the file. Three of them
    // come to 5403 bytes, so the limit has to be checked against the escaped form, not the
    // character count.
    const QString deep = u"/"_qs + QString(300, QChar(0x00E9)); // 6 bytes each, escaped
    settings.open_folder = deep;
    settings.save_folder = deep;
    settings.save_all_folder = deep;
    settings.set_list_folder = u"/sets"_qs;
    write_settings(settings);
    QVERIFY(QFileInfo(settings_path()).size() <= MAX_SETTINGS_FILE_BYTES);
    const Settings read = settings_from_json(load_settings());
    // A dropped folder reads back as an empty string, just as if it had never been known. The
    // short folder and the numbers must survive beside it.
    QCOMPARE(read.open_folder, QString());
    QCOMPARE(read.save_all_folder, QString());
    QCOMPARE(read.set_list_folder, u"/sets"_qs);
    QCOMPARE(read.lines_per_page, 16);
}

// Each missing key takes its own default; a partial record is not thrown away as a whole.
void TestSettings::record_with_only_language_de() {
    put(R"({"language": "de"})");
    QCOMPARE(settings_from_json(load_settings()), make(16, 55, u"cp1252"_qs, Language::de));
}

void TestSettings::file_for_20_55_cp1252_en_is_exact() {
    // Fixes the key order, the indent of two spaces and the absence of a final line break, so a
    // change in formatting shows here at once.
    const QByteArray expected =
        lines({"{", "  \"lines_per_page\": 20,", "  \"max_characters\": 55,",
               "  \"encoding\": \"cp1252\",", "  \"language\": \"en\"", "}"});
    const Settings settings = make(20, 55, u"cp1252"_qs, Language::en);
    QCOMPARE(serialize_settings(settings), expected);
    write_settings(settings);
    QCOMPARE(written(), expected);
    // The atomic write leaves no temporary file behind.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"settings.json"_qs});
}

// Only a JSON true switches wrapping on. Unlike the integer keys, this one takes no text form, so
// "true" in quotes counts as off.
void TestSettings::wrap_key_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("missing, as in a record from before")
        << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("text") << QJsonValue(u"true"_qs) << false;
    QTest::newRow("number") << QJsonValue(1) << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
}

void TestSettings::wrap_key() {
    QFETCH(QJsonValue, value);
    QFETCH(bool, expected);
    QJsonObject record{{u"lines_per_page"_qs, 20}, {u"language"_qs, u"en"_qs}};
    if (!value.isUndefined()) {
        record.insert(u"wrap"_qs, value);
    }
    const Settings settings = settings_from_json(record);
    QCOMPARE(settings.wrap, expected);
    // The other values do not depend on it.
    QCOMPARE(settings.lines_per_page, 20);
    QCOMPARE(settings.language, Language::en);
}

void TestSettings::wrap_on_is_a_fifth_key_after_the_four() {
    Settings settings = make(20, 55, u"cp1252"_qs, Language::en);
    settings.wrap = true;
    const QByteArray expected =
        lines({"{", "  \"lines_per_page\": 20,", "  \"max_characters\": 55,",
               "  \"encoding\": \"cp1252\",", "  \"language\": \"en\",", "  \"wrap\": true", "}"});
    QCOMPARE(serialize_settings(settings), expected);
    write_settings(settings);
    QCOMPARE(settings_from_json(load_settings()), settings);

    // Off, the file is the four keys it always was.
    settings.wrap = false;
    // The second save replaces the record and does not merge with it, or the wrap key of the first
    // save would remain.
    write_settings(settings);
    QCOMPARE(written(), serialize_settings(make(20, 55, u"cp1252"_qs, Language::en)));
    QVERIFY(!written().contains("wrap"));
}

// A load followed by a save normalizes the file: the text "20" becomes a number, missing keys are
// filled with defaults, and the unknown theme key is lost because Settings has no place for it.
void TestSettings::text_number_is_written_back_as_number() {
    put(R"({"lines_per_page": "20", "theme": "dark"})");
    write_settings(settings_from_json(load_settings()));
    QCOMPARE(written(), lines({"{", "  \"lines_per_page\": 20,", "  \"max_characters\": 55,",
                               "  \"encoding\": \"cp1252\",", "  \"language\": \"nl\"", "}"}));
}

void TestSettings::non_ascii_value_is_escaped() {
    // The encoding is stored as the format control holds it, whatever was typed there.
    const QByteArray bytes =
        serialize_settings(make(16, 55, u"\u00e9\u20ac\U0001F600"_qs, Language::pt_BR));
    // A character beyond 16 bits is written as a surrogate pair. For U+1F600, subtracting 0x10000
    // leaves 0xF600; its upper ten bits give d83d and its lower ten bits de00.
    QVERIFY2(bytes.contains(R"(  "encoding": "\u00e9\u20ac\ud83d\ude00",)"), bytes);
    QVERIFY2(bytes.contains(R"(  "language": "pt_BR")"), bytes);
    for (const char byte : bytes) {
        // Where char is signed, a byte from 0x80 up is negative and would pass the comparison
        // without the cast.
        QVERIFY2(static_cast<unsigned char>(byte) < 0x80, bytes);
    }
}

void TestSettings::written_file_reads_back_data() {
    QTest::addColumn<int>("lines_per_page");
    QTest::addColumn<int>("max_characters");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("plain") << 6 << 100 << u"utf-8"_qs;
    QTest::newRow("unchecked integers") << -7 << 2147483647 << u"cp1252"_qs;
    // Mixes a quote, backslash, slash, control characters, an accented letter and a character
    // beyond 16 bits, so that the escapes are tested against the JSON reader as well as against
    // fixed text.
    QTest::newRow("awkward text") << 40 << 30
                                  << u"\"quoted\" \\ back/slash\n\t\u0001\u007f\u00fc\U0001D11E"_qs;
}

void TestSettings::written_file_reads_back() {
    QFETCH(int, lines_per_page);
    QFETCH(int, max_characters);
    QFETCH(QString, encoding);
    write_settings(make(lines_per_page, max_characters, encoding, Language::fr));
    const QJsonObject expected{{u"lines_per_page"_qs, lines_per_page},
                               {u"max_characters"_qs, max_characters},
                               {u"encoding"_qs, encoding},
                               {u"language"_qs, u"fr"_qs}};
    // Compares the raw JSON value. settings_from_json would replace the awkward encoding by cp1252
    // and hide whether it came back intact.
    QCOMPARE(load_settings(), QJsonValue(expected));
}

void TestSettings::string_literal_escapes_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << QString() << QByteArray(R"("")");
    QTest::newRow("plain ASCII") << u"cp1252 ~!"_qs << QByteArray(R"("cp1252 ~!")");
    QTest::newRow("slash is left alone") << u"a/b"_qs << QByteArray(R"("a/b")");
    QTest::newRow("quotation mark") << u"say \"hi\""_qs << QByteArray(R"("say \"hi\"")");
    QTest::newRow("backslash") << u"C:\\x"_qs << QByteArray(R"("C:\\x")");
    QTest::newRow("short forms") << u"\b\f\n\r\t"_qs << QByteArray(R"("\b\f\n\r\t")");
    QTest::newRow("NUL") << QString(QChar(0)) << QByteArray(R"("\u0000")");
    // JSON has no short form for the vertical tab, 000b, so it takes the long form like its
    // neighbours.
    QTest::newRow("other controls")
        << u"\u0001\u000b\u001f"_qs << QByteArray(R"("\u0001\u000b\u001f")");
    QTest::newRow("DEL") << u"\u007f"_qs << QByteArray(R"("\u007f")");
    QTest::newRow("Latin-1 letter") << u"\u00fc"_qs << QByteArray(R"("\u00fc")");
    QTest::newRow("lowercase hex")
        << u"\u00ff\u20ac\uabcd"_qs << QByteArray(R"("\u00ff\u20ac\uabcd")");
    QTest::newRow("last BMP character") << u"\uffff"_qs << QByteArray(R"("\uffff")");
    QTest::newRow("first beyond BMP") << u"\U00010000"_qs << QByteArray(R"("\ud800\udc00")");
    QTest::newRow("emoji between letters")
        << u"a\U0001F600b"_qs << QByteArray(R"("a\ud83d\ude00b")");
    // Half of a pair is escaped as it stands. Going through UTF-8 first would lose it, since UTF-8
    // cannot represent a lone surrogate.
    QTest::newRow("lone surrogate") << QString(QChar(0xd83d)) << QByteArray(R"("\ud83d")");
}

void TestSettings::string_literal_escapes() {
    QFETCH(QString, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(json_string_literal(input), expected);
}

// Two ways to block a save that do not depend on permissions: a folder in the place of the file,
// and a file in the place of the folder.
void TestSettings::failing_write_reports_its_reason_data() {
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<bool>("blocker_is_folder");
    QTest::newRow("settings.json is a folder") << u"LirovanPaginator/settings.json"_qs << true;
    QTest::newRow("LirovanPaginator is a file") << u"LirovanPaginator"_qs << false;
}

void TestSettings::failing_write_reports_its_reason() {
    QFETCH(QString, blocker);
    QFETCH(bool, blocker_is_folder);
    const QString path = dir_->filePath(blocker);
    if (blocker_is_folder) {
        // The inner folder makes the blocker non-empty and shows afterwards that the failed save
        // did not clear it away.
        QVERIFY(QDir().mkpath(path + u"/kept"_qs));
    } else {
        write_file_atomic(path, "earlier");
    }
    const QString message =
        message_of([] { write_settings(make(20, 55, u"cp1252"_qs, Language::en)); });
    QVERIFY2(message.contains(QFileInfo(blocker).fileName()), qPrintable(message));
    // Naming the path is not enough. The text has to be more than two characters longer than the
    // path, which leaves room for a reason beyond a separator.
    QVERIFY2(message.size() > QDir::toNativeSeparators(path).size() + 2, qPrintable(message));
    if (blocker_is_folder) {
        QVERIFY(QFileInfo(path + u"/kept"_qs).isDir());
    } else {
        QCOMPARE(read_file(path), QByteArray("earlier"));
    }
}

void TestSettings::failing_write_keeps_the_earlier_file() {
    // Root may write despite the permission bits, so the save would succeed and the test would
    // prove nothing.
    if (!privileges::permission_bits_apply()) {
        QSKIP("permission bits do not stop this user (root, or a Windows folder)");
    }
    const QByteArray earlier = R"({"language": "de"})";
    put(earlier);
    // Only the folder loses its write permission, not the file. No new file can be made beside the
    // old one, which blocks a save by temporary file and rename, whereas overwriting in place
    // would still work and damage the earlier record.
    QVERIFY(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString message =
        message_of([] { write_settings(make(20, 55, u"cp1252"_qs, Language::en)); });
    // Restored before the checks, because a failed check leaves the function at once and cleanup
    // could then not delete the temporary folder.
    QFile::setPermissions(folder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(message.contains(u"settings.json"_qs), qPrintable(message));
    QCOMPARE(written(), earlier);
    // A failed save must not leave a temporary file behind either.
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"settings.json"_qs});
}

// Runs with a core application and no GUI, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
