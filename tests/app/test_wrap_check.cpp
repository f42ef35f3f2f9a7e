/*
 * Drives the window's wrap checkbox with mouse clicks and checks its stored state, its caption,
 * the preview and the saved file. Before every test function and data row, init makes an empty
 * home folder, points LOCALAPPDATA at it and clears the fake dialogs. A window built afterwards
 * takes its settings from that folder, so a settings file has to be stored before the window is
 * constructed. The preview and save tests start from window_with_example, whose intro line of 32
 * characters passes the limit of 30 and is the one line that wrapping changes.
 */
#include "app.h"
#include "fake_dialogs.h"
#include "lines_spin_box.h"
#include "settings.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"
#include "write/encode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// The first page of the worked example at 6 lines and 30 characters, as the Dutch pane
// shows it: the merged intro (32 characters) whole, or cut with its continuation.
const QString INTRO_WHOLE = QStringLiteral("04  G    D    Em    C    G    D    C\n"
                                           "05  \n"
                                           "06  \n");
// The cut comes after the last chord that fits: up to D the line takes 27 characters, and with C
// it would take 32. The continuation starts with two spaces and uses row 05, the blank line moves
// to 06, and so [Verse 1] opens the second page.
const QString INTRO_WRAPPED = QStringLiteral("04  G    D    Em    C    G    D\n"
                                             "05    C\n"
                                             "06  \n"
                                             "\n"
                                             "===== PAGINA 2/4 =====\n"
                                             "01  [Verse 1]\n");

} // namespace

class TestWrapCheck : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can put a new folder in its place; letting go of the old one
    // deletes it with its files.
    std::unique_ptr<QTemporaryDir> home_;
    // Windows are built on this object, and answers pushed after construction still reach them, so
    // it has to outlive every window of a test.
    FakeDialogs dialogs_;

    QString home_file(const QString& name) const { return QDir(home_->path()).filePath(name); }

    QString settings_file() const {
        return home_file(QStringLiteral("LirovanPaginator/settings.json"));
    }

    // To be called before the window is built, since the window takes up the stored choice as it
    // starts. The folder is made first because a fresh home has none.
    void store_settings(const QByteArray& json) {
        QVERIFY(QDir(home_->path()).mkpath(QStringLiteral("LirovanPaginator")));
        write_file_atomic(settings_file(), json);
    }

    // The worked example at 6 lines per page and 30 characters, where its intro is too long.
    std::unique_ptr<LirovanApp> window_with_example() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->lines_spin->setValue(6);
        window->chars_spin->setValue(30);
        const QString source = home_file(QStringLiteral("morning_road.txt"));
        write_file_atomic(source, data_bytes(QStringLiteral("morning_road.txt")));
        // The path is queued before the click, because the click runs the whole opening, file
        // dialog included, before it returns.
        dialogs_.answers.push_back(source);
        QTest::mouseClick(window->open_button, Qt::LeftButton);
        return window;
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
    }

    void sits_in_the_control_panel() {
        LirovanApp window(dialogs_);
        QWidget* panel = window.findChild<QWidget*>(QStringLiteral("control_panel"));
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QCheckBox*>(QStringLiteral("wrap_check")), window.wrap_check);
        QVERIFY(!window.wrap_var());
    }

    // Only the JSON value true checks the box. A missing file, a missing key, the text "true" and
    // the number 1 all leave it unchecked.
    void starts_from_the_stored_choice_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("checked");
        QTest::newRow("no settings file") << QByteArray() << false;
        QTest::newRow("a record of the four keys")
            << QByteArray(R"({"lines_per_page": 20, "max_characters": 55, "encoding": "cp1252",)"
                          R"( "language": "en"})")
            << false;
        QTest::newRow("wrap true") << QByteArray(R"({"language": "de", "wrap": true})") << true;
        QTest::newRow("wrap false") << QByteArray(R"({"wrap": false})") << false;
        QTest::newRow("wrap as text") << QByteArray(R"({"wrap": "true"})") << false;
        QTest::newRow("wrap as number") << QByteArray(R"({"wrap": 1})") << false;
    }

    void starts_from_the_stored_choice() {
        QFETCH(QByteArray, json);
        QFETCH(bool, checked);
        // Empty bytes stand for no file at all, so that row starts the window in an empty home
        // folder.
        if (!json.isEmpty()) {
            store_settings(json);
        }
        LirovanApp window(dialogs_);
        QCOMPARE(window.wrap_var(), checked);
    }

    void caption_follows_the_language_data() {
        QTest::addColumn<QString>("code");
        for (const Language language : language_list_order()) {
            QTest::newRow(qPrintable(language_code(language))) << language_code(language);
        }
    }

    void caption_follows_the_language() {
        QFETCH(QString, code);
        LirovanApp window(dialogs_);
        const int index = window.language_combo->findText(code);
        QVERIFY(index >= 0);
        window.language_combo->setCurrentIndex(index);
        // setCurrentIndex does not send activated, the signal of a user's choice, so it is sent by
        // hand after the index is in place.
        emit window.language_combo->activated(index);

        const QString caption = text(*language_from_code(code), TextKey::wrap);
        QCOMPARE(window.wrap_check->text(), caption);
        QCOMPARE(window.wrap_check->accessibleName(), caption);
    }

    void toggling_refreshes_the_preview() {
        auto window = window_with_example();
        QVERIFY2(preview_of(*window).contains(INTRO_WHOLE), qPrintable(preview_of(*window)));
        QCOMPARE(window->result->long_line_numbers, QList<qsizetype>{4});
        // Attached after the song has been opened, so that it counts the refills caused by the
        // toggle and not the first filling.
        QSignalSpy refills(window->preview->document(), &QTextDocument::contentsChanged);

        QTest::mouseClick(window->wrap_check, Qt::LeftButton);
        QVERIFY(window->wrap_var());
        QVERIFY(refills.count() > 0);
        QVERIFY2(preview_of(*window).contains(INTRO_WRAPPED), qPrintable(preview_of(*window)));
        QCOMPARE(window->result->wrapped_lines, 1);
        QCOMPARE(window->result->long_line_numbers, QList<qsizetype>());

        QTest::mouseClick(window->wrap_check, Qt::LeftButton);
        QVERIFY(preview_of(*window).contains(INTRO_WHOLE));
        QCOMPARE(window->result->wrapped_lines, 0);
        // Toggling is not a save: nothing is written until one.
        QVERIFY(!QFile::exists(settings_file()));
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void saving_writes_what_the_preview_shows_and_remembers_it() {
        auto window = window_with_example();
        QTest::mouseClick(window->wrap_check, Qt::LeftButton);
        const QString target = home_file(QStringLiteral("chosen.txt"));
        dialogs_.answers.push_back(target);
        QTest::mouseClick(window->save_button, Qt::LeftButton);

        const QByteArray saved = read_file(target);
        // The file holds the wrapped text with CRLF line ends, without the preview's line numbers
        // and page headings.
        QVERIFY2(saved.startsWith("Morning Road\r\n\r\n[Intro]\r\nG    D    Em    C    G    D\r\n"
                                  "  C\r\n\r\n[Verse 1]\r\n"),
                 saved.constData());
        QCOMPARE(saved, encode_output(window->result->lines, QStringLiteral("cp1252")));

        // Fields not set here keep their defaults. Source and target both lie in the home folder,
        // so the two remembered folders are the same path.
        Settings expected;
        expected.lines_per_page = 6;
        expected.max_characters = 30;
        expected.wrap = true;
        expected.open_folder = QFileInfo(*window->source_path).path();
        expected.save_folder = QFileInfo(target).path();
        QCOMPARE(read_file(settings_file()), serialize_settings(expected));

        // The next start has the box checked again.
        LirovanApp next(dialogs_);
        QVERIFY(next.wrap_var());
    }
};

QTEST_MAIN(TestWrapCheck)
#include "test_wrap_check.moc"
