// What the window says beside its controls: why a typed value was changed, the names and
// descriptions a screen reader reads, the lines it reads out when they change, and the
// room the preview keeps for a whole display line.

#include "announce.h"
#include "app.h"
#include "display_view.h"
#include "fake_dialogs.h"
#include "lines_spin_box.h"
#include "set_list_fold.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// The list is static because record is a plain function and can capture nothing. The pointers are
// not owned and may outlive their widgets, so they are only compared, never followed. A later
// widget could get an old address, which is why init empties the list for each test.
QList<QWidget*>& heard() {
    static QList<QWidget*> announced;
    return announced;
}

// Every announcement adds an entry, repeats included; alerted asks only whether the widget is
// among them.
void record(QWidget& widget) {
    heard().append(&widget);
}

// Answers for the time since heard() was last cleared, not for one particular action. A test that
// wants to pin an announcement on a click clears the list just before it.
bool alerted(QWidget* widget) {
    return heard().contains(widget);
}

// The width a pane gives its text: the viewport less the document's margins.
int text_width(const QPlainTextEdit& pane) {
    // The margin lies on both sides, hence twice: a viewport of 500 with a margin of 4 leaves 492
    // for text.
    return pane.viewport()->width() - 2 * int(pane.document()->documentMargin());
}

// Measures in the pane's own font, with four characters on top of the line: for 40 characters it
// is the width of 44 times M.
int display_line_width(const QPlainTextEdit& pane, int characters) {
    return pane.fontMetrics().horizontalAdvance(QString(characters + 4, QLatin1Char('M')));
}

} // namespace

// Each test gets a new folder and new fake dialogs from init. A window works with dialogs_ by
// reference, so answers can be queued after it is built, and it must be gone before init replaces
// them; the windows here are locals of their test.
class TestWindowNotes : public QObject {
    Q_OBJECT

private:
    // A pointer, so that init can put a new folder in its place; the old one is removed from disk
    // with its object.
    std::unique_ptr<QTemporaryDir> home_;
    // Stands in for the user: answers holds the paths for opening one file, file_lists the sets of
    // several files, and messages what the window reported.
    FakeDialogs dialogs_;

    // Only the file name is kept, so "chordpro/sunrise.cho" lands as sunrise.cho directly in the
    // folder. Two fixtures with the same file name in one test would overwrite each other.
    QString copy_fixture(const QString& name) {
        const QString path = QDir(home_->path()).filePath(QFileInfo(name).fileName());
        write_file_atomic(path, data_bytes(name));
        return path;
    }

    // Gives a shown window with one song open at 6 lines per page, the lowest the box allows. It
    // has to be shown, because isVisible() is false for any control in a hidden window.
    std::unique_ptr<LirovanApp> window_with(const QString& fixture) {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->lines_spin->setValue(6);
        window->show();
        // The answer has to be queued before the click, since the click is what asks for a file.
        dialogs_.answers.push_back(copy_fixture(fixture));
        click(window->open_button);
        return window;
    }

    // The old value is selected first, so the typed digits replace it: over 16, typing 2 gives 2
    // and not a longer number. Return then commits the text, which is when the range is applied.
    static void type_and_return(QSpinBox* spin, const QString& typed) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        QTest::keyClick(spin, Qt::Key_Return);
    }

    // Shared by the tests that run once per language. The rows come from language_list_order(), so
    // a language added there is tested without a change here.
    static void every_language() {
        QTest::addColumn<QString>("code");
        for (Language language : language_list_order()) {
            QTest::newRow(qPrintable(language_code(language))) << language_code(language);
        }
    }

private slots:
    // Runs before every test. LOCALAPPDATA has to point into the temporary folder before a window
    // is built, so that what the window looks up there is not the user's own. Listening starts
    // last, on an emptied list.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        // Drops answers a former test left unused and messages it collected; the check that no
        // message came up relies on this.
        dialogs_ = FakeDialogs();
        heard().clear();
        listen_to_announcements(record);
    }

    // Qt Test calls this after a failed test too, so record never stays hooked up beyond its test.
    void cleanup() { listen_to_announcements(nullptr); }

    // Values from both sides of both ranges: 2 and 0 go up to 6 and 50 comes down to 40 for the
    // lines, 10 goes up to 30 and 250 down to 100 for the characters. The notes are in Dutch, the
    // language a new window starts in here.
    void a_typed_value_out_of_range_goes_to_the_nearest_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("note");
        QTest::newRow("2 lines") << "lines_spin"
                                 << "2" << 6 << "6 tot 40 regels per pagina";
        QTest::newRow("0 lines") << "lines_spin"
                                 << "0" << 6 << "6 tot 40 regels per pagina";
        QTest::newRow("50 lines") << "lines_spin"
                                  << "50" << 40 << "6 tot 40 regels per pagina";
        QTest::newRow("10 characters") << "chars_spin"
                                       << "10" << 30 << "30 tot 100 tekens per regel";
        QTest::newRow("250 characters") << "chars_spin"
                                        << "250" << 100 << "30 tot 100 tekens per regel";
    }

    // Not the previous value without a word: the nearest allowed one, and why.
    void a_typed_value_out_of_range_goes_to_the_nearest() {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(int, value);
        QFETCH(QString, note);
        auto window = window_with(u"morning_road.txt"_qs);
        // The box is found by its object name, so the names in the table must match those the
        // window sets.
        auto* box = window->findChild<QSpinBox*>(spin);
        // The start lies inside the range and differs from every expected value. With 6 lines as
        // window_with leaves it, typing 2 would end at 6 even if the box merely went back to its
        // old value; from 16 it shows the difference.
        box->setValue(spin == u"lines_spin"_qs ? 16 : 55);
        type_and_return(box, typed);
        QCOMPARE(box->value(), value);
        QVERIFY(window->range_note->isVisible());
        QCOMPARE(window->range_note->text(), note);
        QVERIFY(alerted(window->range_note));
        // The pages must already follow the corrected number, so they are counted against a fresh
        // pagination with the values the window now holds.
        QCOMPARE(window->result->pages.size(),
                 paginate_text(window->source_text, window->lines_var(), window->chars_var())
                     .pages.size());
        // The note beside the box is the whole message; no dialog may interrupt the typing.
        QVERIFY(dialogs_.messages.isEmpty());

        // The next change of the value takes the note away.
        box->stepBy(value == box->minimum() ? 1 : -1);
        // The step above goes inward, 6 to 7 or 40 to 39. Outward the value would stay at its
        // limit, and without a change the note would have no reason to go.
        QVERIFY(!window->range_note->isVisible());
    }

    void a_value_in_range_brings_no_note() {
        auto window = window_with(u"morning_road.txt"_qs);
        type_and_return(window->lines_spin, u"8"_qs);
        QCOMPARE(window->lines_spin->value(), 8);
        QVERIFY(!window->range_note->isVisible());
        // On the way to 30 the box still holds 3: typing alone clamps nothing.
        window->chars_spin->selectAll();
        QTest::keyClicks(window->chars_spin, u"3"_qs);
        // 55 is what the box held from the start. No Return was sent, so the 3 is still only text.
        QCOMPARE(window->chars_spin->value(), 55);
        QVERIFY(!window->range_note->isVisible());
    }

    // An arrow right after typing a value out of range takes the nearest allowed one, as
    // Return would, and says so at once.
    void an_arrow_after_typing_out_of_range_says_why() {
        auto window = window_with(u"morning_road.txt"_qs);
        window->lines_spin->setFocus();
        window->lines_spin->selectAll();
        QTest::keyClicks(window->lines_spin, u"2"_qs);
        // There is no Return before this step. The step is used up by the correction: 2 becomes 6,
        // not 7.
        window->lines_spin->stepBy(1);
        QCOMPARE(window->lines_spin->value(), 6);
        QVERIFY(window->range_note->isVisible());
        // The pages must match 6 lines at once, without waiting for the box to lose the focus.
        QCOMPARE(window->result->pages.size(),
                 paginate_text(window->source_text, 6, window->chars_var()).pages.size());
        // The next step is an ordinary one, and the note goes.
        window->lines_spin->stepBy(1);
        QCOMPARE(window->lines_spin->value(), 7);
        QVERIFY(!window->range_note->isVisible());
        // Sent by hand, as when the user leaves the box. The typed 2 has been dealt with by now,
        // so finishing must not bring its note back.
        emit window->lines_spin->editingFinished();
        QVERIFY(!window->range_note->isVisible());
    }

    // The language is chosen before the value is typed. The list is searched for "en" because its
    // entries are codes, not language names.
    void the_note_follows_the_language() {
        auto window = window_with(u"morning_road.txt"_qs);
        choose(window->language_combo, window->language_combo->findText(u"en"_qs));
        type_and_return(window->lines_spin, u"2"_qs);
        QCOMPARE(window->range_note->text(), u"6 to 40 lines per page"_qs);
    }

    void lists_are_named_by_their_label_data() { every_language(); }

    // Not by the entry they show ("en"): the label's name, and the entry as the value.
    void lists_are_named_by_their_label() {
        QFETCH(QString, code);
        const Language language = *language_from_code(code);
        // Never shown: the accessible names can be asked for without a visible window.
        LirovanApp window(dialogs_);
        choose(window.language_combo, window.language_combo->findText(code));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window.language_combo);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Name), text(language, TextKey::language));
        // The entry shows only the code, but the value read out is the full name of the language.
        QCOMPARE(face->text(QAccessible::Value), language_name(language));
        QCOMPARE(face->text(QAccessible::Description), text(language, TextKey::language_tip));
        QCOMPARE(face->childCount(), 1);

        // The second list has a visible label that ends in a colon. The colon is for the eye, so
        // the spoken name must come without it.
        QAccessibleInterface* names =
            QAccessible::queryAccessibleInterface(window.chords.chord_names_combo);
        QCOMPARE(names->text(QAccessible::Name),
                 without_colon(text(language, TextKey::chord_names)));
        QCOMPARE(names->text(QAccessible::Value), text(language, TextKey::names_letters));
        // A control can have several relations, so all its labels are searched for the one
        // expected. The name alone could match without any link between label and list.
        bool labelled = false;
        for (const auto& [other, relation] : names->relations(QAccessible::Label)) {
            labelled = labelled || other->object() == window.chords.chord_names_label;
        }
        QVERIFY(labelled);
        // For the spin box the link is the label's buddy, which also lets the label's shortcut
        // move the focus to the box.
        QCOMPARE(window.chords.transpose_label->buddy(), window.chords.transpose_spin);
    }

    void every_control_has_a_name_and_a_description_data() { every_language(); }

    void every_control_has_a_name_and_a_description() {
        QFETCH(QString, code);
        const Language language = *language_from_code(code);
        auto window = window_with(u"morning_road.txt"_qs);
        choose(window->language_combo, window->language_combo->findText(code));
        int checked = 0;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // The kinds of widget a user can operate or read through. A control of a new kind has
            // to be added here, or the loop passes it by.
            const bool is_control =
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QAbstractSpinBox*>(control) ||
                qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QListWidget*>(control);
            // Widgets without an object name are skipped, and so is a control of the window's own
            // if it is given no name. The name is also what a failure below prints.
            if (!is_control || control->objectName().isEmpty()) {
                continue;
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            QVERIFY(face);
            const QString name = face->text(QAccessible::Name);
            const QString description = face->text(QAccessible::Description);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!description.trimmed().isEmpty(), qPrintable(control->objectName()));
            // The description must stay on one line, even where a tooltip might be broken over
            // several.
            QVERIFY2(!description.contains(u'\n'), qPrintable(control->objectName()));
            ++checked;
        }
        // Keeps the test from passing on an empty loop: if the filter stopped matching, no control
        // would be checked and nothing would fail.
        QVERIFY(checked >= 25);
        // Spot checks that the descriptions are those of the language.
        QCOMPARE(window->save_button->toolTip(), text(language, TextKey::save_tip));
        QCOMPARE(window->wrap_check->toolTip(), text(language, TextKey::wrap_tip));
        QCOMPARE(window->chords.transpose_spin->toolTip(), text(language, TextKey::transpose_tip));
        QCOMPARE(window->set_list_panel->number_check->toolTip(),
                 text(language, TextKey::number_tip));
        QCOMPARE(window->set_list_panel->move_up_button->toolTip(),
                 text(language, TextKey::move_up_tip));
    }

    void changed_lines_are_read_out() {
        auto window = window_with(u"morning_road.txt"_qs);
        QVERIFY(alerted(window->chords.capo_label));
        // Opening the song has already announced this label. Without clearing, the check after the
        // click would pass on that older entry.
        heard().clear();
        click(window->chords.sounding_button);
        QVERIFY(alerted(window->chords.capo_label));

        heard().clear();
        // Opened in the same window, so the note has to appear when the song changes, not only at
        // the start.
        dialogs_.answers.push_back(copy_fixture(u"chordpro/sunrise.cho"_qs));
        click(window->open_button);
        QVERIFY(window->chordpro_note->isVisible());
        QVERIFY(alerted(window->chordpro_note));
    }

    // Colour and underline are not all: the preview's description says where they are.
    void long_lines_are_told_by_text() {
        auto window = window_with(u"morning_road.txt"_qs);
        choose(window->language_combo, window->language_combo->findText(u"en"_qs));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window->preview);
        // With no line too long, the description is the plain sentence; the warning is added
        // behind it.
        QCOMPARE(face->text(QAccessible::Description), u"The pages as the keyboard gets them."_qs);
        type_and_return(window->chars_spin, u"30"_qs);
        QCOMPARE(window->result->long_line_numbers, QList<qsizetype>({4}));
        QCOMPARE(face->text(QAccessible::Description),
                 u"The pages as the keyboard gets them. Too long for the display: page 1, "
                 "line 4."_qs);
    }

    // The widths run from 40 through the default 55 to 100, the most the box allows. The rows with
    // a set list matter because its panel takes width from the same window.
    void the_preview_keeps_room_for_a_display_line_data() {
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("set_list");
        QTest::newRow("40 characters") << 40 << false;
        QTest::newRow("55 characters, the default") << 55 << false;
        QTest::newRow("40 characters with a set list") << 40 << true;
        QTest::newRow("55 characters with a set list") << 55 << true;
        QTest::newRow("100 characters") << 100 << false;
    }

    // At the window's smallest the source pane gives way, not the preview.
    void the_preview_keeps_room_for_a_display_line() {
        QFETCH(int, characters);
        QFETCH(bool, set_list);
        // Built here and not with window_with, because the number of characters is set before the
        // window is shown and some rows open two files.
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->chars_spin->setValue(characters);
        window->show();
        // Widths mean something only once the window is on the screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Two files opened together bring up the set list, a single one does not; the fake dialogs
        // keep the two kinds of answer apart.
        if (set_list) {
            dialogs_.file_lists.push_back(
                {copy_fixture(u"morning_road.txt"_qs), copy_fixture(u"no_capo.txt"_qs)});
        } else {
            dialogs_.answers.push_back(copy_fixture(u"morning_road.txt"_qs));
        }
        click(window->open_button);
        QCOMPARE(window->set_list_panel->isVisible(), set_list);
        // Qt does not go below the minimum size, so asking for 1 by 1 gives the smallest window.
        // The events are processed so that the layout has settled before anything is measured.
        window->resize(1, 1);
        QApplication::processEvents();
        QCOMPARE(window->size(), window->minimumSize());
        QVERIFY2(text_width(*window->preview) >= display_line_width(*window->preview, characters),
                 qPrintable(QString::number(text_width(*window->preview))));
        // At 40 characters the preview needs little room and need not be the wider pane, so the
        // comparison counts only above that.
        QVERIFY(window->original->width() < window->preview->width() || characters <= 40);
    }

    void a_longer_line_can_be_scrolled_to() {
        auto window = window_with(u"morning_road.txt"_qs);
        window->resize(window->minimumSize());
        QApplication::processEvents();
        // The starting point: at the smallest size the song's own lines fit, so a scroll bar later
        // on comes from the long line.
        QCOMPARE(window->preview->horizontalScrollBar()->maximum(), 0);
        // Pages of a text with a line far wider than the pane.
        window->source_text = QString(200, QLatin1Char('x'));
        // Both copies of the text are set alike, so the refresh works on one and the same song.
        // The line of 200 characters is beyond the 100 the box allows, so it is too long at any
        // setting.
        window->song.text = window->source_text;
        window->refresh_preview();
        QApplication::processEvents();
        QVERIFY(window->preview->horizontalScrollBar()->isVisible());
        QVERIFY(window->preview->horizontalScrollBar()->maximum() > 0);
    }

    void the_set_list_folds_away_and_back() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->show();
        // Nothing is open yet, so there is no list to fold.
        QVERIFY(!window->set_list_fold->fold_button->isVisible());
        dialogs_.file_lists.push_back(
            {copy_fixture(u"morning_road.txt"_qs), copy_fixture(u"no_capo.txt"_qs)});
        click(window->open_button);
        QVERIFY(window->set_list_fold->fold_button->isVisible());
        QCOMPARE(window->set_list_fold->fold_button->accessibleName(),
                 text(Language::nl, TextKey::fold_hide));
        // The widths are added up because the freed room may go to either pane or be shared
        // between them.
        const int panes_before = window->preview->width() + window->original->width();

        click(window->set_list_fold->fold_button);
        QApplication::processEvents();
        QVERIFY(!window->set_list_panel->isVisible());
        // The button has to stay while the panel is hidden, as it is the way back. Its spoken name
        // changes with what the next click does.
        QVERIFY(window->set_list_fold->fold_button->isVisible());
        QCOMPARE(window->set_list_fold->fold_button->accessibleName(),
                 text(Language::nl, TextKey::fold_show));
        // The room goes to the panes; the preview already had its display line.
        QTRY_VERIFY(window->preview->width() + window->original->width() > panes_before);
        QCOMPARE(window->set_list_panel->songs().size(), 2); // folded, not closed

        // The same button unfolds the list again, which must be visible before a song can be
        // removed from it.
        click(window->set_list_fold->fold_button);
        QVERIFY(window->set_list_panel->isVisible());
        // One song left on its own is no set: nothing to fold.
        click(window->set_list_panel->remove_button);
        QVERIFY(!window->set_list_fold->fold_button->isVisible());
    }
};

QTEST_MAIN(TestWindowNotes)
#include "test_window_notes.moc"
