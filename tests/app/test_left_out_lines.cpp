// The source pane shows which lines do not reach the keyboard and why, and says how many.

#include "app.h"
#include "colours.h"
#include "fake_dialogs.h"
#include "left_out_lines.h"
#include "lines_spin_box.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// The lines the pane shows struck through, by their text.
QStringList marked_lines(const QPlainTextEdit& pane) {
    // Both the strike-out and the colour must match, so a selection that serves another purpose is
    // not counted. The texts come in the order of the pane's selections, and the tests compare
    // that order too.
    QStringList lines;
    for (const QTextEdit::ExtraSelection& mark : pane.extraSelections()) {
        if (mark.format.fontStrikeOut() &&
            mark.format.foreground().color() == QColor(colours::LEFT_OUT)) {
            lines.append(mark.cursor.selectedText());
        }
    }
    return lines;
}

// Gives the first occurrence, or -1 when the text is absent. An index in the plain text serves as
// a document position here, since each line end counts as one character in both.
int position_of(const QPlainTextEdit& pane, const QString& line) {
    return int(pane.toPlainText().indexOf(line));
}

} // namespace

class TestLeftOutLines : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can swap in a new folder for each test; the old one is deleted
    // with its files.
    std::unique_ptr<QTemporaryDir> home_;
    // The window is built on this object and sees answers queued later, so it must outlive the
    // window. Windows are locals of the tests and go first.
    FakeDialogs dialogs_;

    std::unique_ptr<LirovanApp> window_with(const QString& fixture) {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        // Shown before anything is checked, because isVisible() on a label is false as long as its
        // window is hidden.
        window->show();
        open(*window, fixture);
        return window;
    }

    void open(LirovanApp& window, const QString& fixture) {
        // Only the last part of the fixture's name is kept, so "chordpro/sunrise.cho" lands as
        // "sunrise.cho" and needs no subfolder.
        const QString path = QDir(home_->path()).filePath(QFileInfo(fixture).fileName());
        write_file_atomic(path, data_bytes(fixture));
        // Queued before the click, since the click runs the open command, which asks the fake
        // dialog at once.
        dialogs_.answers.push_back(path);
        click(window.open_button);
    }

private slots:
    // Runs before each test and each data row. The environment variable has to be set before a
    // window is built, so that settings are sought in the temporary folder and not in the user's
    // own.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
    }

    void left_out_lines_are_struck_through_and_counted() {
        // No language is chosen here, so the window uses its starting language, Dutch, and the
        // count below is in Dutch.
        auto window = window_with(u"harbour_lights.txt"_qs);
        QCOMPARE(marked_lines(*window->original),
                 QStringList({u"Tabbed by a visitor"_qs, u"Key: D"_qs, u"e|-----2-----|"_qs,
                              u"B|---3-------|"_qs, u"The sheriff rode in at the break of day"_qs,
                              u"(x2)"_qs, u"-------------------------"_qs,
                              u"Please note: this arrangement is our own"_qs,
                              u"interpretation of the song ##"_qs}));
        QVERIFY(window->left_out_label->isVisible());
        QCOMPARE(window->left_out_label->text(), u"9 regels weggelaten"_qs);
        // The text itself stays as read.
        QVERIFY(window->original->toPlainText().contains(u"The sheriff rode in"_qs));
        // The mark and the output must agree: a line struck through in the pane is missing from
        // the result as well.
        QVERIFY(!window->result->lines.contains(u"The sheriff rode in at the break of day"_qs));
    }

    void each_line_tells_why_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tip");
        QTest::newRow("metadata") << "Key: D"
                                  << "Not sent to the keyboard: metadata line";
        QTest::newRow("tablature") << "e|-----2-----|"
                                   << "Not sent to the keyboard: tablature";
        // The word "sheriff" ends in "riff", which is enough for the line to be taken as a riff;
        // the tip quotes the word found so the player can see why.
        QTest::newRow("riff inside a word")
            << "The sheriff rode"
            << "Not sent to the keyboard: contains \"riff\" (read as a riff line)";
        QTest::newRow("remark") << "(x2)"
                                << "Not sent to the keyboard: remark in parentheses";
        QTest::newRow("separator") << "-------------------------"
                                   << "Not sent to the keyboard: separator line";
        QTest::newRow("notice") << "Please note"
                                << "Not sent to the keyboard: site notice";
        // An empty tip means the line is kept, so these rows catch a reason given for a line that
        // does reach the keyboard.
        QTest::newRow("kept lyric") << "Harbour lights were"
                                    << "";
        QTest::newRow("kept title") << "Harbour Lights Chords"
                                    << "";
    }

    void each_line_tells_why() {
        QFETCH(QString, line);
        QFETCH(QString, tip);
        auto window = window_with(u"harbour_lights.txt"_qs);
        // The language changes after the song is loaded, so the tips have to follow the current
        // language and not the one used at opening.
        choose(window->language_combo, window->language_combo->findText(u"en"_qs));
        // One past the start lands inside the line: if it begins at position 40, the tip is asked
        // for at 41.
        QCOMPARE(window->left_out->tip_at(position_of(*window->original, line) + 1), tip);
    }

    void the_tooltip_shows_over_the_line() {
        auto window = window_with(u"harbour_lights.txt"_qs);
        QPlainTextEdit& pane = *window->original;
        QTextCursor cursor(pane.document());
        cursor.setPosition(position_of(pane, u"Key: D"_qs) + 1);
        // cursorRect is in viewport coordinates, which is why the event goes to the viewport and
        // its second point is mapped from there to the screen.
        const QPoint at = pane.cursorRect(cursor).center();
        QHelpEvent help(QEvent::ToolTip, at, pane.viewport()->mapToGlobal(at));
        QApplication::sendEvent(pane.viewport(), &help);
        // Retries for a while instead of checking once, so the tooltip may appear a little after
        // the event.
        QTRY_COMPARE(QToolTip::text(),
                     u"Gaat niet naar het keyboard: regel met gegevens over het nummer"_qs);
    }

    void hidden_chords_and_sounding_chords_leave_out_more() {
        auto window = window_with(u"harbour_lights.txt"_qs);
        // Hides the chords; the second click below brings them back, so the count at the end is
        // not mixed with chord lines.
        click(window->toggle_button);
        QVERIFY(marked_lines(*window->original).contains(u"D  G  A  D"_qs));
        // Only the end of the tip is compared, because the reason follows a fixed lead-in. The
        // position is the very start of the line, which must count as part of it.
        QVERIFY(window->left_out->tip_at(position_of(*window->original, u"D  G  A  D"_qs))
                    .endsWith(text(Language::nl, TextKey::why_chord_line)));
        click(window->toggle_button);
        QVERIFY(!marked_lines(*window->original).contains(u"D  G  A  D"_qs));

        QVERIFY(!marked_lines(*window->original).contains(u"Capo 2"_qs));
        click(window->chords.sounding_button);
        QVERIFY(marked_lines(*window->original).contains(u"Capo 2"_qs));
        // The nine lines left out by default plus the capo line make ten.
        QCOMPARE(window->left_out_label->text(), u"10 regels weggelaten"_qs);
        QVERIFY(!window->result->lines.contains(u"Capo 2"_qs));
    }

    // Dutch has no row here because it is the starting language, whose count is checked above.
    void the_count_follows_the_language_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("count");
        QTest::newRow("en") << "en"
                            << "9 lines left out";
        QTest::newRow("de") << "de"
                            << "9 Zeilen weggelassen";
        QTest::newRow("fr") << "fr"
                            << "9 lignes omises";
        QTest::newRow("es") << "es"
                            << "9 líneas omitidas";
        QTest::newRow("it") << "it"
                            << "9 righe omesse";
        QTest::newRow("pt_BR") << "pt_BR"
                               << "9 linhas omitidas";
    }

    void the_count_follows_the_language() {
        QFETCH(QString, code);
        QFETCH(QString, count);
        auto window = window_with(u"harbour_lights.txt"_qs);
        choose(window->language_combo, window->language_combo->findText(code));
        QCOMPARE(window->left_out_label->text(), count);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window->original);
        // The count must also reach screen readers, through the description of the source pane.
        QVERIFY(face->text(QAccessible::Description).contains(count));
    }

    // One line takes the singular, which the nine-line fixture cannot show.
    void one_line_is_one() {
        QCOMPARE(left_out_count_text(Language::en, 1), u"1 line left out"_qs);
        QCOMPARE(left_out_count_text(Language::nl, 1), u"1 regel weggelaten"_qs);
    }

    void a_song_that_loses_nothing_says_nothing() {
        auto window = window_with(u"no_capo.txt"_qs);
        QVERIFY(marked_lines(*window->original).isEmpty());
        // With nothing left out the label is hidden instead of showing a zero.
        QVERIFY(!window->left_out_label->isVisible());
    }

    // A ChordPro song's pages come from its converted text; the note under the file name
    // names what it leaves out.
    void a_chordpro_song_has_no_line_marks() {
        // A song with marks is opened first, so this also checks that the marks and the count of
        // the previous song are cleared.
        auto window = window_with(u"harbour_lights.txt"_qs);
        open(*window, u"chordpro/sunrise.cho"_qs);
        QVERIFY(marked_lines(*window->original).isEmpty());
        QVERIFY(!window->left_out_label->isVisible());
    }
};

// These tests create widgets, so they need the main function that sets up a QApplication.
QTEST_MAIN(TestLeftOutLines)
#include "test_left_out_lines.moc"
