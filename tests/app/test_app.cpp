/*
 * Drives the paginator's main window through its real widgets and checks what it shows, writes to
 * disk and asks the user. Before a test the shared class makes a fresh temporary folder, points
 * the settings path at it and resets a scripted dialog object. A test then creates a window,
 * queues the dialog answers it needs, and acts through clicks, keys, wheel turns, drops or
 * signals. The results are read back from the window's fields, the preview text, the recorded
 * dialog requests and the bytes on disk. Stored settings must be in place before the window is
 * made, and an answer must be queued before the click that asks for it.
 */
#include "app.h"
#include "cp1252_loss.h"
#include "fake_dialogs.h"
#include "layout/calibration.h"
#include "lines_spin_box.h"
#include "preview.h"
#include "settings.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"
#include "write/encode.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// Ends each line with a newline, the last one included, so an empty string as the final entry
// gives the blank line that follows a page. An empty list gives an empty text.
QString lines_text(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The first worked example at 6 lines per page, as the pane shows it in Dutch.
QString example_preview(const QString& word) {
    // arg returns a new string and leaves the pattern as it was, so one pattern serves the four
    // headers: arg(1) gives "1/4", arg(2) gives "2/4".
    const QString header = QStringLiteral("===== ") + word + QStringLiteral(" %1/4 =====");
    // Pages 1 to 3 hold 6 numbered lines and page 4 holds 2, which makes the 20 output lines that
    // other tests count. Blank song lines keep their number and the two spaces after it, while the
    // line between pages has no number at all.
    return lines_text({
        header.arg(1),
        QStringLiteral("01  Morning Road"),
        QStringLiteral("02  "),
        QStringLiteral("03  [Intro]"),
        QStringLiteral("04  G    D    Em    C    G    D    C"),
        QStringLiteral("05  "),
        QStringLiteral("06  "),
        QString(),
        header.arg(2),
        QStringLiteral("01  [Verse 1]"),
        QStringLiteral("02  G              D"),
        QStringLiteral("03  Walking down the morning road"),
        QStringLiteral("04  Em             C"),
        QStringLiteral("05  Singing softly on my own"),
        QStringLiteral("06  "),
        QString(),
        header.arg(3),
        QStringLiteral("01  [Chorus]"),
        QStringLiteral("02  C       G"),
        QStringLiteral("03  Hold on, hold on"),
        QStringLiteral("04  Am          D"),
        QStringLiteral("05  Till the day is done"),
        QStringLiteral("06  "),
        QString(),
        header.arg(4),
        QStringLiteral("01  [Outro]"),
        QStringLiteral("02  G"),
        QString(),
    });
}

// The same song at 6 lines per page with the chord lines gone: pages of 6, 6 and 1 lines, 13 in
// all. The section names stay, also where nothing but chords stood below them.
QString example_preview_without_chords() {
    return lines_text({
        QStringLiteral("===== PAGINA 1/3 ====="),
        QStringLiteral("01  Morning Road"),
        QStringLiteral("02  "),
        QStringLiteral("03  [Intro]"),
        QStringLiteral("04  "),
        QStringLiteral("05  [Verse 1]"),
        QStringLiteral("06  Walking down the morning road"),
        QString(),
        QStringLiteral("===== PAGINA 2/3 ====="),
        QStringLiteral("01  Singing softly on my own"),
        QStringLiteral("02  "),
        QStringLiteral("03  [Chorus]"),
        QStringLiteral("04  Hold on, hold on"),
        QStringLiteral("05  Till the day is done"),
        QStringLiteral("06  "),
        QString(),
        QStringLiteral("===== PAGINA 3/3 ====="),
        QStringLiteral("01  [Outro]"),
        QString(),
    });
}

// A page header has "=====" at both ends, so the result is twice the number of pages. Callers
// compare it with 2 * pages; 3 pages give 6.
qsizetype header_count(const QString& preview) {
    return preview.count(QStringLiteral("====="));
}

// Acts as a user picking an entry. setCurrentIndex does not emit activated, which Qt sends for a
// choice by the user, so the signal is emitted by hand after the index is set. A failing QVERIFY2
// leaves this helper but not the calling test, which then runs on in the old language and fails at
// its own checks.
void choose_language(LirovanApp& window, const QString& code) {
    const int index = window.language_combo->findText(code);
    QVERIFY2(index >= 0, qPrintable(code));
    window.language_combo->setCurrentIndex(index);
    emit window.language_combo->activated(index);
}

// Sends one wheel event to the middle of the widget. Qt counts the angle in eighths of a degree,
// so 120 is one notch of a common mouse wheel and moves a spin box one step up, -120 one step
// down.
void wheel(QWidget* widget, int angle) {
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Asks the style where it draws the arrow, since its place and size differ between styles, and
// clicks the middle of that rectangle. The option names both arrows as present and enabled, so
// that the style lays them out as it does for a box that can step either way.
void click_spin_arrow(QSpinBox* spin, QStyle::SubControl arrow) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect rect = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, spin);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, rect.center());
}

// The text colour of every block of a document, one entry per block.
QList<QColor> block_colours(const QTextDocument& document) {
    // A block with text is judged by its first fragment alone; an empty block has no fragment, so
    // its own character format is used. Text without a colour of its own gives an invalid QColor,
    // which callers test with isValid.
    QList<QColor> colours;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat format =
            block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
        colours.append(format.foreground().style() == Qt::NoBrush ? QColor()
                                                                  : format.foreground().color());
    }
    return colours;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot of the same name ending in _data supplies
// the rows for one. A row gets its own init call, so neither files nor dialog records pass from
// one row to the next. Helpers sit in the plain private section because a slot there would be run
// as a test.
class TestApp : public QObject {
    Q_OBJECT

private:
    // The folder that takes settings, songs and saved files. Assigning a new one in init destroys
    // the old object, which removes its folder from disk.
    std::unique_ptr<QTemporaryDir> home_;
    // Windows are built on this one object, and tests go on adding answers and reading records
    // after the window exists. As a member it outlives the windows, which are locals of the test
    // functions.
    FakeDialogs dialogs_;

    // The place where the window is expected to look once init has set LOCALAPPDATA. The path is
    // worked out at each call, as home_ changes from test to test.
    QString settings_file() const {
        return QDir(home_->path()).filePath(QStringLiteral("LirovanPaginator/settings.json"));
    }

    // Has to run before make_window, because the window takes its starting values from this file.
    // The folder is created first, as a file cannot be written into a folder that does not exist.
    void store_settings(const QByteArray& json) {
        QVERIFY(QDir(home_->path()).mkpath(QStringLiteral("LirovanPaginator")));
        write_file_atomic(settings_file(), json);
    }

    // A copy of a fixture in the test's own folder, so that saving next to it is harmless.
    QString copy_fixture(const QString& name) {
        // Takes a bare file name. With a subfolder in the name the target would lie in a folder
        // that does not exist here, so the ChordPro test writes its copy itself.
        const QString path = QDir(home_->path()).filePath(name);
        write_file_atomic(path, data_bytes(name));
        return path;
    }

    // The window gets the scripted dialogs in place of real ones, so a click that asks for a file
    // returns at once instead of waiting for a person. The caller owns the window, and it is gone
    // when the test ends.
    std::unique_ptr<LirovanApp> make_window() { return std::make_unique<LirovanApp>(dialogs_); }

    // Queues the answer first, because an open dialog met with an empty queue counts as cancelled.
    // The path is found whether the window asks for one file or for several, since the list dialog
    // falls back to the same queue while no file list is set. If the click asks for nothing, the
    // answer stays queued for the next dialog.
    void open(LirovanApp& window, const QString& path) {
        dialogs_.answers.push_back(path);
        click(window.open_button);
    }

    // The example loaded at 6 lines per page, the layout of its worked example.
    std::unique_ptr<LirovanApp> window_with_example() {
        // The line count is set before the file is opened, so the first paging already uses 6
        // lines. Opening leaves one entry in file_asks, which is why tests that save afterwards
        // expect two.
        auto window = make_window();
        window->lines_spin->setValue(6);
        open(*window, copy_fixture(QStringLiteral("morning_road.txt")));
        return window;
    }

    // As the desktop delivers a drop: the drag comes in, then it is let go.
    static void drop_data(LirovanApp& window, const QMimeData& data) {
        // Both events go straight to the window and are handled before sendEvent returns, so the
        // data has to live only as long as this call. The drag enter comes first because a widget
        // gets a drop only after it has taken the drag.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }

    // The data object is a local: the events hold a mere pointer to it, and both are finished when
    // drop_data returns.
    static void drop(LirovanApp& window, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        drop_data(window, data);
    }

private slots:
    // Qt Test calls this before a test function runs, once per data row. LOCALAPPDATA must be
    // changed before a window is made, or the test would read and write the settings of the person
    // running it. The new FakeDialogs drops leftover answers, messages and choices. If the folder
    // cannot be made, the QVERIFY here keeps the test itself from running.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
    }

    // An empty json column means that no settings file is written at all. The other columns are
    // what the window must show, so a row with a bad value lists the value it ends up as: 50 lines
    // become 40, 120 characters become 100, 3 lines become 6 and 10 characters become 30.
    void starts_from_the_settings_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("chars");
        QTest::addColumn<QString>("encoding");

        // The defaults that other tests lean on when they give no settings: Dutch, 16 lines, 55
        // characters, Windows-1252.
        QTest::newRow("no settings file") << QByteArray() << "nl" << 16 << 55 << "cp1252";
        QTest::newRow("unknown language xx")
            << QByteArray(R"({"language": "xx"})") << "nl" << 16 << 55 << "cp1252";
        QTest::newRow("only the language de")
            << QByteArray(R"({"language": "de"})") << "de" << 16 << 55 << "cp1252";
        QTest::newRow("all four stored")
            << QByteArray(R"({"lines_per_page": 20, "max_characters": 70, "encoding": "utf-8",)"
                          R"( "language": "fr"})")
            << "fr" << 20 << 70 << "utf-8";
        QTest::newRow("values above the ranges shown at the top")
            << QByteArray(R"({"lines_per_page": 50, "max_characters": 120})") << "nl" << 40 << 100
            << "cp1252";
        QTest::newRow("values below the ranges shown at the bottom")
            << QByteArray(R"({"lines_per_page": 3, "max_characters": 10})") << "nl" << 6 << 30
            << "cp1252";
        // The settings store reads any other name as the Windows code page.
        QTest::newRow("unknown encoding name")
            << QByteArray(R"({"encoding": "latin-1"})") << "nl" << 16 << 55 << "cp1252";
    }

    // Checks the widgets against the row, then the state before a song is opened: no path, no
    // result, an empty preview, and chords shown. The box limits are checked for every row, as the
    // clamped rows depend on them.
    void starts_from_the_settings() {
        QFETCH(QByteArray, json);
        QFETCH(QString, language);
        QFETCH(int, lines);
        QFETCH(int, chars);
        QFETCH(QString, encoding);
        if (!json.isEmpty()) {
            store_settings(json);
        }

        auto window = make_window();
        // The column holds the expected code, "nl" where the stored one is unknown, so the lookup
        // has a value to give. An unknown code in a row would leave an empty optional here.
        const Language expected = *language_from_code(language);
        QCOMPARE(window->language, expected);
        QCOMPARE(window->language_var(), language);
        QCOMPARE(window->windowTitle(), text(expected, TextKey::title));
        QCOMPARE(window->title_label->text(), text(expected, TextKey::title));
        QCOMPARE(window->file_label->text(), text(expected, TextKey::none));
        QCOMPARE(window->lines_var(), lines);
        QCOMPARE(window->chars_var(), chars);
        QCOMPARE(window->encoding_var(), encoding);
        QVERIFY(window->smart_var());
        QVERIFY(window->show_chords);
        QCOMPARE(window->toggle_button->text(), text(expected, TextKey::hide));
        QVERIFY(!window->source_path);
        QVERIFY(!window->result);
        QVERIFY(window->preview->document()->isEmpty());
        QCOMPARE(window->lines_spin->minimum(), 6);
        QCOMPARE(window->lines_spin->maximum(), 40);
        QCOMPARE(window->chars_spin->minimum(), 30);
        QCOMPARE(window->chars_spin->maximum(), 100);
        // Starting writes nothing: the stored file, or its absence, stays as it was.
        QCOMPARE(QFile::exists(settings_file()), !json.isEmpty());
        if (!json.isEmpty()) {
            QCOMPARE(read_file(settings_file()), json);
        }
    }

    // Tests and style code can look up a widget by object name, so the name has to lead back to
    // the very same widget the window's member points to. A second widget of the same name found
    // earlier would make the comparison fail.
    void widgets_carry_their_handle_names() {
        auto window = make_window();
        const QList<QWidget*> handles = {
            window->title_label,      window->subtitle_label, window->language_label,
            window->language_combo,   window->open_button,    window->file_label,
            window->lines_label,      window->lines_spin,     window->chars_label,
            window->chars_spin,       window->format_label,   window->encoding_combo,
            window->smart_check,      window->toggle_button,  window->save_button,
            window->calibrate_button, window->original_label, window->preview_label,
            window->original,         window->preview,        window->website_button,
            window->range_note,       window->left_out_label, window->view_button};
        for (QWidget* handle : handles) {
            QVERIFY(handle);
            QCOMPARE(window->findChild<QWidget*>(handle->objectName()), handle);
        }
        // The order is part of the check, as another test relies on Dutch being entry 1. The combo
        // shows codes, and these are the strings that choose_language searches for.
        QCOMPARE(window->language_combo->count(), 7);
        QStringList codes;
        for (int i = 0; i < window->language_combo->count(); ++i) {
            codes.append(window->language_combo->itemText(i));
        }
        QCOMPARE(codes, QStringList({"en", "nl", "de", "fr", "es", "it", "pt_BR"}));
        QCOMPARE(window->original->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // A line longer than the pane is seen whole by scrolling sideways.
        QCOMPARE(window->preview->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(window->preview->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // One row per supported language, taken from the program's own list, so a newly added language
    // is tested without a change here. The default language is among the rows and proves that
    // choosing the current entry again also stores the settings.
    void language_change_rewrites_the_captions_data() {
        QTest::addColumn<QString>("code");
        for (Language language : language_list_order()) {
            const QString code = language_code(language);
            QTest::newRow(qPrintable(code)) << code;
        }
    }

    // Goes through the captions one by one after a language change, with no song loaded, so the
    // file label has to show the translated placeholder rather than a path.
    void language_change_rewrites_the_captions() {
        QFETCH(QString, code);
        auto window = make_window();
        // Kept from before the change, because the caption of this button must be the same in
        // every language.
        const QString website = window->website_button->text();
        // Moves the value off its default of 16, so that the settings comparison below proves the
        // current box value is stored and not just a default.
        window->lines_spin->setValue(20);

        choose_language(*window, code);

        const Language language = *language_from_code(code);
        auto t = [&](TextKey key) { return text(language, key); };
        QCOMPARE(window->language, language);
        QCOMPARE(window->windowTitle(), t(TextKey::title));
        QCOMPARE(window->title_label->text(), t(TextKey::title));
        QCOMPARE(window->subtitle_label->text(), t(TextKey::subtitle));
        QCOMPARE(window->language_label->text(), t(TextKey::language) + ":");
        QCOMPARE(window->open_button->text(), t(TextKey::open));
        QCOMPARE(window->file_label->text(), t(TextKey::none));
        QCOMPARE(window->lines_label->text(), t(TextKey::lines));
        QCOMPARE(window->chars_label->text(), t(TextKey::chars));
        QCOMPARE(window->format_label->text(), t(TextKey::format));
        QCOMPARE(window->smart_check->text(), t(TextKey::smart));
        QCOMPARE(window->toggle_button->text(), t(TextKey::hide));
        QCOMPARE(window->save_button->text(), t(TextKey::save));
        QCOMPARE(window->calibrate_button->text(), t(TextKey::calibrate));
        QCOMPARE(window->original_label->text(), t(TextKey::original));
        QCOMPARE(window->preview_label->text(), t(TextKey::preview));
        QCOMPARE(window->website_button->text(), website);

        // Choosing a language, the current one included, stores the four values.
        Settings expected;
        // Starts from the default record and changes just the two values that differ, then
        // compares whole file contents. An extra or altered field in the stored file would
        // therefore fail the test too.
        expected.lines_per_page = 20;
        expected.language = language;
        QCOMPARE(read_file(settings_file()), serialize_settings(expected));
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void accessible_names_follow_the_language_data() {
        QTest::addColumn<QString>("code");
        for (Language language : language_list_order()) {
            const QString code = language_code(language);
            QTest::newRow(qPrintable(code)) << code;
        }
    }

    // An accessible name is what a screen reader speaks. Buttons and panes must carry the exact
    // translated caption, while the number boxes and the format list take theirs from the label
    // beside them without its colon.
    void accessible_names_follow_the_language() {
        QFETCH(QString, code);
        auto window = make_window();
        // Chords are hidden before the language changes, so the toggle button must be named by its
        // present caption, "show" and not "hide". This proves that the name follows the button's
        // state as well as the language.
        window->toggle_chords();
        choose_language(*window, code);

        const Language language = *language_from_code(code);
        auto t = [&](TextKey key) { return text(language, key); };
        QCOMPARE(window->open_button->accessibleName(), t(TextKey::open));
        QCOMPARE(window->smart_check->accessibleName(), t(TextKey::smart));
        QCOMPARE(window->toggle_button->accessibleName(), t(TextKey::show));
        QCOMPARE(window->save_button->accessibleName(), t(TextKey::save));
        QCOMPARE(window->calibrate_button->accessibleName(), t(TextKey::calibrate));
        QCOMPARE(window->original->accessibleName(), t(TextKey::original));
        QCOMPARE(window->preview->accessibleName(), t(TextKey::preview));
        QCOMPARE(window->language_combo->accessibleName(), t(TextKey::language));
        QCOMPARE(window->website_button->accessibleName(), window->website_button->text());
        for (QWidget* control :
             {static_cast<QWidget*>(window->lines_spin), static_cast<QWidget*>(window->chars_spin),
              static_cast<QWidget*>(window->encoding_combo)}) {
            const QString name = control->accessibleName();
            // Rules out an empty name, a colon left at the end and spaces left around the word.
            // The name is passed as the failure message, so a failing language shows its text.
            QVERIFY2(!name.isEmpty() && !name.endsWith(':') && name == name.trimmed(),
                     qPrintable(name));
        }
        // The label begins with the spoken name, so the name is the label cut short and not some
        // other text.
        QVERIFY(t(TextKey::lines).startsWith(window->lines_spin->accessibleName()));
        QVERIFY(t(TextKey::chars).startsWith(window->chars_spin->accessibleName()));
        QVERIFY(t(TextKey::format).startsWith(window->encoding_combo->accessibleName()));
    }

    // Fixed words instead of looked-up texts, so an error shared by the text table and the window
    // would still show. French puts a space before the colon, and that space has to go along with
    // the colon.
    void accessible_names_drop_the_colon_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("chars");
        QTest::addColumn<QString>("format");
        QTest::newRow("nl") << "nl"
                            << "Regels"
                            << "Tekens"
                            << "Formaat";
        QTest::newRow("fr, colon after a space") << "fr"
                                                 << "Lignes"
                                                 << "Caractères"
                                                 << "Format";
    }

    void accessible_names_drop_the_colon() {
        QFETCH(QString, code);
        QFETCH(QString, lines);
        QFETCH(QString, chars);
        QFETCH(QString, format);
        auto window = make_window();
        choose_language(*window, code);
        QCOMPARE(window->lines_spin->accessibleName(), lines);
        QCOMPARE(window->chars_spin->accessibleName(), chars);
        QCOMPARE(window->encoding_combo->accessibleName(), format);
    }

    // With a song loaded, a language change must leave the path in the file label and redraw the
    // page headers in the new language: PAGE for English, SEITE for German, the numbered lines
    // being the same.
    void language_change_keeps_a_loaded_file() {
        auto window = window_with_example();
        const QString path = window->file_label->text();
        // Two toggles bring the chords back, so the language change is tried on a window that has
        // already refreshed more than once.
        window->toggle_chords();
        window->toggle_chords();

        choose_language(*window, QStringLiteral("en"));

        QCOMPARE(window->file_label->text(), path);
        QCOMPARE(preview_of(*window), example_preview(QStringLiteral("PAGE")));
        // Opening and toggling store nothing in these tests, so a settings file at this point
        // comes from the language change.
        QVERIFY(QFile::exists(settings_file()));

        choose_language(*window, QStringLiteral("de"));
        QCOMPARE(preview_of(*window), example_preview(QStringLiteral("SEITE")));
        QCOMPARE(window->file_label->text(), path);
    }

    // Covers the whole path of an open: the request the dialog received, the state kept by the
    // window and the text in both panes.
    void open_fills_both_panes() {
        auto window = make_window();
        window->lines_spin->setValue(6);
        const QString path = copy_fixture(QStringLiteral("morning_road.txt"));
        open(*window, path);

        QCOMPARE(dialogs_.file_asks.size(), 1);
        const FileRequest& request = dialogs_.file_asks[0].request;
        QCOMPARE(dialogs_.file_asks[0].kind, FakeDialogs::FileKind::open);
        QCOMPARE(request.title, text(Language::nl, TextKey::choose));
        // The same pattern list serves two filters: the first joins it to *.txt so that songs of
        // either kind show at once, the second offers ChordPro alone. Comparing the full list
        // fixes the order of the filters as well.
        const QString chordpro = QStringLiteral("*.cho *.chopro *.chordpro *.pro *.crd");
        const QList<FileFilter> filters = {
            {text(Language::nl, TextKey::text_files), QStringLiteral("*.txt ") + chordpro},
            {text(Language::nl, TextKey::chordpro_files), chordpro},
            {text(Language::nl, TextKey::all_files), QStringLiteral("*.*")}};
        QCOMPARE(request.filters, filters);
        // No folder remembered yet: the home folder, not wherever the program was started.
        QCOMPARE(request.directory, QDir::homePath());
        QVERIFY(request.file_name.isEmpty());

        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(window->source_path, std::optional<QString>(path));
        QCOMPARE(window->source_encoding, QStringLiteral("UTF-8"));
        QCOMPARE(window->file_label->text(), QDir::toNativeSeparators(path));
        QCOMPARE(window->original->toPlainText(),
                 QString::fromUtf8(data_bytes(QStringLiteral("morning_road.txt"))));
        QCOMPARE(preview_of(*window), example_preview(QStringLiteral("PAGINA")));
        QVERIFY(window->result);
        // Pages of 6, 6, 6 and 2 lines. Blank lines that fill a page are counted as output lines,
        // and the result holds no page headers.
        QCOMPARE(window->result->lines.size(), 20);
    }

    // The name under which the song is written is a column of its own, apart from the fixture it
    // comes from, so the same bytes can be tried under different extensions. The last row is
    // ordinary text called .crd: it must be paged as text, and its proposed save name keeps .crd
    // where a converted song gets .txt.
    void opens_a_chordpro_song_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("dropped"); // the directives the window names as left out
        QTest::newRow("ChordPro by its extension") << "chordpro/sunrise.cho"
                                                   << "sunrise.cho" << 8 << "sunrise_YAMAHA.txt"
                                                   << "chordpro/sunrise_YAMAHA.txt"
                                                   << "tempo";
        QTest::newRow("ChordPro by its content") << "chordpro/sunrise.cho"
                                                 << "sunrise.crd" << 8 << "sunrise_YAMAHA.txt"
                                                 << "chordpro/sunrise_YAMAHA.txt"
                                                 << "tempo";
        QTest::newRow("plain text under a ChordPro-like name")
            << "morning_road.txt"
            << "morning_road.crd" << 6 << "morning_road_YAMAHA.crd"
            << "morning_road_YAMAHA.txt"
            << "";
    }

    // No extra step: the song opens, shows its source, pages as converted and saves as .txt.
    void opens_a_chordpro_song() {
        // One body for converted and plain songs: open, check the note and both panes, then save
        // and compare bytes. A row with an empty dropped column expects the note to stay hidden.
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(int, lines);
        QFETCH(QString, proposed);
        QFETCH(QString, expected);
        QFETCH(QString, dropped);
        auto window = make_window();
        window->lines_spin->setValue(lines);
        const QString source = QDir(home_->path()).filePath(name);
        // Written here and not by copy_fixture, because the target name differs from the
        // fixture's, whose subfolder does not exist in the test folder.
        write_file_atomic(source, data_bytes(fixture));
        open(*window, source);

        QVERIFY(dialogs_.messages.isEmpty());
        const auto* note = window->findChild<QLabel*>(QStringLiteral("chordpro_note"));
        QVERIFY(note);
        // isVisibleTo tells whether the label would be visible if the window were, so the check
        // works although the window is never shown in this test.
        QCOMPARE(note->isVisibleTo(window.get()), !dropped.isEmpty());
        if (!dropped.isEmpty()) {
            QCOMPARE(note->text(), text(Language::nl, TextKey::chordpro_dropped).arg(dropped));
        }
        QCOMPARE(window->original->toPlainText(), QString::fromUtf8(data_bytes(fixture)));
        QVERIFY(window->result);
        // The expected file ends with a line end, so the split yields one empty item too many:
        // "a\r\nb\r\n" gives "a", "b" and "". Removing it leaves the lines the result should hold.
        QStringList expected_lines =
            QString::fromUtf8(data_bytes(expected)).split(QStringLiteral("\r\n"));
        expected_lines.removeLast();
        QCOMPARE(window->result->lines, expected_lines);
        // The last line stands on the last page, so finding it shows that the pane was filled to
        // the end.
        QVERIFY(preview_of(*window).contains(expected_lines.last()));

        const QString target = QDir(home_->path()).filePath(QStringLiteral("chosen.txt"));
        dialogs_.answers.push_back(target);
        click(window->save_button);
        // The first request is the open dialog and the second the save dialog, hence index 1 on
        // the next line.
        QCOMPARE(dialogs_.file_asks.size(), 2);
        QCOMPARE(dialogs_.file_asks[1].request.file_name, proposed);
        QCOMPARE(read_file(target), data_bytes(expected));
        // Saving a converted song must leave its source as it was.
        QCOMPARE(read_file(source), data_bytes(fixture));
    }

    // Comments are cues on the pages until the box is cleared, and come back when it is ticked.
    void comments_box_shows_or_leaves_out_a_chordpro_songs_comments() {
        // The song has one comment, one chord and one word. Conversion gives "* Slower", then the
        // chord line "G" above "la", so three lines with the comment and two without.
        auto window = make_window();
        window->lines_spin->setValue(6);
        const QString source = QDir(home_->path()).filePath(QStringLiteral("cue.cho"));
        write_file_atomic(source, QByteArray("{c: Slower}\n[G]la\n"));
        open(*window, source);
        QVERIFY(window->comments_check->isChecked());
        QVERIFY(window->result);
        QCOMPARE(window->result->lines, (QStringList{"* Slower", "G", "la"}));
        // One click is enough to page again: the result is read right after it, with no wait and
        // no other action in between.
        click(window->comments_check);
        QCOMPARE(window->result->lines, (QStringList{"G", "la"}));
        click(window->comments_check);
        QCOMPARE(window->result->lines, (QStringList{"* Slower", "G", "la"}));
        QCOMPARE(window->comments_check->text(), text(Language::nl, TextKey::show_comments));
    }

    // The song mixes CRLF, LF and a lone CR, and the pane has to break the line at each of them.
    // "old\rfriend" thus shows as two lines.
    void source_pane_shows_lines_of_any_line_end() {
        auto window = make_window();
        const QString path = QDir(home_->path()).filePath(QStringLiteral("windows.txt"));
        write_file_atomic(path, QByteArray("[Verse]\r\nHello\r\nold\rfriend\r\n"));
        open(*window, path);
        QCOMPARE(window->original->toPlainText(), QStringLiteral("[Verse]\nHello\nold\nfriend\n"));
        // What is paged is the decoded text itself, not the pane.
        QCOMPARE(window->source_text, QStringLiteral("[Verse]\r\nHello\r\nold\rfriend\r\n"));
    }

    // Ties the free functions to the widget: pages turned into preview lines and then into one
    // text must equal both the written-out example and what the pane displays.
    void preview_text_matches_the_pane() {
        auto window = window_with_example();
        QVERIFY(window->result);
        const QString expected = preview_text(preview_lines(*window->result, 6, "PAGINA"));
        QCOMPARE(expected, example_preview(QStringLiteral("PAGINA")));
        QCOMPARE(preview_of(*window), expected);
    }

    // Every refresh replaces the pane; none may leave the earlier pages behind to undo.
    void refreshes_keep_no_earlier_preview() {
        // Two steps take the box from 6 to 8 lines, and each refreshes the pane, so there is an
        // earlier text that an undo could bring back. At 8 lines the song fills 3 pages.
        auto window = window_with_example();
        window->lines_spin->stepBy(1);
        window->lines_spin->stepBy(1);
        const QString latest = preview_of(*window);
        QVERIFY(latest.startsWith(QStringLiteral("===== PAGINA 1/3 =====")));
        QCOMPARE(window->preview->document()->availableUndoSteps(), 0);
        // Called directly, as the shortcut may be blocked on a read-only pane; the text has to
        // stay the latest one even then.
        window->preview->undo();
        QCOMPARE(preview_of(*window), latest);
    }

    // Tests preview_lines by itself, on a result built by hand and without a window, so that page
    // numbering is checked apart from the paging engine.
    void preview_numbers_lines_per_page() {
        PaginationResult result;
        for (int i = 1; i <= 20; ++i) {
            result.lines.append(QStringLiteral("line %1").arg(i));
        }
        result.pages = {result.lines.mid(0, 16), result.lines.mid(16)};
        result.long_line_numbers = {3, 19};

        const QList<PreviewLine> lines = preview_lines(result, 16, QStringLiteral("PAGINA"));

        QCOMPARE(lines.size(), 1 + 16 + 1 + 1 + 4 + 1);
        QCOMPARE(lines[0].text, QStringLiteral("===== PAGINA 1/2 ====="));
        QCOMPARE(lines[0].kind, PreviewKind::page);
        QCOMPARE(lines[16].text, QStringLiteral("16  line 16"));
        QCOMPARE(lines[17].text, QString());
        QCOMPARE(lines[18].text, QStringLiteral("===== PAGINA 2/2 ====="));
        QCOMPARE(lines[21].text, QStringLiteral("03  line 19"));
        QCOMPARE(lines[22].text, QStringLiteral("04  line 20"));
        QCOMPARE(lines[23].text, QString());
        QList<qsizetype> warnings;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == PreviewKind::warning) {
                warnings.append(i);
            }
        }
        // Page 1 line 03 and page 2 line 03 (position 19), nothing else.
        QCOMPARE(warnings, QList<qsizetype>({3, 21}));
    }

    // Without lines there must be no header either, so that an empty song leaves the pane empty
    // instead of showing a page with nothing on it.
    void preview_of_an_empty_result_is_empty() {
        QVERIFY(preview_lines(PaginationResult(), 16, QStringLiteral("PAGE")).isEmpty());
    }

    // With a maximum of 30 the chord line of the intro, 32 characters long, is too long, while the
    // longest lyric line has 29 and fits. So exactly one line, number 4, must carry the warning
    // colour.
    void long_line_drawn_in_the_warning_colour() {
        auto window = make_window();
        window->lines_spin->setValue(6);
        window->chars_spin->setValue(30);
        open(*window, copy_fixture(QStringLiteral("morning_road.txt")));
        QCOMPARE(window->result->long_line_numbers, QList<qsizetype>({4}));

        // Colours and text lines are two lists in step, one entry per block. The sizes are
        // compared first because the loop uses one index for both.
        const QList<QColor> colours = block_colours(*window->preview->document());
        const QStringList blocks = preview_of(*window).split('\n');
        QCOMPARE(colours.size(), blocks.size());
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const QString& block = blocks[i];
            if (block.startsWith(QStringLiteral("====="))) {
                QCOMPARE(colours[i], QColor(LirovanApp::GOLD));
            } else if (i == 4) {
                QCOMPARE(block, QStringLiteral("04  G    D    Em    C    G    D    C"));
                QCOMPARE(colours[i], QColor("#ff9f43"));
            } else {
                // An invalid colour means that the line has no colour set and takes the pane's
                // own, which keeps ordinary lines apart from marked ones.
                QVERIFY2(!colours[i].isValid(), qPrintable(block));
            }
        }
        // The first block is the header of page 1. Its weight and size are set on the text itself,
        // beyond the colour checked in the loop.
        const QTextCharFormat header =
            window->preview->document()->begin().begin().fragment().charFormat();
        QCOMPARE(header.fontWeight(), int(QFont::Bold));
        QCOMPARE(header.fontPointSize(), 11.0);
    }

    // Hiding the chords pages the song anew: 13 lines on 3 pages in place of 20 on 4. A second
    // click has to give back exactly the first preview. The caption names what the next click will
    // do, so it reads "show" while the chords are hidden.
    void chord_toggle_changes_caption_and_content() {
        auto window = window_with_example();

        click(window->toggle_button);
        QVERIFY(!window->show_chords);
        QCOMPARE(window->toggle_button->text(), text(Language::nl, TextKey::show));
        QCOMPARE(preview_of(*window), example_preview_without_chords());
        QCOMPARE(window->result->lines.size(), 13);

        click(window->toggle_button);
        QVERIFY(window->show_chords);
        QCOMPARE(window->toggle_button->text(), text(Language::nl, TextKey::hide));
        QCOMPARE(preview_of(*window), example_preview(QStringLiteral("PAGINA")));
    }

    // Before a song is open, the controls must still keep the values given to them but may not
    // page, fill the pane or raise a message.
    void controls_before_an_open_change_nothing() {
        auto window = make_window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The signal fires at each change of the document, so a count of 0 shows that the pane was
        // left alone, and not merely refilled with the same empty text.
        QSignalSpy refills(window->preview->document(), &QTextDocument::contentsChanged);

        QTest::keyClick(window->lines_spin, Qt::Key_Up);
        wheel(window->lines_spin, 120);
        click_spin_arrow(window->lines_spin, QStyle::SC_SpinBoxUp);
        click(window->smart_check);
        click(window->toggle_button);

        // Three steps up from the default 16: one by key, one by wheel, one by arrow click.
        QCOMPARE(window->lines_var(), 19);
        QVERIFY(!window->smart_var());
        QCOMPARE(refills.count(), 0);
        QVERIFY(window->preview->document()->isEmpty());
        QVERIFY(!window->result);
        QVERIFY(dialogs_.messages.isEmpty());
        // The caption still follows the switch.
        QCOMPARE(window->toggle_button->text(), text(Language::nl, TextKey::show));
    }

    // The counts for 8 and 6 lines both differ from those at 7, so a step that moved the number
    // without paging again would be caught. Fewer lines per page do not simply give more output
    // lines, as the blank lines filling the pages change too.
    void a_lines_step_refreshes_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("lines");
        QTest::addColumn<qsizetype>("output_lines");
        QTest::addColumn<qsizetype>("pages");
        // From 7 lines per page (23 output lines on 4 pages) one step either way.
        QTest::newRow("arrow key up") << "key up" << 8 << qsizetype(19) << qsizetype(3);
        QTest::newRow("arrow key down") << "key down" << 6 << qsizetype(20) << qsizetype(4);
        QTest::newRow("wheel up") << "wheel up" << 8 << qsizetype(19) << qsizetype(3);
        QTest::newRow("wheel down") << "wheel down" << 6 << qsizetype(20) << qsizetype(4);
        QTest::newRow("up arrow clicked") << "click up" << 8 << qsizetype(19) << qsizetype(3);
        QTest::newRow("down arrow clicked") << "click down" << 6 << qsizetype(20) << qsizetype(4);
        QTest::newRow("stepBy") << "step" << 8 << qsizetype(19) << qsizetype(3);
    }

    // Tries the ways of making one step, which unlike typing have to take effect at once. The
    // action column picks the branch below; any text not listed there runs stepBy.
    void a_lines_step_refreshes() {
        QFETCH(QString, action);
        QFETCH(int, lines);
        QFETCH(qsizetype, output_lines);
        QFETCH(qsizetype, pages);
        auto window = make_window();
        // Set before the file is opened, so the first paging is made at 7 lines and the step
        // starts from a known result.
        window->lines_spin->setValue(7);
        open(*window, copy_fixture(QStringLiteral("morning_road.txt")));
        window->show();
        // The window must be on screen before the arrows are clicked, as their place follows from
        // the size the layout gives the box.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->result->lines.size(), qsizetype(23));
        // Created after the first paging, so the count holds just the refills caused by the step.
        QSignalSpy refills(window->preview->document(), &QTextDocument::contentsChanged);

        if (action == "key up") {
            QTest::keyClick(window->lines_spin, Qt::Key_Up);
        } else if (action == "key down") {
            QTest::keyClick(window->lines_spin, Qt::Key_Down);
        } else if (action == "wheel up") {
            wheel(window->lines_spin, 120);
        } else if (action == "wheel down") {
            wheel(window->lines_spin, -120);
        } else if (action == "click up") {
            click_spin_arrow(window->lines_spin, QStyle::SC_SpinBoxUp);
        } else if (action == "click down") {
            click_spin_arrow(window->lines_spin, QStyle::SC_SpinBoxDown);
        } else {
            window->lines_spin->stepBy(1);
        }

        QCOMPARE(window->lines_var(), lines);
        // Checked before the sizes: it tells a pane that was not redrawn apart from one redrawn
        // with wrong pages.
        QVERIFY(refills.count() > 0);
        QCOMPARE(window->result->lines.size(), output_lines);
        QCOMPARE(window->result->pages.size(), pages);
        QCOMPARE(header_count(preview_of(*window)), 2 * pages);
        QVERIFY(
            preview_of(*window).startsWith(QStringLiteral("===== PAGINA 1/%1 =====").arg(pages)));
    }

    // Keystrokes alone are no value yet: "3" on the way to "30" must not page at 3.
    void typing_alone_does_not_refresh_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::newRow("lines value typed") << "lines_spin"
                                           << "8";
        QTest::newRow("characters value typed") << "chars_spin"
                                                << "30";
    }

    // The box already reports the typed number, yet the pane must not follow until the value is
    // committed. A pause in typing counts as a commit too, so the checks stand directly after the
    // keys.
    void typing_alone_does_not_refresh() {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        auto window = window_with_example();
        const QString before = preview_of(*window);
        QSignalSpy refills(window->preview->document(), &QTextDocument::contentsChanged);
        auto* box = window->findChild<QSpinBox*>(spin);
        // Selected first so that the keys replace the old number; otherwise "8" would be added to
        // the "6" already there.
        box->selectAll();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->value(), typed.toInt());
        QCOMPARE(refills.count(), 0);
        QCOMPARE(preview_of(*window), before);
        QVERIFY(!QFile::exists(settings_file()));
    }

    void committed_values_refresh_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<qsizetype>("pages");
        QTest::addColumn<QList<qsizetype>>("long_lines");
        const QList<qsizetype> none;
        QTest::newRow("lines typed, Return") << "type lines, Return" << qsizetype(3) << none;
        QTest::newRow("lines typed, Enter") << "type lines, Enter" << qsizetype(3) << none;
        QTest::newRow("lines typed, focus leaves")
            << "type lines, focus out" << qsizetype(3) << none;
        QTest::newRow("lines typed, pause") << "type lines, pause" << qsizetype(3) << none;
        QTest::newRow("characters typed, Return")
            << "type chars, Return" << qsizetype(4) << QList<qsizetype>({4});
        QTest::newRow("characters typed, pause")
            << "type chars, pause" << qsizetype(4) << QList<qsizetype>({4});
        QTest::newRow("characters arrow key") << "chars arrow key" << qsizetype(4) << none;
        QTest::newRow("characters wheel") << "chars wheel" << qsizetype(4) << none;
        QTest::newRow("characters arrow clicked") << "chars arrow click" << qsizetype(4) << none;
    }

    // The start of the action chooses the box and whether a number is typed, the end chooses how
    // it is committed. All the ways must lead to one refresh, after which a repeated commit does
    // nothing.
    void committed_values_refresh() {
        QFETCH(QString, action);
        QFETCH(qsizetype, pages);
        QFETCH(QList<qsizetype>, long_lines);
        auto window = window_with_example();
        QSignalSpy refills(window->preview->document(), &QTextDocument::contentsChanged);
        // Steps by key, wheel or arrow are tried on the characters box here, so it is the choice
        // for any action that does not start with "type lines".
        const bool lines = action.startsWith("type lines");
        QSpinBox* box = lines ? static_cast<QSpinBox*>(window->lines_spin) : window->chars_spin;
        if (action.startsWith("type")) {
            box->selectAll();
            QTest::keyClicks(box, lines ? "8" : "30");
            // Typing by itself has paged nothing, so a refill counted later comes from the commit.
            QCOMPARE(refills.count(), 0);
        }
        if (action.endsWith("Return")) {
            QTest::keyClick(box, Qt::Key_Return);
        } else if (action.endsWith("Enter")) {
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (action.endsWith("focus out")) {
            // The window is not shown in this row and so holds no real keyboard focus; the event
            // is sent by hand to act as Tab leaving the box.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        } else if (action.endsWith("pause")) {
            // Nothing is sent to the box here: the commit has to come from the running event loop
            // once the typing has stopped. The wait ends as soon as a refill is seen, and 5000
            // milliseconds is just the upper limit.
            QTRY_VERIFY_WITH_TIMEOUT(refills.count() > 0, 5000);
        } else if (action == "chars arrow key") {
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(box->value(), 54);
        } else if (action == "chars wheel") {
            wheel(box, -120);
            QCOMPARE(box->value(), 54);
        } else {
            // An arrow can be hit only where the layout has placed the box, so this branch alone
            // shows the window.
            window->show();
            click_spin_arrow(box, QStyle::SC_SpinBoxDown);
            QCOMPARE(box->value(), 54);
        }

        QVERIFY(refills.count() > 0);
        QCOMPARE(window->result->pages.size(), pages);
        QCOMPARE(window->result->long_line_numbers, long_lines);
        // A second commit of the same value (Return, then the focus leaving) pages no again.
        const int after = refills.count();
        // Both boxes announce a finished edit again without a new value, and the count must stay
        // where it was.
        emit window->lines_spin->editingFinished();
        emit window->chars_spin->editingFinished();
        QCOMPARE(refills.count(), after);
        // Paging alone stores nothing; the settings file is written by other actions, such as a
        // save or a language choice.
        QVERIFY(!QFile::exists(settings_file()));
    }

    // A refused value must give one message, although Return and the loss of focus both commit it,
    // and must leave the last good pages on screen.
    void a_committed_bad_value_is_shown_once() {
        auto window = window_with_example();
        const QString before = preview_of(*window);
        // The box normally stops at 40 and would turn 50 into 40, so its range is widened for the
        // engine to meet a value it refuses.
        window->lines_spin->setRange(6, 50); // a value the engine refuses, as a stored one can be
        window->lines_spin->setValue(50);
        QTest::keyClick(window->lines_spin, Qt::Key_Return);
        emit window->lines_spin->editingFinished(); // the focus leaving after Return
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QVERIFY(dialogs_.messages[0].text.startsWith(text(Language::nl, TextKey::preview_error) +
                                                     "\n"));
        QCOMPARE(preview_of(*window), before);
    }

    void save_applies_values_not_yet_shown_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("lines typed") << "lines";
        QTest::newRow("characters typed") << "chars";
        QTest::newRow("format set by the program") << "format";
    }

    // The file written must be the pages on screen; a typed value is shown before it is saved.
    void save_applies_values_not_yet_shown() {
        // Each row leaves the window with a value that the preview does not show yet, and then
        // saves. Preview, result, written bytes and stored settings must all agree with the new
        // value.
        QFETCH(QString, change);
        auto window = window_with_example();
        if (change == "lines") {
            window->lines_spin->selectAll();
            QTest::keyClicks(window->lines_spin, "16");
        } else if (change == "chars") {
            window->chars_spin->selectAll();
            QTest::keyClicks(window->chars_spin, "30");
        } else {
            // Blocks the combo's signals so that the window is not told of the change. The save
            // has to read the format from the list itself. The blocker ends with this branch, so
            // later signals pass again.
            const QSignalBlocker quiet(window->encoding_combo);
            window->encoding_combo->setCurrentText(QStringLiteral("utf-8"));
        }
        // Worked out straight from the source text and the box values, without the window's own
        // refresh, so that it can show when the save used older pages.
        const PaginationResult expected =
            paginate_text(window->source_text, window->lines_var(), window->chars_var());
        const QString target = QDir(home_->path()).filePath(QStringLiteral("chosen.txt"));
        dialogs_.answers.push_back(target);
        click(window->save_button);

        QCOMPARE(window->result->lines, expected.lines);
        QCOMPARE(window->result->pages.size(), expected.pages.size());
        QCOMPARE(header_count(preview_of(*window)), 2 * expected.pages.size());
        QCOMPARE(read_file(target), encode_output(expected.lines, window->encoding_var()));
        Settings stored;
        // A finished save stores the values in use, including those that had just been typed.
        stored.lines_per_page = window->lines_var();
        stored.max_characters = window->chars_var();
        stored.encoding = window->encoding_var();
        // The folders of the open and save dialogs go with the record.
        stored.open_folder = QFileInfo(*window->source_path).path();
        stored.save_folder = QFileInfo(target).path();
        QCOMPARE(read_file(settings_file()), serialize_settings(stored));
    }

    // The save first brings the pages up to date. As 50 lines are refused, it must stop there: one
    // error about the preview, no save dialog, no file and no stored settings. The queued target
    // stays unused.
    void save_after_a_failing_refresh_writes_nothing() {
        auto window = window_with_example();
        window->lines_spin->setRange(6, 50);
        window->lines_spin->setValue(50);
        const QString target = QDir(home_->path()).filePath(QStringLiteral("chosen.txt"));
        dialogs_.answers.push_back(target);
        click(window->save_button);

        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QVERIFY(dialogs_.messages[0].text.startsWith(text(Language::nl, TextKey::preview_error) +
                                                     "\n"));
        QCOMPARE(dialogs_.file_asks.size(), 1); // the open dialog only
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(settings_file()));
    }

    void typed_values_apply_at_the_next_refresh() {
        auto window = window_with_example();
        window->lines_spin->selectAll();
        QTest::keyClicks(window->lines_spin, "8");
        window->chars_spin->selectAll();
        QTest::keyClicks(window->chars_spin, "30");
        QCOMPARE(window->result->pages.size(), qsizetype(4));

        QSignalSpy refills(window->preview->document(), &QTextDocument::contentsChanged);
        click(window->smart_check);

        QVERIFY(refills.count() > 0);
        QCOMPARE(window->result->pages.size(), qsizetype(3));
        QCOMPARE(window->result->long_line_numbers, QList<qsizetype>({4}));
        QVERIFY(preview_of(*window).startsWith(QStringLiteral("===== PAGINA 1/3 =====")));
    }

    // The first song gives the same bytes in both formats, so those rows check the layout and line
    // ends. The accent shows the difference: é is the single byte E9 in Windows-1252 and the pair
    // C3 A9 in UTF-8.
    void save_writes_the_exact_bytes_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray example = data_bytes(QStringLiteral("morning_road_YAMAHA.txt"));
        QTest::newRow("first example, Windows-1252")
            << QByteArray() << "morning_road.txt" << 6 << "cp1252" << example;
        QTest::newRow("first example, UTF-8")
            << QByteArray() << "morning_road.txt" << 6 << "utf-8" << example;
        QTest::newRow("accent in Windows-1252") << QByteArray() << "cafe.txt" << 16 << "cp1252"
                                                << QByteArray("[Verse]\r\nCaf\xE9 au lait\r\n");
        QTest::newRow("accent in UTF-8") << QByteArray() << "cafe.txt" << 16 << "utf-8"
                                         << QByteArray("[Verse]\r\nCaf\xC3\xA9 au lait\r\n");
        QTest::newRow("stored unknown name writes Windows-1252")
            << QByteArray(R"({"encoding": "latin-1"})") << "cafe.txt" << 16 << "cp1252"
            << QByteArray("[Verse]\r\nCaf\xE9 au lait\r\n");
    }

    // The central check of a save: exact bytes, an untouched source, the request put to the
    // dialog, the message after it and the settings stored at the end.
    void save_writes_the_exact_bytes() {
        QFETCH(QByteArray, json);
        QFETCH(QString, fixture);
        QFETCH(int, lines);
        QFETCH(QString, encoding);
        QFETCH(QByteArray, expected);
        if (!json.isEmpty()) {
            // Before the window is made, as the window reads the stored format when it starts.
            store_settings(json);
        }
        auto window = make_window();
        window->lines_spin->setValue(lines);
        window->encoding_combo->setCurrentText(encoding);
        QCOMPARE(window->encoding_var(), encoding);
        const QString source = copy_fixture(fixture);
        // Read before the file is opened, to prove later that neither opening nor saving altered
        // the source.
        const QByteArray source_bytes = read_file(source);
        open(*window, source);

        const QString target = QDir(home_->path()).filePath(QStringLiteral("chosen.txt"));
        dialogs_.answers.push_back(target);
        click(window->save_button);

        QCOMPARE(read_file(target), expected);
        QCOMPARE(read_file(source), source_bytes);

        QCOMPARE(dialogs_.file_asks.size(), 2);
        const FileRequest& request = dialogs_.file_asks[1].request;
        QCOMPARE(dialogs_.file_asks[1].kind, FakeDialogs::FileKind::save);
        QCOMPARE(request.title, text(Language::nl, TextKey::save_title));
        // The save dialog starts in the folder of the song. Both sides are compared as QDir so
        // that a different way of writing the same path does not matter.
        QCOMPARE(QDir(request.directory), QDir(home_->path()));
        // The song's name without its last extension, with the ending added: cafe.txt gives
        // cafe_YAMAHA.txt.
        QCOMPARE(request.file_name, QFileInfo(fixture).completeBaseName() + "_YAMAHA.txt");
        QCOMPARE(request.default_suffix, QStringLiteral("txt"));
        const QList<FileFilter> filters = {
            {text(Language::nl, TextKey::text_files), QStringLiteral("*.txt")}};
        QCOMPARE(request.filters, filters);

        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(!dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].title, text(Language::nl, TextKey::title));
        // The message shows the path with the separators of the platform, so the expected text has
        // to convert it as well.
        QCOMPARE(dialogs_.messages[0].text, text(Language::nl, TextKey::saved) + "\n" +
                                                QDir::toNativeSeparators(target) + "\n\n" +
                                                text(Language::nl, TextKey::unchanged));

        // Character count and language keep their defaults. The two folders come from the files
        // just used, so a later run can start its dialogs there.
        Settings stored;
        stored.lines_per_page = lines;
        stored.encoding = encoding;
        stored.open_folder = QFileInfo(*window->source_path).path();
        stored.save_folder = QFileInfo(target).path();
        QCOMPARE(read_file(settings_file()), serialize_settings(stored));
    }

    // No answer is queued for the save, which the scripted dialogs treat as a cancel. The dialog
    // was asked for, yet neither a message nor a settings file may follow.
    void save_cancelled_writes_nothing() {
        auto window = window_with_example();
        click(window->save_button);
        QCOMPARE(dialogs_.file_asks.size(), 2);
        QVERIFY(dialogs_.messages.isEmpty());
        QVERIFY(!QFile::exists(settings_file()));
    }

    // Without a song there is nothing to save: the user is told to open a file first, as
    // information and not as an error, and no save dialog appears.
    void save_before_an_open_asks_for_a_file() {
        auto window = make_window();
        click(window->save_button);
        QVERIFY(dialogs_.file_asks.isEmpty());
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(!dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].title, text(Language::nl, TextKey::title));
        QCOMPARE(dialogs_.messages[0].text, text(Language::nl, TextKey::open_first));
        QVERIFY(!QFile::exists(settings_file()));
    }

    // The target lies in a folder that does not exist, so the write fails. The message must go on
    // after the fixed first line with some detail, and a failed save must not store the settings.
    void save_failure_is_shown() {
        auto window = window_with_example();
        const QString target =
            QDir(home_->path()).filePath(QStringLiteral("missing folder/out.txt"));
        dialogs_.answers.push_back(target);
        click(window->save_button);

        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        const QString lead = text(Language::nl, TextKey::save_error) + "\n";
        QVERIFY(dialogs_.messages[0].text.startsWith(lead));
        QVERIFY(dialogs_.messages[0].text.size() > lead.size());
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(settings_file()));
    }

    // An empty file is a valid song without lines. The result is then set but empty, which differs
    // from the state with no file open, where result is not set at all. Saving it is allowed and
    // writes a single line end.
    void empty_file_replaces_the_earlier_song() {
        auto window = window_with_example();
        const QString empty = copy_fixture(QStringLiteral("empty.txt"));
        open(*window, empty);

        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(window->file_label->text(), QDir::toNativeSeparators(empty));
        QVERIFY(window->original->toPlainText().isEmpty());
        QVERIFY(window->preview->document()->isEmpty());
        QVERIFY(window->result);
        QVERIFY(window->result->lines.isEmpty());

        const QString target = QDir(home_->path()).filePath(QStringLiteral("empty_out.txt"));
        dialogs_.answers.push_back(target);
        click(window->save_button);
        QCOMPARE(read_file(target), QByteArray("\r\n"));
    }

    // An empty path marks the row where the dialog is cancelled: there nothing changes and no
    // error is shown either.
    void failed_open_keeps_the_earlier_file_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shows_error");
        QTest::newRow("missing file") << "missing.txt" << true;
        QTest::newRow("byte-order mark before invalid UTF-8") << "bad_bom.txt" << true;
        QTest::newRow("dialog cancelled") << QString() << false;
    }

    // Takes a copy of everything the window holds of the earlier song and compares it after the
    // failed open. A part replaced too early, such as the source pane, would show here.
    void failed_open_keeps_the_earlier_file() {
        QFETCH(QString, path);
        QFETCH(bool, shows_error);
        auto window = window_with_example();
        const std::optional<QString> source = window->source_path;
        const QString label = window->file_label->text();
        const QString original = window->original->toPlainText();
        const QString preview = preview_of(*window);
        const QStringList lines = window->result->lines;

        if (path.isEmpty()) {
            // A plain click with an empty answer queue, so the dialog reports a cancel.
            click(window->open_button);
        } else if (path == "bad_bom.txt") {
            open(*window, copy_fixture(path));
        } else {
            open(*window, QDir(home_->path()).filePath(path));
        }

        QCOMPARE(dialogs_.messages.size(), shows_error ? 1 : 0);
        if (shows_error) {
            QVERIFY(dialogs_.messages[0].is_error);
            QCOMPARE(dialogs_.messages[0].title, text(Language::nl, TextKey::title));
            const QString lead = text(Language::nl, TextKey::open_error) + "\n";
            QVERIFY(dialogs_.messages[0].text.startsWith(lead));
            QVERIFY(dialogs_.messages[0].text.size() > lead.size());
        }
        QCOMPARE(window->source_path, source);
        QCOMPARE(window->file_label->text(), label);
        QCOMPARE(window->original->toPlainText(), original);
        QCOMPARE(preview_of(*window), preview);
        QCOMPARE(window->result->lines, lines);
    }

    // A failed first open must leave the window as if no file had been chosen: the language change
    // writes the placeholder into the label, and a save still asks for a file.
    void failed_first_open_leaves_no_file() {
        auto window = make_window();
        open(*window, QDir(home_->path()).filePath(QStringLiteral("missing.txt")));
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(!window->source_path);

        choose_language(*window, QStringLiteral("en"));
        QCOMPARE(window->file_label->text(), text(Language::en, TextKey::none));
        click(window->save_button);
        // The last message is checked because the failed open has already put one in the list.
        QCOMPARE(dialogs_.messages.last().text, text(Language::en, TextKey::open_first));
    }

    void calibration_file_is_windows_1252() {
        auto window = make_window();
        // The format list is set away from its default to show that the calibration file does not
        // follow it.
        window->encoding_combo->setCurrentText(QStringLiteral("utf-8"));
        const QString target = QDir(home_->path()).filePath(QStringLiteral("cal.txt"));
        dialogs_.answers.push_back(target);
        click(window->calibrate_button);

        QByteArray expected;
        // Builds 40 lines numbered 01 to 40: arg pads the number to two digits with a zero, so the
        // lines are equally long.
        for (int n = 1; n <= 40; ++n) {
            expected += QStringLiteral("REGEL %1 - noteer laatste regel van pagina 1\r\n")
                            .arg(n, 2, 10, QLatin1Char('0'))
                            .toLatin1();
        }
        const QByteArray written = read_file(target);
        // Each line has 44 characters and a line end of 2 bytes: 40 * 46 = 1840. That leaves no
        // room for a byte-order mark.
        QCOMPARE(written.size(), 1840);
        QCOMPARE(written, expected);

        QCOMPARE(dialogs_.file_asks.size(), 1);
        const FileRequest& request = dialogs_.file_asks[0].request;
        QCOMPARE(request.title, text(Language::nl, TextKey::cal_title));
        QCOMPARE(request.file_name, CALIBRATION_FILE_NAME);
        QCOMPARE(request.file_name, QStringLiteral("Yamaha_Regels_Kalibratie.txt"));
        QCOMPARE(request.default_suffix, QStringLiteral("txt"));
        // Unlike the other two dialogs, this one is given no folder to start in.
        QVERIFY(request.directory.isEmpty());

        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(!dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].text, text(Language::nl, TextKey::cal_done) + "\n\n" +
                                                text(Language::nl, TextKey::cal_help));
        // Needs no file and changes no state.
        QVERIFY(!window->source_path);
        QVERIFY(!QFile::exists(settings_file()));
    }

    // The calibration file goes through its own button but must report a failed write in the same
    // words as an ordinary save, followed by the detail.
    void calibration_write_failure_is_shown() {
        auto window = make_window();
        const QString target =
            QDir(home_->path()).filePath(QStringLiteral("missing folder/cal.txt"));
        dialogs_.answers.push_back(target);
        click(window->calibrate_button);

        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].title, text(Language::nl, TextKey::title));
        const QString lead = text(Language::nl, TextKey::save_error) + "\n";
        QVERIFY(dialogs_.messages[0].text.startsWith(lead));
        QVERIFY(dialogs_.messages[0].text.size() > lead.size());
    }

    void settings_write_failure_on_a_language_change_is_shown() {
        // A folder where the settings file belongs cannot be replaced by a file.
        QVERIFY(QDir(home_->path()).mkpath(QStringLiteral("LirovanPaginator/settings.json")));
        // Loading a song with a folder in place of the settings file raises no message, which the
        // count of 1 below confirms: the single error belongs to the language change.
        auto window = window_with_example();

        choose_language(*window, QStringLiteral("en"));

        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        const QString lead = text(Language::en, TextKey::save_error) + "\n";
        QVERIFY(dialogs_.messages[0].text.startsWith(lead));
        QVERIFY(dialogs_.messages[0].text.size() > lead.size());
        // The choice stands although it could not be stored. The error is already in English, so
        // the texts change before the message is shown.
        QCOMPARE(window->language, Language::en);
        QCOMPARE(window->title_label->text(), text(Language::en, TextKey::title));
        QCOMPARE(preview_of(*window), example_preview(QStringLiteral("PAGE")));
    }

    // The marked column gives positions within the line, counted from 0. "02  " takes 0 to 3, the
    // eight Greek letters 4 to 11, " Song " 12 to 17, and the last question mark stands at 18. The
    // emoji is two units in a QString but becomes a single question mark.
    void lost_characters_show_as_written_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("cp1252 shows the question marks")
            << "cp1252" << QStringLiteral("02  ???????? Song ?")
            << QList<int>({4, 5, 6, 7, 8, 9, 10, 11, 18});
        QTest::newRow("utf-8 shows the characters")
            << "utf-8"
            << QStringLiteral("02  \u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1 Song "
                              "\U0001F3B5")
            << QList<int>();
    }

    void lost_characters_show_as_written() {
        QFETCH(QString, encoding);
        QFETCH(QString, line);
        QFETCH(QList<int>, marked);
        auto window = make_window();
        window->encoding_combo->setCurrentText(encoding);
        open(*window, copy_fixture(QStringLiteral("lost_in_cp1252.txt")));

        const QTextBlock block = window->preview->document()->findBlockByNumber(2);
        QCOMPARE(block.text(), line);
        QList<int> warned;
        // Walks the pieces of equal format in the line and collects the positions of those in the
        // warning colour. A marked piece must also be underlined, so that the mark does not rest
        // on colour alone.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.charFormat().foreground().color() == QColor(colours::WARNING)) {
                QVERIFY(piece.charFormat().fontUnderline());
                for (int i = 0; i < piece.length(); ++i) {
                    // A fragment counts from the start of the document; taking off the start of
                    // the block gives the position in the line, number prefix included.
                    warned.append(piece.position() - block.position() + i);
                }
            }
        }
        QCOMPARE(warned, marked);
        // A character that fits keeps its own look and shape.
        QCOMPARE(window->preview->document()->findBlockByNumber(3).text(),
                 QStringLiteral("03  Caf\u00E9 stays"));
    }

    // The preview shows what the chosen format can hold, so a switch must redraw it both ways:
    // question marks, then the real characters, then question marks again. It stores no settings
    // and asks nothing.
    void choosing_the_format_redraws_the_marks() {
        auto window = make_window();
        open(*window, copy_fixture(QStringLiteral("lost_in_cp1252.txt")));
        QVERIFY(preview_of(*window).contains(QStringLiteral("???????? Song ?")));
        window->encoding_combo->setCurrentIndex(window->encoding_combo->findText("utf-8"));
        emit window->encoding_combo->activated(window->encoding_combo->currentIndex());
        QVERIFY(!preview_of(*window).contains(QLatin1Char('?')));
        window->encoding_combo->setCurrentIndex(window->encoding_combo->findText("cp1252"));
        // No activated signal is sent this time, so the change of the index by itself has to be
        // enough for the redraw.
        QVERIFY(preview_of(*window).contains(QStringLiteral("???????? Song ?")));
        QVERIFY(dialogs_.messages.isEmpty());
        QVERIFY(!QFile::exists(settings_file()));
    }

    void saving_lost_characters_asks_first_data() {
        QTest::addColumn<LossChoice>("choice");
        QTest::addColumn<QString>("expected"); // fixture of the bytes written, or none
        QTest::addColumn<QString>("encoding_after");
        // UTF-8 for this save only: the format list stays the keyboard's for the next one.
        QTest::newRow("save as UTF-8 instead")
            << LossChoice::save_utf8 << "lost_in_cp1252_YAMAHA_utf8.txt"
            << "cp1252";
        QTest::newRow("save with question marks")
            << LossChoice::save_replaced << "lost_in_cp1252_YAMAHA_cp1252.txt"
            << "cp1252";
        QTest::newRow("cancel") << LossChoice::cancel << QString() << "cp1252";
    }

    // A save in Windows-1252 of a song it cannot hold must ask first. The stored language is
    // English so that the wording of the question can be checked as fixed text.
    void saving_lost_characters_asks_first() {
        QFETCH(LossChoice, choice);
        QFETCH(QString, expected);
        QFETCH(QString, encoding_after);
        store_settings(R"({"language": "en"})");
        auto window = make_window();
        open(*window, copy_fixture(QStringLiteral("lost_in_cp1252.txt")));
        dialogs_.loss_choice = choice;
        const QString target = QDir(home_->path()).filePath(QStringLiteral("chosen.txt"));
        // Queued for all three choices. After a cancel it stays unused, because the question comes
        // before the save dialog.
        dialogs_.answers.push_back(target);
        click(window->save_button);

        QCOMPARE(dialogs_.loss_questions.size(), 1);
        const LossQuestion& question = dialogs_.loss_questions[0];
        QCOMPARE(question.title, text(Language::en, TextKey::title));
        QCOMPARE(question.utf8_caption, text(Language::en, TextKey::loss_utf8));
        QCOMPARE(question.replace_caption, text(Language::en, TextKey::loss_replace));
        // How many (8 Greek letters and one emoji) and where the first is, as the preview shows it.
        QVERIFY2(question.text.contains(QStringLiteral(": 9.")), qPrintable(question.text));
        QVERIFY2(question.text.contains(QStringLiteral("page 1, line 02")),
                 qPrintable(question.text));
        QVERIFY2(question.text.contains(QStringLiteral("\n???????? Song ?\n")),
                 qPrintable(question.text));
        QCOMPARE(window->encoding_var(), encoding_after);
        if (expected.isEmpty()) {
            QCOMPARE(dialogs_.file_asks.size(), 1); // asked before the save dialog
            QVERIFY(!QFile::exists(target));
            QVERIFY(dialogs_.messages.isEmpty());
            return;
        }
        QCOMPARE(read_file(target), data_bytes(expected));
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(!dialogs_.messages[0].is_error);
        // The format list still says Windows-1252 after the save, also when UTF-8 was chosen, so
        // the preview goes on showing the question marks.
        QVERIFY(preview_of(*window).contains(QLatin1Char('?')));
        // Nor is the choice stored for the next run.
        QCOMPARE(settings_from_json(load_settings()).encoding, QStringLiteral("cp1252"));
    }

    // Two ways of losing nothing: a character outside ASCII that Windows-1252 does hold, and Greek
    // text in a format that can hold it.
    void nothing_lost_asks_nothing_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("accent fits cp1252") << "cafe.txt"
                                            << "cp1252";
        QTest::newRow("Greek in utf-8") << "lost_in_cp1252.txt"
                                        << "utf-8";
    }

    // The question must depend on what would be lost, not on the format or on the mere presence of
    // accents. The file is written without it.
    void nothing_lost_asks_nothing() {
        QFETCH(QString, fixture);
        QFETCH(QString, encoding);
        auto window = make_window();
        window->encoding_combo->setCurrentText(encoding);
        open(*window, copy_fixture(fixture));
        const QString target = QDir(home_->path()).filePath(QStringLiteral("chosen.txt"));
        dialogs_.answers.push_back(target);
        click(window->save_button);
        QVERIFY(dialogs_.loss_questions.isEmpty());
        QVERIFY(QFile::exists(target));
    }

    void panes_are_read_only_data() {
        QTest::addColumn<QString>("pane");
        QTest::newRow("source pane") << "original";
        QTest::newRow("preview pane") << "preview";
    }

    // Both panes share one body: the row gives the object name under which the pane is found.
    // Changing keys must do nothing, while selecting and copying must go on working.
    void panes_are_read_only() {
        QFETCH(QString, pane);
        auto window = window_with_example();
        auto* edit = window->findChild<QPlainTextEdit*>(pane);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString before = edit->toPlainText();
        // Puts known text on the clipboard, so that a paste that got through would change the pane
        // and be seen.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));

        edit->setFocus();
        QTest::keyClicks(edit, "typed");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->toPlainText(), before);

        // Selecting and copying still work.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        // Select all and copy have replaced "pasted" by the whole text of the pane, which proves
        // that the copy really took place.
        QCOMPARE(QApplication::clipboard()->text(), before);

        // Only what applies to a text that cannot change.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        QStringList actions;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                actions.append(action->objectName());
            }
        }
        // Undo, cut, paste and delete have no use in a read-only text, so the menu holds copy and
        // select all alone. Separators were skipped above.
        QCOMPARE(actions, QStringList({"edit-copy", "select-all"}));
        QVERIFY(!edit->acceptDrops());
    }

    void tab_leaves_a_pane_data() {
        QTest::addColumn<QString>("pane");
        QTest::newRow("source pane") << "original";
        QTest::newRow("preview pane") << "preview";
    }

    // The Tab key must move the focus on, or a keyboard user would be caught in the pane. The last
    // check makes sure that no tab character was put into the text.
    void tab_leaves_a_pane() {
        QFETCH(QString, pane);
        auto window = window_with_example();
        auto* edit = window->findChild<QPlainTextEdit*>(pane);
        window->show();
        // A widget gets the keyboard focus only in an active window, so the window is activated
        // and waited for before setFocus.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QVERIFY(!edit->toPlainText().contains(QLatin1Char('\t')));
    }

    // A dropped file must end in the same state as one chosen in the dialog: path, label and
    // filled preview.
    void dropping_one_song_opens_it() {
        auto window = make_window();
        const QString song = copy_fixture(QStringLiteral("morning_road.txt"));
        drop(*window, {QUrl::fromLocalFile(song)});
        QVERIFY(dialogs_.messages.isEmpty());
        QVERIFY(dialogs_.file_asks.isEmpty()); // no open dialog: the drop chose the file
        QCOMPARE(window->source_path, std::optional<QString>(song));
        QCOMPARE(window->file_label->text(), QDir::toNativeSeparators(song));
        QVERIFY(header_count(preview_of(*window)) > 0);
    }

    // A drop goes through the same checks as an open: one error in the same words, and the earlier
    // song stays.
    void dropping_a_file_that_cannot_be_read_is_refused_as_open_would() {
        auto window = window_with_example();
        const QString earlier = *window->source_path;
        const QString bad = copy_fixture(QStringLiteral("bad_bom.txt"));
        drop(*window, {QUrl::fromLocalFile(bad)});
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QVERIFY(dialogs_.messages[0].text.startsWith(text(Language::nl, TextKey::open_error)));
        QCOMPARE(*window->source_path, earlier);
    }

    // The expected text is carried as an int made from its TextKey and cast back in the test. A
    // folder among the dropped items decides the message, also when a readable song lies beside
    // it.
    void dropping_anything_else_changes_nothing_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("key");
        QTest::newRow("a file and a folder") << "file and folder" << int(TextKey::drop_folder);
        QTest::newRow("a folder") << "folder" << int(TextKey::drop_folder);
        QTest::newRow("text, not a file") << "text" << int(TextKey::drop_not_file);
        QTest::newRow("a web address") << "web" << int(TextKey::drop_not_file);
    }

    // Whatever is dropped, the user gets exactly one message and the loaded song, its label and
    // its preview stay as they were.
    void dropping_anything_else_changes_nothing() {
        QFETCH(QString, what);
        QFETCH(int, key);
        auto window = window_with_example();
        const QString path = *window->source_path;
        const QString before = preview_of(*window);
        // A real and readable song, so the mixed drop is refused for the folder in it and not for
        // a bad file.
        const QString song = copy_fixture(QStringLiteral("cafe.txt"));
        if (what == "file and folder") {
            drop(*window, {QUrl::fromLocalFile(song), QUrl::fromLocalFile(home_->path())});
        } else if (what == "folder") {
            drop(*window, {QUrl::fromLocalFile(home_->path())});
        } else if (what == "web") {
            drop(*window, {QUrl(QStringLiteral("https://example.org/song.txt"))});
        } else {
            QMimeData data;
            // The text is the path of an existing file, yet as plain text it must not be taken for
            // a dropped file.
            data.setText(song);
            drop_data(*window, data);
        }
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].title, text(Language::nl, TextKey::title));
        QCOMPARE(dialogs_.messages[0].text, text(Language::nl, static_cast<TextKey>(key)));
        QCOMPARE(*window->source_path, path);
        QCOMPARE(preview_of(*window), before);
        QCOMPARE(window->file_label->text(), QDir::toNativeSeparators(path));
    }

    // A drop that was refused at the drag stage would not reach the window, and the user would get
    // no explanation. So the drag is accepted even for plain text, and the refusal comes with the
    // drop.
    void drags_are_accepted_so_every_drop_gets_a_word() {
        auto window = make_window();
        QMimeData data;
        data.setText(QStringLiteral("not a file"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(window->acceptDrops());
        // The panes leave drops to the window instead of inserting the text.
        QVERIFY(!window->original->acceptDrops());
        QVERIFY(!window->preview->acceptDrops());
    }

    // Rows shared by several tests. The ending _data keeps Qt Test from running this slot as a
    // test of its own.
    void every_language_data() {
        QTest::addColumn<QString>("code");
        for (Language language : language_list_order()) {
            const QString code = language_code(language);
            QTest::newRow(qPrintable(code)) << code;
        }
    }

    // Qt Test looks for rows under the test's own name followed by _data, so the shared list needs
    // this forwarding slot.
    void nothing_is_cut_off_at_the_minimum_size_data() { every_language_data(); }

    // At its smallest the window still shows every control whole, in every language.
    void nothing_is_cut_off_at_the_minimum_size() {
        QFETCH(QString, code);
        auto window = make_window();
        choose_language(*window, code);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Where the texts are wider than the smallest window (a wider font), the minimum
        // settles one layout pass after a language change: shrink once more after it.
        for (int pass = 0; pass < 2; ++pass) {
            // The window cannot become smaller than its minimum, so asking for 1 by 1 brings it to
            // exactly that size.
            window->resize(1, 1);
            QApplication::processEvents();
        }
        QVERIFY(window->width() >= 900 && window->height() >= 650);
        QCOMPARE(window->size(), window->minimumSize());
        const QRect inside = window->rect();
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // The controls that carry text to be read. The file label is left out because it
            // shortens a long path by design.
            const bool captioned =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QSpinBox*>(control) ||
                (qobject_cast<QLabel*>(control) && control != window->file_label);
            // Hidden controls take no room in the layout, and widgets without a name include the
            // inner parts that Qt creates for its own controls.
            if (!captioned || !control->isVisible() || control->objectName().isEmpty()) {
                continue;
            }
            // Turned into window coordinates, since a control's own position counts from its
            // parent.
            const QRect area(control->mapTo(window.get(), QPoint(0, 0)), control->size());
            QVERIFY2(inside.contains(area), qPrintable(control->objectName()));
            // Nor clipped by a frame it sits in.
            for (QWidget* frame = control->parentWidget(); frame != window.get();
                 frame = frame->parentWidget()) {
                const QRect in_frame(control->mapTo(frame, QPoint(0, 0)), control->size());
                QVERIFY2(frame->rect().contains(in_frame), qPrintable(control->objectName()));
            }
            // Two widths are asked for: a control must have at least its smallest usable width,
            // and buttons and labels must also reach their preferred width, the one that fits the
            // whole caption. Lists and number boxes may be narrower than they would prefer.
            QVERIFY2(control->width() >= control->minimumSizeHint().width(),
                     qPrintable(control->objectName()));
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)) {
                QVERIFY2(control->width() >= control->sizeHint().width(),
                         qPrintable(control->objectName()));
            }
        }
    }

    // Switching to a language of longer captions while the window is on screen at its
    // smallest widens it rather than cutting the captions.
    void a_language_change_on_screen_keeps_captions_whole() {
        // Begins in Dutch, the default language, at its minimum size, so the longer French
        // captions can fit only if the window grows.
        auto window = make_window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->resize(window->minimumSize());
        QApplication::processEvents();
        const int dutch_width = window->width();

        choose_language(*window, QStringLiteral("fr"));
        // The new captions reach the layouts through the event loop, a level at a time.
        QTRY_VERIFY(window->minimumWidth() > dutch_width);
        // The minimum width may rise before the window has been resized to it; handling the
        // waiting events lets that happen before the sizes are compared.
        QApplication::processEvents();
        QVERIFY(window->width() >= window->minimumWidth());
        for (QWidget* control : {static_cast<QWidget*>(window->calibrate_button),
                                 static_cast<QWidget*>(window->encoding_combo),
                                 static_cast<QWidget*>(window->language_combo)}) {
            // Measured against the preferred width here, for the two lists as well, which is
            // stricter than the test at the minimum size.
            QVERIFY2(control->width() >= control->sizeHint().width(),
                     qPrintable(control->objectName()));
            const QRect area(control->mapTo(window.get(), QPoint(0, 0)), control->size());
            QVERIFY2(window->rect().contains(area), qPrintable(control->objectName()));
            const QRect in_parent(control->pos(), control->size());
            QVERIFY2(control->parentWidget()->rect().contains(in_parent),
                     qPrintable(control->objectName()));
        }
    }

    // The first size is 1180 by 780, cut to the free screen area less 16 by 48, but not below the
    // minimum. On a free area of 1280 by 720 that gives 1180 by 672, as long as the minimum is no
    // larger.
    void first_size_fits_the_screen() {
        auto window = make_window();
        const QSize available = window->screen()->availableGeometry().size();
        QVERIFY(window->width() <= std::max(1180, window->minimumWidth()));
        QVERIFY(window->height() <= std::max(780, window->minimumHeight()));
        const QSize expected = QSize(1180, 780).boundedTo(available - QSize(16, 48));
        QCOMPARE(window->size(), expected.expandedTo(window->minimumSize()));
    }

    // Reads the window as a screen reader would. The name is asked for again after the language
    // change through the same interface, so it must follow the new title.
    void top_level_is_announced_as_a_window() {
        auto window = make_window();
        window->show();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window.get());
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Window);
        QCOMPARE(face->text(QAccessible::Name), text(Language::nl, TextKey::title));
        choose_language(*window, QStringLiteral("fr"));
        QCOMPARE(face->text(QAccessible::Name), text(Language::fr, TextKey::title));
    }

    // A buddy is Qt's link from a label to its control: it leads the label's shortcut key there,
    // and assistive tools use it to name the control.
    void labels_name_their_controls() {
        auto window = make_window();
        QCOMPARE(window->language_label->buddy(), window->language_combo);
        QCOMPARE(window->lines_label->buddy(), window->lines_spin);
        QCOMPARE(window->chars_label->buddy(), window->chars_spin);
        QCOMPARE(window->format_label->buddy(), window->encoding_combo);
    }

    // The list shows bare codes, so tooltip and spoken text give the full name. Each language is
    // named in its own words, so these names must not change with the interface language.
    void language_entries_carry_their_own_names() {
        auto window = make_window();
        const QMap<QString, QString> names = {{"nl", "Nederlands"},
                                              {"en", "English"},
                                              {"de", "Deutsch"},
                                              {"fr", "Français"},
                                              {"es", "Español"},
                                              {"it", "Italiano"},
                                              {"pt_BR", "Português (Brasil)"}};
        QCOMPARE(window->language_combo->count(), names.size());
        for (int i = 0; i < window->language_combo->count(); ++i) {
            const QString code = window->language_combo->itemText(i);
            QCOMPARE(window->language_combo->itemData(i, Qt::ToolTipRole).toString(), names[code]);
            QCOMPARE(window->language_combo->itemData(i, Qt::AccessibleTextRole).toString(),
                     names[code]);
        }
        choose_language(*window, QStringLiteral("de"));
        // Entry 1 is "nl" in the order of the list. In a German window it still reads Nederlands.
        QCOMPARE(window->language_combo->itemData(1, Qt::ToolTipRole).toString(),
                 QStringLiteral("Nederlands"));
    }

    void controls_explain_themselves_data() { every_language_data(); }

    // A tooltip of a number box is the explanation followed by the range, for example 6 and 40
    // filled into the translated pattern, and a full stop. It must stay on one line.
    void controls_explain_themselves() {
        QFETCH(QString, code);
        auto window = make_window();
        choose_language(*window, code);
        const Language language = *language_from_code(code);
        // The number boxes also give their range.
        QCOMPARE(window->lines_spin->toolTip(),
                 text(language, TextKey::lines_tip) + ' ' +
                     text(language, TextKey::lines_range).arg(6).arg(40) + '.');
        QCOMPARE(window->chars_spin->toolTip(),
                 text(language, TextKey::chars_tip) + ' ' +
                     text(language, TextKey::chars_range).arg(30).arg(100) + '.');
        QCOMPARE(window->encoding_combo->toolTip(), text(language, TextKey::format_tip));
        for (QWidget* control :
             {static_cast<QWidget*>(window->lines_spin), static_cast<QWidget*>(window->chars_spin),
              static_cast<QWidget*>(window->encoding_combo)}) {
            QVERIFY(!control->toolTip().contains(QLatin1Char('\n')));
        }
    }

    void return_and_enter_press_a_focused_button_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }

    // Save without an open song is used as the probe: it needs no file and answers with a known
    // message. Exactly one message shows that the key pressed the button once.
    void return_and_enter_press_a_focused_button() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto window = make_window();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->save_button->setFocus();
        QTest::keyClick(window->save_button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].text, text(Language::nl, TextKey::open_first));
    }

    // Every button of the window takes Return, the set list's and the capo row's too, shown
    // or not yet.
    void return_presses_every_button_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "save_button";
        QTest::newRow("sounding chords") << "sounding_button";
        QTest::newRow("move up") << "move_up_button";
        QTest::newRow("move down") << "move_down_button";
        QTest::newRow("save all") << "save_all_button";
    }

    // The key press is sent straight to the button, so it arrives although the window is not shown
    // and the button may be hidden. No release follows, so the click has to come from the press
    // itself.
    void return_presses_every_button() {
        QFETCH(QString, button);
        auto window = make_window();
        auto* target = window->findChild<QPushButton*>(button);
        QVERIFY(target != nullptr);
        QSignalSpy clicked(target, &QPushButton::clicked);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QCOMPARE(clicked.count(), 1);
    }

    void focused_controls_are_outlined_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("primary button") << "save_button";
        QTest::newRow("secondary button") << "toggle_button";
        QTest::newRow("source pane") << "original";
        QTest::newRow("preview pane") << "preview";
        QTest::newRow("check box") << "smart_check";
        QTest::newRow("wrap check box") << "wrap_check";
        QTest::newRow("lines spin box") << "lines_spin";
        QTest::newRow("characters spin box") << "chars_spin";
        QTest::newRow("format list") << "encoding_combo";
        QTest::newRow("language list") << "language_combo";
    }

    // Compares two pictures of the same control, without and with the focus, so the check works
    // for any colour or style of outline.
    void focused_controls_are_outlined() {
        QFETCH(QString, control);
        auto window = make_window();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* widget = window->findChild<QWidget*>(control);
        // The focus is first moved elsewhere, as the control under test might hold it from the
        // start and both pictures would then be alike.
        window->website_button->setFocus();
        const QImage unfocused = widget->grab().toImage();
        widget->setFocus();
        QVERIFY(widget->hasFocus());
        const QImage focused = widget->grab().toImage();
        // The loop reads both pictures at the same positions, so they must be of one size; focus
        // may not make a control grow.
        QCOMPARE(focused.size(), unfocused.size());
        // The outline runs along the edge: the top-left corner's pixels change.
        int changed = 0;
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < focused.height(); ++y) {
                // Counts the changed pixels in the three leftmost columns over the full height.
                // More than one pixel per row is needed on average: for a control 30 pixels high,
                // over 30 of the 90 looked at.
                changed += focused.pixel(x, y) != unfocused.pixel(x, y) ? 1 : 0;
            }
        }
        QVERIFY2(changed > focused.height(), qPrintable(QString::number(changed)));
    }

    // The icon must hold these sizes itself, so that small uses and large ones do not depend on
    // scaling one picture.
    void window_has_the_program_icon() {
        auto window = make_window();
        const QIcon icon = window->windowIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}) {
            QVERIFY2(sizes.contains(size), qPrintable(QString::number(size.width())));
        }
        QVERIFY(!icon.pixmap(48, 48).isNull());
    }

    void long_path_loses_its_middle() {
        auto window = make_window();
        // Two long folder names, 30 and 200 characters, make the path too wide for the label while
        // each name stays within the usual limit of 255.
        const QString folder = QDir(home_->path())
                                   .filePath(QString(30, QLatin1Char('f')) + QStringLiteral("/") +
                                             QString(200, QLatin1Char('g')));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("my_song.txt"));
        write_file_atomic(path, data_bytes(QStringLiteral("cafe.txt")));
        open(*window, path);
        window->show();
        QApplication::processEvents();

        const QString full = QDir::toNativeSeparators(path);
        QCOMPARE(window->file_label->text(), full);
        QCOMPARE(window->file_label->toolTip(), full);
        const QString shown = window->file_label->shown_text();
        // The label keeps the whole path as its text and tooltip but draws a shortened one. The
        // ellipsis must fall in the middle: the first 8 characters and the file name both stay
        // readable, and the result fits the label's width.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(full.left(8)));
        QVERIFY(shown.endsWith(QStringLiteral("my_song.txt")));
        QVERIFY(window->file_label->fontMetrics().horizontalAdvance(shown) <=
                window->file_label->contentsRect().width());
        // No file yet: the placeholder, and no tooltip.
        auto fresh = make_window();
        fresh->show();
        QApplication::processEvents();
        // The long path does not widen the window beyond what it is without one.
        QCOMPARE(window->width(), fresh->width());
        QCOMPARE(fresh->file_label->shown_text(), text(Language::nl, TextKey::none));
        QVERIFY(fresh->file_label->toolTip().isEmpty());
    }

    // Qt's dialogs and menus follow the window's language from the start and at every change.
    void qt_speaks_the_interface_language() {
        // Makes a new message box at each call, because Qt fetches the standard captions when a
        // box is built. The & that marks the shortcut key is removed, as it is not part of the
        // word.
        auto cancel_caption = [] {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Cancel);
            return box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
        };
        auto window = make_window();
        QCOMPARE(cancel_caption(), QStringLiteral("Annuleren"));
        choose_language(*window, QStringLiteral("de"));
        QCOMPARE(cancel_caption(), QStringLiteral("Abbrechen"));
        choose_language(*window, QStringLiteral("en"));
        QCOMPARE(cancel_caption(), QStringLiteral("Cancel"));
        choose_language(*window, QStringLiteral("it"));
        QCOMPARE(cancel_caption(), QStringLiteral("Annulla"));
        // Destroys the window early, so that the check after it sees the program without one: Qt's
        // own English must be back.
        window.reset();
        // The window's words go with it.
        QCOMPARE(cancel_caption(), QStringLiteral("Cancel"));
    }

    // When no browser can be started, the address must appear in the error so that the user can
    // copy or type it. The stored German shows that this message too follows the chosen language.
    // The attempt itself is still recorded once.
    void website_without_a_browser_shows_the_address() {
        dialogs_.browser_available = false;
        store_settings(R"({"language": "de"})");
        auto window = make_window();
        click(window->website_button);
        QCOMPARE(dialogs_.opened_urls.size(), 1);
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].title, text(Language::de, TextKey::title));
        QCOMPARE(dialogs_.messages[0].text,
                 text(Language::de, TextKey::website_error) + "\n" +
                     QUrl(QStringLiteral(LIROVAN_WEBSITE_URL)).toString());
    }

    // The button is labelled with the host part of the address in capitals, taken from the same
    // constant that is opened, so caption and target cannot drift apart.
    void website_button_opens_the_address() {
        auto window = make_window();
        const QUrl address(QStringLiteral(LIROVAN_WEBSITE_URL));
        QCOMPARE(window->website_button->text(), address.host().toUpper());
        click(window->website_button);
        QCOMPARE(dialogs_.opened_urls, QList<QUrl>({address}));
    }
};

// Creates the QApplication that widgets need and runs the slots of the class. The moc output has
// to be included below, because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TestApp)
#include "test_app.moc"
