// The display view: one page at a time, exactly as many lines and characters as the
// keyboard's display, following the controls as the preview does.

#include "app.h"
#include "display_view.h"
#include "fake_dialogs.h"
#include "lines_spin_box.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

// Most tests open the same song at six lines per page, switch to the display view and compare its
// screen with what display_lines() makes of the current result. The cutting and padding functions
// are also tested directly, without a window.
class TestDisplayView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home_;
    FakeDialogs dialogs_;

    // Returns the path of a copy in the temporary home, ready to be queued as a dialog answer.
    QString copy_fixture(const QString& name) {
        const QString path = QDir(home_->path()).filePath(name);
        write_file_atomic(path, data_bytes(name));
        return path;
    }

    // The worked example at 6 lines per page, with the display view on.
    std::unique_ptr<LirovanApp> window_on_display() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->lines_spin->setValue(6);
        // The window is really shown here, because visibility, keyboard focus and the size of the
        // frame are tested on it.
        window->show();
        dialogs_.answers.push_back(copy_fixture(u"morning_road.txt"_qs));
        click(window->open_button);
        click(window->view_button);
        return window;
    }

    // Builds the expected screen from the window's present result, line count and width, so it
    // stays right after a control moves. A page number outside the result gives an empty page,
    // which is padded to blank lines and makes the comparison fail instead of crashing.
    static QStringList page_of(const LirovanApp& window, int page) {
        return display_lines(window.result->pages.value(page), window.lines_var(),
                             window.chars_var());
    }

private slots:
    // Runs before each test and data row. A new home keeps stored settings from changing the
    // starting values, and new dialogs drop any answers left over.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
    }

    // The width counts whole characters, not QString units. The symbol in the fourth row takes two
    // units, so a plain cut at 2 would keep the symbol alone; the expected result is the symbol
    // and the a.
    void lines_are_cut_as_the_display_cuts_them_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("shown");
        QTest::newRow("shorter stays") << "Hold on" << 30 << "Hold on";
        QTest::newRow("exactly full stays") << "abcde" << 5 << "abcde";
        QTest::newRow("longer is cut") << "Walking down the road" << 7 << "Walking";
        // A character outside the basic plane counts once, and is never cut in half.
        QTest::newRow("astral character counts once") << QString::fromUtf8("\xF0\x9D\x84\x9E"
                                                                           "abc")
                                                      << 2
                                                      << QString::fromUtf8("\xF0\x9D\x84\x9E"
                                                                           "a");
        QTest::newRow("empty") << "" << 10 << "";
    }

    void lines_are_cut_as_the_display_cuts_them() {
        QFETCH(QString, line);
        QFETCH(int, characters);
        QFETCH(QString, shown);
        QCOMPARE(cut_to_display(line, characters), shown);
    }

    void a_page_has_exactly_the_display_lines() {
        // Two lines on a display of four are filled up with two empty ones.
        QCOMPARE(display_lines({u"one"_qs, u"two"_qs}, 4, 30),
                 QStringList({u"one"_qs, u"two"_qs, QString(), QString()}));
        // Lines beyond the height are dropped, here the third of three.
        QCOMPARE(display_lines({u"a"_qs, u"b"_qs, u"c"_qs}, 2, 30),
                 QStringList({u"a"_qs, u"b"_qs}));
        QCOMPARE(display_lines({}, 3, 30), QStringList({QString(), QString(), QString()}));
    }

    // No song is opened, so switching must also work on an empty window. The button names the view
    // it leads to, not the one on screen.
    void the_button_switches_between_the_views() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->show();
        QCOMPARE(window->view_button->text(), text(Language::nl, TextKey::display_view));
        QVERIFY(window->preview->isVisible());
        QVERIFY(!window->display_view->isVisible());
        click(window->view_button);
        QVERIFY(window->display_shown());
        QVERIFY(window->display_view->isVisible());
        QVERIFY(!window->preview->isVisible());
        QCOMPARE(window->view_button->text(), text(Language::nl, TextKey::all_pages));
        QCOMPARE(window->view_button->toolTip(), text(Language::nl, TextKey::pages_tip));
        click(window->view_button);
        QVERIFY(window->preview->isVisible());
        QCOMPARE(window->view_button->text(), text(Language::nl, TextKey::display_view));
    }

    void pages_turn_with_buttons_and_keys() {
        auto window = window_on_display();
        DisplayView& view = *window->display_view;
        QCOMPARE(view.page_count(), 4);
        // Pages are counted from 0 in the code and from 1 in the label, so page 0 reads 1/4.
        QCOMPARE(view.page(), 0);
        QCOMPARE(view.screen_lines(), page_of(*window, 0));
        QCOMPARE(view.screen->toPlainText(), page_of(*window, 0).join(u'\n'));
        QCOMPARE(view.page_label->text(), u"PAGINA 1/4"_qs);

        click(view.next_button);
        QCOMPARE(view.page(), 1);
        QCOMPARE(view.screen->toPlainText(), page_of(*window, 1).join(u'\n'));
        QCOMPARE(view.page_label->text(), u"PAGINA 2/4"_qs);

        view.screen->setFocus();
        // Two presses go from page 1 to page 3, the last of four.
        QTest::keyClick(view.screen, Qt::Key_PageDown);
        QTest::keyClick(view.screen, Qt::Key_PageDown);
        QCOMPARE(view.page(), 3);
        QTest::keyClick(view.screen, Qt::Key_PageDown); // the last page stays the last
        QCOMPARE(view.page(), 3);
        // The last page is short; the display still has its six lines.
        QCOMPARE(view.screen_lines(),
                 QStringList({u"[Outro]"_qs, u"G"_qs, QString(), QString(), QString(), QString()}));

        // The keys must also work while a button has the focus, not just on the screen.
        view.previous_button->setFocus();
        QTest::keyClick(view.previous_button, Qt::Key_PageUp);
        QCOMPARE(view.page(), 2);
        click(view.previous_button);
        click(view.previous_button);
        // From page 2 the first two clicks reach page 0, and this third one has to leave it there.
        click(view.previous_button);
        QCOMPARE(view.page(), 0);
    }

    void the_view_follows_the_controls() {
        auto window = window_on_display();
        DisplayView& view = *window->display_view;
        click(view.next_button);

        // Characters: the frame cuts at the new width, on the same page.
        window->chars_spin->setValue(30);
        // Stepping moves the value from 30 to 31, which the next line reads back through
        // chars_var().
        window->chars_spin->stepBy(1);
        QCOMPARE(window->chars_var(), 31);
        QCOMPARE(view.page(), 1);
        for (const QString& line : view.screen_lines()) {
            QVERIFY(line.size() <= 31);
        }
        QCOMPARE(view.screen_lines(), page_of(*window, 1));

        // Lines: as many lines as the display has.
        window->lines_spin->stepBy(2);
        QCOMPARE(view.screen_lines().size(), 8);
        QCOMPARE(view.screen_lines(), page_of(*window, view.page()));

        // Chords hidden: fewer pages; the view ends on the last one it has.
        click(window->view_button);
        click(window->view_button);
        // Starting on the last page matters: with fewer pages after the click, the old page number
        // would lie past the end unless the view moves back.
        view.show_page(view.page_count() - 1);
        click(window->toggle_button);
        QCOMPARE(view.page_count(), int(window->result->pages.size()));
        QVERIFY(view.page() < view.page_count());
        QCOMPARE(view.screen_lines(), page_of(*window, view.page()));
        QVERIFY(!view.screen->toPlainText().contains(u"G    D    Em"_qs));
    }

    void the_view_shows_what_windows_1252_writes() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->show();
        dialogs_.answers.push_back(copy_fixture(u"lost_in_cp1252.txt"_qs));
        click(window->open_button);
        click(window->view_button);
        // The window starts with an encoding that cannot hold some characters of this song, and
        // the view shows a question mark for them. Choosing utf-8 must bring them back without
        // opening the song again.
        QVERIFY(window->display_view->screen->toPlainText().contains(u'?'));
        window->encoding_combo->setCurrentText(u"utf-8"_qs);
        QVERIFY(!window->display_view->screen->toPlainText().contains(u'?'));
    }

    void a_new_song_starts_on_its_first_page() {
        auto window = window_on_display();
        // The same song is opened again, so page 2 would still exist. Only a real reset gives page
        // 0, not a limit on the page number.
        window->display_view->show_page(2);
        dialogs_.answers.push_back(copy_fixture(u"morning_road.txt"_qs));
        click(window->open_button);
        QCOMPARE(window->display_view->page(), 0);
    }

    void the_frame_holds_the_whole_page_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QSize>("size");
        // A window cannot be resized below its minimum size, so asking for 1 by 1 gives the
        // smallest size it allows.
        const QSize smallest(1, 1);
        const QSize on_1024_by_768(1008, 680);
        QTest::newRow("16 lines of 55, the default, smallest") << 16 << 55 << smallest;
        QTest::newRow("6 lines of 100, smallest") << 6 << 100 << smallest;
        QTest::newRow("16 lines of 55 at 1024 by 768") << 16 << 55 << on_1024_by_768;
        QTest::newRow("24 lines of 40 at 1024 by 768") << 24 << 40 << on_1024_by_768;
    }

    // The whole page fits the frame: the font shrinks for a large display rather than
    // hiding lines or characters.
    void the_frame_holds_the_whole_page() {
        QFETCH(int, lines);
        QFETCH(int, characters);
        QFETCH(QSize, size);
        auto window = window_on_display();
        window->lines_spin->setValue(lines);
        window->chars_spin->setValue(characters);
        window->refresh_preview();
        window->resize(size);
        // Resize and layout events are handled here. Measuring earlier could read the old font and
        // the old frame.
        QApplication::processEvents();
        const QPlainTextEdit& screen = *window->display_view->screen;
        const QFontMetrics metrics(screen.font());
        // The document keeps its margin on both sides, so it counts twice in the width and in the
        // height.
        const int margins = 2 * int(screen.document()->documentMargin());
        // A full line of the wide letter M stands for the worst case, for example 55 of them plus
        // the margins. The viewport is measured because it leaves out the frame and any scroll
        // bars.
        QVERIFY(metrics.horizontalAdvance(QString(characters, u'M')) + margins <=
                screen.viewport()->width());
        QVERIFY(metrics.lineSpacing() * lines + margins <= screen.viewport()->height());
        QCOMPARE(window->display_view->screen_lines().size(), lines);
    }

    void texts_follow_the_language() {
        auto window = window_on_display();
        choose(window->language_combo, window->language_combo->findText(u"de"_qs));
        QCOMPARE(window->display_view->next_button->text(), text(Language::de, TextKey::next_page));
        QCOMPARE(window->display_view->previous_button->toolTip(),
                 text(Language::de, TextKey::previous_tip));
        // The label is rewritten for the page already on screen, so the language change needs no
        // page turn.
        QCOMPARE(window->display_view->page_label->text(), u"SEITE 1/4"_qs);
        QCOMPARE(window->view_button->text(), text(Language::de, TextKey::all_pages));
    }
};

// Supplies main() and runs the private slots as tests; the moc file below completes the class
// defined here.
QTEST_MAIN(TestDisplayView)
#include "test_display_view.moc"
