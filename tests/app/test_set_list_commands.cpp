/*
 * Drives the main window through fake dialogs to check set lists: opening several songs, choosing
 * and reordering them, and saving them into one folder. Before each test, init writes three songs
 * and makes an empty folder that plays the keyboard's stick. A test queues its answers, clicks the
 * real buttons, then compares the files on disk and the messages and questions the fake recorded.
 * Answers have to be queued before the click that asks for them, because the command runs inside
 * the click.
 */
#include "app.h"
#include "fake_dialogs.h"
#include "lines_spin_box.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// Three short songs whose outputs tell them apart and show the controls at work.
const QString OPENING = QStringLiteral("Opening.txt");
const QString BALLAD = QStringLiteral("Ballad.txt");
const QString CLOSER = QStringLiteral("Closer.txt");

// Sources are UTF-8 with bare line feeds, so the output differs from them in both encoding and
// line ends. A name that is not one of the first two gets the closer's text.
QByteArray source_of(const QString& name) {
    if (name == OPENING) {
        return "[Verse]\nCaf\xC3\xA9 au lait\n";
    }
    if (name == BALLAD) {
        return "G    D\nWalking on\n";
    }
    return "Closer\n";
}

// What the window writes for each song with the default controls.
QByteArray default_output_of(const QString& name) {
    // The two bytes C3 A9 of the source become the single byte E9, the same letter in
    // Windows-1252, and each line feed becomes a carriage return and line feed.
    if (name == OPENING) {
        return "[Verse]\r\nCaf\xE9 au lait\r\n";
    }
    if (name == BALLAD) {
        return "G    D\r\nWalking on\r\n";
    }
    return "Closer\r\n";
}

} // namespace

class TestSetListCommands : public QObject {
    Q_OBJECT

private:
    // Replaced by init for each test, so files saved by one test cannot turn up in the next.
    std::unique_ptr<QTemporaryDir> home_;
    // The window is built on this object and reads the queues at the time of asking, so tests may
    // add answers after the window exists. It must outlive the window, which is a local of each
    // test.
    FakeDialogs dialogs_;

    QString songs_folder() const { return QDir(home_->path()).filePath(QStringLiteral("songs")); }
    QString usb() const { return QDir(home_->path()).filePath(QStringLiteral("usb")); }
    // Only joins the path and does not ask whether the file exists, so tests use it for missing
    // songs and for names with a subfolder too.
    QString song(const QString& name) const { return QDir(songs_folder()).filePath(name); }
    QString on_usb(const QString& name) const { return QDir(usb()).filePath(name); }

    // The three songs in their folder and an empty folder for the keyboard's stick.
    void make_songs() {
        QVERIFY(QDir().mkpath(songs_folder()));
        QVERIFY(QDir().mkpath(usb()));
        for (const QString& name : {OPENING, BALLAD, CLOSER}) {
            write_file_atomic(song(name), source_of(name));
        }
    }

    // Hidden entries and folders are listed as well, so a temporary file left behind by a save
    // would make a comparison fail. The order is by name, not by set order.
    QStringList usb_files() const {
        return QDir(usb()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                     QDir::Name);
    }

    // Opens the names in the order given, which becomes the order of the set. The window is not
    // shown, so tests ask isHidden() or isVisibleTo() about the panel; isVisible() would be false
    // whatever the panel's state.
    std::unique_ptr<LirovanApp> window_with_set(const QStringList& names) {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        QStringList paths;
        for (const QString& name : names) {
            paths.append(song(name));
        }
        // One entry here answers one Open dialog with several files; a single path goes into
        // answers instead.
        dialogs_.file_lists.push_back(paths);
        click(window->open_button);
        return window;
    }

    // Queues the folder and saves. Any answers about replacing files or lost characters have to be
    // set before this is called, since the whole save runs inside the click.
    void save_all_into_usb(LirovanApp& window) {
        dialogs_.answers.push_back(usb());
        click(window.set_list_panel->save_all_button);
    }

    // Compares with the text that make_songs wrote, so it suits only tests that have not rewritten
    // one of the three songs themselves.
    void sources_are_untouched() {
        for (const QString& name : {OPENING, BALLAD, CLOSER}) {
            QCOMPARE(read_file(song(name)), source_of(name));
        }
    }

private slots:
    // The order matters: the environment variable and the songs both need the new folder, and the
    // variable has to be set before a test builds its window.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
        make_songs();
    }

    void several_chosen_files_become_a_set_list() {
        auto window = window_with_set({BALLAD, OPENING, CLOSER});
        QVERIFY(window->set_list_panel->isVisibleTo(window.get()));
        // The songs are chosen in an order that is not alphabetical, so a set that sorted its
        // names would fail here.
        QCOMPARE(names_of(window->set_list_panel->songs()), (QStringList{BALLAD, OPENING, CLOSER}));
        QCOMPARE(window->set_list_panel->current_index(), 0);
        // The first song is the one in the panes, as if opened alone.
        QCOMPARE(window->source_path, std::optional<QString>(song(BALLAD)));
        QCOMPARE(window->file_label->text(), QDir::toNativeSeparators(song(BALLAD)));
        QCOMPARE(window->original->toPlainText(), QStringLiteral("G    D\nWalking on\n"));
        // A preview line is a two-digit line number, two spaces and the text, so the first line of
        // the ballad starts with 01.
        QVERIFY(window->preview->toPlainText().contains(QStringLiteral("01  G    D")));
        // The dialog is asked exactly as for one file.
        QCOMPARE(dialogs_.file_asks.size(), 1);
        QCOMPARE(dialogs_.file_asks[0].kind, FakeDialogs::FileKind::open);
        QCOMPARE(dialogs_.file_asks[0].request.title, nl(TextKey::choose));
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void one_song_shows_no_set_list() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        QVERIFY(window->set_list_panel->isHidden());
        // A single answer opens one song, and the panel has to stay hidden: one song is not a set.
        dialogs_.answers.push_back(song(OPENING));
        click(window->open_button);
        QVERIFY(window->set_list_panel->isHidden());
        QCOMPARE(window->source_path, std::optional<QString>(song(OPENING)));

        // One more song opened while a set is open joins it, asked nothing, and is shown.
        dialogs_.file_lists.push_back({song(OPENING), song(BALLAD)});
        click(window->open_button);
        QVERIFY(!window->set_list_panel->isHidden());
        dialogs_.answers.push_back(song(CLOSER));
        click(window->open_button);
        QVERIFY(!window->set_list_panel->isHidden());
        // The added song goes to the end of the set, at index 2, and becomes the current one, so
        // the panes and the list agree.
        QCOMPARE(names_of(window->set_list_panel->songs()), (QStringList{OPENING, BALLAD, CLOSER}));
        QCOMPARE(window->set_list_panel->current_index(), 2);
        QCOMPARE(window->source_path, std::optional<QString>(song(CLOSER)));
        QVERIFY(dialogs_.questions.isEmpty());
    }

    void choosing_a_song_shows_it() {
        auto window = window_with_set({OPENING, BALLAD, CLOSER});
        // Changes a control first, so the chosen song is paginated with a setting other than the
        // one the window started with.
        window->lines_spin->setValue(6);
        // Changing the current row from code stands in for the user choosing the song in the list.
        window->set_list_panel->set_list->setCurrentRow(2);
        QCOMPARE(window->source_path, std::optional<QString>(song(CLOSER)));
        QCOMPARE(window->original->toPlainText(), QStringLiteral("Closer\n"));
        QCOMPARE(window->preview->toPlainText(),
                 QStringLiteral("===== PAGINA 1/1 =====\n01  Closer\n\n"));
        // Checked first because the next line reads through the optional, and a failed QVERIFY
        // leaves the test before that.
        QVERIFY(window->result.has_value());
        QCOMPARE(window->result->lines, QStringList{QStringLiteral("Closer")});
    }

    void unreadable_files_are_named_and_left_out_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("shown"); // empty: nothing taken

        QTest::newRow("one of three") << QStringList{OPENING, QStringLiteral("missing.txt"), CLOSER}
                                      << QStringList{OPENING, CLOSER} << OPENING;
        // One readable file out of two opens as an ordinary single song, so the expected set is
        // empty while a song is still shown.
        QTest::newRow("one readable is a single song")
            << QStringList{QStringLiteral("missing.txt"), BALLAD} << QStringList{} << BALLAD;
        QTest::newRow("none readable")
            << QStringList{QStringLiteral("missing.txt"), QStringLiteral("gone.txt")}
            << QStringList{} << QString();
    }

    void unreadable_files_are_named_and_left_out() {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, set);
        QFETCH(QString, shown);

        auto window = window_with_set(chosen);
        QCOMPARE(names_of(window->set_list_panel->songs()), set);
        QCOMPARE(window->set_list_panel->isHidden(), set.isEmpty());
        // With nothing readable the window must have no source path at all, not an empty one.
        QCOMPARE(window->source_path,
                 shown.isEmpty() ? std::nullopt : std::optional<QString>(song(shown)));
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].title, nl(TextKey::title));
        const QString message = dialogs_.messages[0].text;
        QVERIFY2(message.startsWith(nl(TextKey::open_failed_list) + u'\n'), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(song(QStringLiteral("missing.txt")))),
                 qPrintable(message));
        // The lead line, then one line for each file that was left out.
        const qsizetype taken = set.isEmpty() ? (shown.isEmpty() ? 0 : 1) : set.size();
        QCOMPARE(message.count(u'\n'), chosen.size() - taken);
    }

    void reorder_keeps_the_shown_song_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("order");
        // Where the song that was current at the start ends up: the selection must travel with the
        // song and not stay on the row.
        QTest::addColumn<int>("current");

        const QStringList unchanged{OPENING, BALLAD, CLOSER};
        QTest::newRow("down button")
            << 0 << QStringLiteral("down button") << QStringList{BALLAD, OPENING, CLOSER} << 1;
        QTest::newRow("up button")
            << 2 << QStringLiteral("up button") << QStringList{OPENING, CLOSER, BALLAD} << 1;
        QTest::newRow("Ctrl+Down in the list")
            << 1 << QStringLiteral("ctrl down") << QStringList{OPENING, CLOSER, BALLAD} << 2;
        QTest::newRow("Ctrl+Up in the list")
            << 1 << QStringLiteral("ctrl up") << QStringList{BALLAD, OPENING, CLOSER} << 0;
        // A move past either end must change nothing: no wrapping round to the other end and no
        // change of selection.
        QTest::newRow("up at the top stays") << 0 << QStringLiteral("up button") << unchanged << 0;
        QTest::newRow("down at the end stays")
            << 2 << QStringLiteral("down button") << unchanged << 2;
        // The drop moves row 0 to destination 3. In Qt's moveRow the destination is the row to
        // insert before, so in a list of three, 3 means after the last row and the song ends at
        // index 2.
        QTest::newRow("dragged to the end")
            << 0 << QStringLiteral("drag to end") << QStringList{BALLAD, CLOSER, OPENING} << 2;
    }

    void reorder_keeps_the_shown_song() {
        QFETCH(int, start);
        QFETCH(QString, how);
        QFETCH(QStringList, order);
        QFETCH(int, current);

        auto window = window_with_set({OPENING, BALLAD, CLOSER});
        window->show();
        // The key presses below need the list to have the focus, so the window has to be on screen
        // before the test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        SetListPanel& panel = *window->set_list_panel;
        // The row is chosen before the path and the preview are noted, so both belong to the song
        // that is about to move.
        panel.set_list->setCurrentRow(start);
        const std::optional<QString> shown = window->source_path;
        const QString preview = window->preview->toPlainText();
        // A mark that no song contains: loading a song again would overwrite it, so finding it
        // afterwards proves that the move left the pane alone.
        window->original->setPlainText(QStringLiteral("marker: the panes are not reloaded"));

        if (how == QStringLiteral("down button")) {
            click(panel.move_down_button);
        } else if (how == QStringLiteral("up button")) {
            click(panel.move_up_button);
        } else if (how.startsWith(QStringLiteral("ctrl"))) {
            // The shortcut belongs to the list, so the list takes the focus and gets the key event
            // directly.
            panel.set_list->setFocus();
            QTest::keyClick(panel.set_list,
                            how.endsWith(QStringLiteral("up")) ? Qt::Key_Up : Qt::Key_Down,
                            Qt::ControlModifier);
        } else {
            // What a drop does to the list's rows.
            QVERIFY(panel.set_list->model()->moveRow(QModelIndex(), start, QModelIndex(), 3));
        }

        QCOMPARE(names_of(panel.songs()), order);
        QCOMPARE(panel.current_index(), current);
        QCOMPARE(window->source_path, shown);
        QCOMPARE(window->preview->toPlainText(), preview);
        QCOMPARE(window->original->toPlainText(),
                 QStringLiteral("marker: the panes are not reloaded"));
    }

    void move_buttons_are_reached_with_the_keyboard() {
        auto window = window_with_set({OPENING, BALLAD});
        const SetListPanel& panel = *window->set_list_panel;
        // The casts give the widgets one common type, which the braced list needs for its element
        // type to be deduced.
        for (QWidget* widget :
             {static_cast<QWidget*>(panel.set_list), static_cast<QWidget*>(panel.move_up_button),
              static_cast<QWidget*>(panel.move_down_button),
              static_cast<QWidget*>(panel.number_check),
              static_cast<QWidget*>(panel.save_all_button)}) {
            // Tab focus is one bit among several in the policy, so it is tested with a mask. The
            // object name tells which widget failed.
            QVERIFY2(widget->focusPolicy() & Qt::TabFocus, qPrintable(widget->objectName()));
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        }
        // InternalMove makes a drag inside the list move rows; other drag modes could copy them or
        // take in rows from elsewhere.
        QCOMPARE(panel.set_list->dragDropMode(), QAbstractItemView::InternalMove);
    }

    void save_all_writes_every_song_in_one_folder() {
        auto window = window_with_set({BALLAD, OPENING, CLOSER});
        save_all_into_usb(*window);

        // Sorted by name because usb_files sorts; the set order shows only in the message checked
        // further down.
        QCOMPARE(usb_files(), (QStringList{QStringLiteral("Ballad_YAMAHA.txt"),
                                           QStringLiteral("Closer_YAMAHA.txt"),
                                           QStringLiteral("Opening_YAMAHA.txt")}));
        for (const QString& name : {OPENING, BALLAD, CLOSER}) {
            // The output name drops the last extension and adds the suffix, so Ballad.txt is saved
            // as Ballad_YAMAHA.txt.
            QCOMPARE(read_file(on_usb(QFileInfo(name).completeBaseName() + "_YAMAHA.txt")),
                     default_output_of(name));
        }
        sources_are_untouched();

        // The first request was for opening the songs, the second for the folder; saving the set
        // asks once, not once for each song.
        QCOMPARE(dialogs_.file_asks.size(), 2);
        QCOMPARE(dialogs_.file_asks[1].kind, FakeDialogs::FileKind::folder);
        QCOMPARE(dialogs_.file_asks[1].request.title, nl(TextKey::choose_folder));
        // Compared as QDir objects, so a different spelling of the same path, such as a trailing
        // slash, does not matter.
        QCOMPARE(QDir(dialogs_.file_asks[1].request.directory), QDir(songs_folder()));
        QVERIFY(dialogs_.questions.isEmpty());
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(!dialogs_.messages[0].is_error);
        // The report has the heading, the folder, the names in set order, an empty line and the
        // note that the sources are unchanged.
        QCOMPARE(dialogs_.messages[0].text,
                 QStringList(
                     {nl(TextKey::saved_all), QDir::toNativeSeparators(usb()),
                      QStringLiteral("Ballad_YAMAHA.txt"), QStringLiteral("Opening_YAMAHA.txt"),
                      QStringLiteral("Closer_YAMAHA.txt"), QString(), nl(TextKey::unchanged_all)})
                     .join(u'\n'));
        // The settings land under the temporary folder because init pointed LOCALAPPDATA there.
        QVERIFY(QFile::exists(QDir(home_->path()).filePath("LirovanPaginator/settings.json")));
    }

    // Every song, not only the one shown, gets the controls as they are at the save.
    void save_all_applies_the_current_controls() {
        auto window = window_with_set({OPENING, BALLAD});
        // Both controls are changed after the songs are opened, while only the first song is in
        // the panes, so results prepared at opening would be out of date.
        window->encoding_combo->setCurrentText(QStringLiteral("utf-8"));
        click(window->toggle_button);
        save_all_into_usb(*window);
        // UTF-8 keeps the two bytes C3 A9, where the default format would write E9.
        QCOMPARE(read_file(on_usb(QStringLiteral("Opening_YAMAHA.txt"))),
                 QByteArray("[Verse]\r\nCaf\xC3\xA9 au lait\r\n"));
        // Hiding the chords removes the chord line altogether, leaving no empty line in its place.
        QCOMPARE(read_file(on_usb(QStringLiteral("Ballad_YAMAHA.txt"))),
                 QByteArray("Walking on\r\n"));
    }

    void characters_lost_to_windows_1252_are_asked_once_data() {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<LossChoice>("choice");
        QTest::addColumn<bool>("asked");
        // The message line expected for the first song; with "?" it also carries the number of
        // characters replaced.
        QTest::addColumn<QString>("opening_line"); // empty: nothing saved

        QTest::newRow("Windows-1252, saved with \"?\"")
            << QStringLiteral("cp1252") << LossChoice::save_replaced << true
            << QStringLiteral("Opening_YAMAHA.txt (") + nl(TextKey::replaced_characters).arg(2) +
                   u')';
        QTest::newRow("Windows-1252, UTF-8 for this save")
            << QStringLiteral("cp1252") << LossChoice::save_utf8 << true
            << QStringLiteral("Opening_YAMAHA.txt");
        QTest::newRow("Windows-1252, cancelled")
            << QStringLiteral("cp1252") << LossChoice::cancel << true << QString();
        // The choice is set to cancel on purpose: if the window asked although nothing is lost,
        // nothing would be saved and the row would fail.
        QTest::newRow("UTF-8 loses nothing") << QStringLiteral("utf-8") << LossChoice::cancel
                                             << false << QStringLiteral("Opening_YAMAHA.txt");
    }

    void characters_lost_to_windows_1252_are_asked_once() {
        QFETCH(QString, encoding);
        QFETCH(LossChoice, choice);
        QFETCH(bool, asked);
        QFETCH(QString, opening_line);
        // The first song holds two omegas and the ballad one check mark, none of which exist in
        // Windows-1252; the closer loses nothing. They are written before the window opens so that
        // it reads these texts.
        write_file_atomic(song(OPENING), "\xCE\xA9 and \xCE\xA9\n");
        write_file_atomic(song(BALLAD), "\xE2\x9C\x93 done\n");
        auto window = window_with_set({OPENING, CLOSER, BALLAD});
        window->encoding_combo->setCurrentText(encoding);
        dialogs_.loss_choice = choice;
        save_all_into_usb(*window);

        // One question for the set, as Save asks it, naming each song that loses characters.
        QCOMPARE(dialogs_.loss_questions.size(), asked ? 1 : 0);
        if (asked) {
            const LossQuestion& question = dialogs_.loss_questions[0];
            // The songs are listed in set order with their counts, 2 and 1. The closer sits
            // between them in the set but is not named.
            QCOMPARE(question.text, nl(TextKey::set_loss_question)
                                        .arg(QStringLiteral("  Opening_YAMAHA.txt (2)\n"
                                                            "  Ballad_YAMAHA.txt (1)")));
            QCOMPARE(question.utf8_caption, nl(TextKey::loss_utf8));
            QCOMPARE(question.replace_caption, nl(TextKey::loss_replace));
        }
        // The format list changes only when the user changes it.
        QCOMPARE(window->encoding_var(), encoding);
        if (opening_line.isEmpty()) {
            QVERIFY(usb_files().isEmpty());
            // One request means only the Open dialog was shown: cancelling the question ends the
            // save before a folder is asked for.
            QCOMPARE(dialogs_.file_asks.size(), 1); // asked before the folder
            QVERIFY(dialogs_.messages.isEmpty());
            return;
        }
        QCOMPARE(dialogs_.messages.size(), 1);
        const QStringList lines = dialogs_.messages[0].text.split(u'\n');
        QCOMPARE(lines.value(2), opening_line);
        QCOMPARE(lines.value(3), QStringLiteral("Closer_YAMAHA.txt"));
        const QByteArray omega = read_file(on_usb(QStringLiteral("Opening_YAMAHA.txt")));
        // Replacing turns each omega into one question mark. Both other ways of saving keep the
        // bytes CE A9, whether UTF-8 was chosen in the list or for this save alone.
        QCOMPARE(omega, choice == LossChoice::save_replaced
                            ? QByteArray("? and ?\r\n")
                            : QByteArray("\xCE\xA9 and \xCE\xA9\r\n"));
    }

    void numbered_names_follow_the_set_order_data() {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("numbered, after a move")
            << true
            << QStringList{QStringLiteral("01 Opening_YAMAHA.txt"),
                           QStringLiteral("02 Closer_YAMAHA.txt"),
                           QStringLiteral("03 Ballad_YAMAHA.txt")};
        QTest::newRow("not numbered")
            << false
            << QStringList{QStringLiteral("Ballad_YAMAHA.txt"), QStringLiteral("Closer_YAMAHA.txt"),
                           QStringLiteral("Opening_YAMAHA.txt")};
    }

    void numbered_names_follow_the_set_order() {
        QFETCH(bool, numbered);
        QFETCH(QStringList, files);
        auto window = window_with_set({OPENING, BALLAD, CLOSER});
        // Starts on the closer at index 2. Two moves up put it first and one down puts it second,
        // so the set becomes opening, closer, ballad; this works only if the selection follows the
        // song on every click.
        window->set_list_panel->set_list->setCurrentRow(2);
        click(window->set_list_panel->move_up_button);
        click(window->set_list_panel->move_up_button);
        click(window->set_list_panel->move_down_button);
        if (numbered) {
            window->set_list_panel->number_check->click();
        }
        QCOMPARE(window->set_list_panel->numbered(), numbered);
        save_all_into_usb(*window);
        QCOMPARE(usb_files(), files);
        if (numbered) {
            // The file numbered 02 must hold the closer's text, so a number put on the wrong song
            // is caught and not just a wrong list of names.
            QCOMPARE(read_file(on_usb(files[1])), default_output_of(CLOSER));
        }
    }

    void names_are_safe_for_the_stick() {
        const QString odd = QStringLiteral("What? Live: \"Heroes\".txt");
#ifdef Q_OS_WIN
        // The song cannot be created under this name there, so the test stops before the write.
        QSKIP("Windows forbids ? : \" in file names: no song can be named so there");
#endif
        write_file_atomic(song(odd), source_of(CLOSER));
        auto window = window_with_set({odd, OPENING});
        window->set_list_panel->number_check->click();
        save_all_into_usb(*window);
        // The question mark and the colons become underscores and double quotes become single
        // ones, while spaces stay. The number goes in front of the cleaned name.
        QCOMPARE(usb_files(), (QStringList{QStringLiteral("01 What_ Live_ 'Heroes'_YAMAHA.txt"),
                                           QStringLiteral("02 Opening_YAMAHA.txt")}));
    }

    void a_chordpro_song_is_named_by_its_title() {
        // The title differs from the file name and has a colon, so the test shows that the title
        // is used and that it is cleaned like a file name.
        write_file_atomic(song(QStringLiteral("05 lib_swinglow.cho")),
                          "{title: Swing Low: Sweet Chariot}\n[G]Swing low\n");
        write_file_atomic(song(QStringLiteral("untitled.cho")), "[G]No title\n");
        auto window = window_with_set(
            {QStringLiteral("05 lib_swinglow.cho"), OPENING, QStringLiteral("untitled.cho")});
        window->set_list_panel->number_check->click();
        save_all_into_usb(*window);
        // The first song drops the 05 of its own file name and gets its place in the set instead.
        // A ChordPro song without a title falls back on its file name.
        QCOMPARE(usb_files(), (QStringList{QStringLiteral("01 Swing Low_ Sweet Chariot_YAMAHA.txt"),
                                           QStringLiteral("02 Opening_YAMAHA.txt"),
                                           QStringLiteral("03 untitled_YAMAHA.txt")}));
    }

    void a_failure_in_the_middle_leaves_the_others_written() {
        auto window = window_with_set({OPENING, BALLAD, CLOSER});
        // A folder where the second file should go: nothing can replace it.
        QVERIFY(QDir(usb()).mkdir(QStringLiteral("Ballad_YAMAHA.txt")));
        // The folder already bears the name of an output, so a yes is queued for the question
        // about replacing; the save must get past it to reach the failing write.
        dialogs_.question_answers.push_back(true);
        save_all_into_usb(*window);

        QCOMPARE(read_file(on_usb(QStringLiteral("Opening_YAMAHA.txt"))),
                 default_output_of(OPENING));
        // The closer comes after the song that fails, so finding it written shows that the save
        // went on.
        QCOMPARE(read_file(on_usb(QStringLiteral("Closer_YAMAHA.txt"))), default_output_of(CLOSER));
        QVERIFY(QFileInfo(on_usb(QStringLiteral("Ballad_YAMAHA.txt"))).isDir());
        sources_are_untouched();

        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        const QStringList lines = dialogs_.messages[0].text.split(u'\n');
        // The names that were saved stand together at the top, with the failed song left out of
        // its place between them.
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{nl(TextKey::saved_all), QDir::toNativeSeparators(usb()),
                              QStringLiteral("Opening_YAMAHA.txt"),
                              QStringLiteral("Closer_YAMAHA.txt")}));
        QCOMPARE(lines.mid(4, 2), (QStringList{QString(), nl(TextKey::not_saved)}));
        // The file name with its colon and space is 19 characters long, so more than 20 means that
        // a cause in words follows.
        QVERIFY2(lines.value(6).startsWith(QStringLiteral("Ballad_YAMAHA.txt: ")) &&
                     lines.value(6).size() > 20,
                 qPrintable(lines.value(6)));
        QCOMPARE(lines.mid(7), (QStringList{QString(), nl(TextKey::unchanged_all)}));
    }

    void taken_names_are_asked_once_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("keep") << false;
    }

    void taken_names_are_asked_once() {
        QFETCH(bool, replace);
        // Two of the three output names are taken and the ballad's is free, so the question must
        // name just those two.
        write_file_atomic(on_usb(QStringLiteral("Opening_YAMAHA.txt")), "old opening");
        write_file_atomic(on_usb(QStringLiteral("Closer_YAMAHA.txt")), "old closer");
        auto window = window_with_set({OPENING, BALLAD, CLOSER});
        dialogs_.question_answers.push_back(replace);
        save_all_into_usb(*window);

        QCOMPARE(dialogs_.questions.size(), 1);
        QCOMPARE(dialogs_.questions[0].title, nl(TextKey::title));
        // One question lists the taken names in set order, between the heading and the request to
        // replace them.
        QCOMPARE(dialogs_.questions[0].text,
                 nl(TextKey::already_there) +
                     QStringLiteral("\nOpening_YAMAHA.txt\nCloser_YAMAHA.txt\n\n") +
                     nl(TextKey::replace_them));
        if (replace) {
            QCOMPARE(read_file(on_usb(QStringLiteral("Opening_YAMAHA.txt"))),
                     default_output_of(OPENING));
            QCOMPARE(read_file(on_usb(QStringLiteral("Closer_YAMAHA.txt"))),
                     default_output_of(CLOSER));
            // Two files replaced and one new one make three, with no extra copies under other
            // names.
            QCOMPARE(usb_files().size(), 3);
            QCOMPARE(dialogs_.messages.size(), 1);
        } else {
            // Nothing at all, not even the free name: the user will choose another folder.
            QCOMPARE(read_file(on_usb(QStringLiteral("Opening_YAMAHA.txt"))), "old opening");
            QCOMPARE(read_file(on_usb(QStringLiteral("Closer_YAMAHA.txt"))), "old closer");
            QCOMPARE(usb_files().size(), 2);
            QVERIFY(dialogs_.messages.isEmpty());
        }
    }

    void two_songs_of_one_name_data() {
        QTest::addColumn<bool>("numbered");
        QTest::newRow("not numbered: the second is refused") << false;
        QTest::newRow("numbered: both written") << true;
    }

    // A song played twice, or two files of one title from different folders.
    void two_songs_of_one_name() {
        QFETCH(bool, numbered);
        QVERIFY(QDir(songs_folder()).mkdir(QStringLiteral("old")));
        // The names differ only in case. The second song sits in a folder of its own because
        // Windows would take both for the same file, and the two outputs would clash there in the
        // same way.
        write_file_atomic(song(QStringLiteral("old/OPENING.txt")), source_of(CLOSER));
        auto window = window_with_set({OPENING, QStringLiteral("old/OPENING.txt")});
        if (numbered) {
            window->set_list_panel->number_check->click();
        }
        save_all_into_usb(*window);
        // Nothing was in the folder before the save, so this clash inside the set is not a matter
        // of replacing files and must not be asked about.
        QVERIFY(dialogs_.questions.isEmpty());
        QCOMPARE(dialogs_.messages.size(), 1);
        if (numbered) {
            // The numbers alone make the two names differ, so both songs can be written.
            QCOMPARE(usb_files(), (QStringList{QStringLiteral("01 Opening_YAMAHA.txt"),
                                               QStringLiteral("02 OPENING_YAMAHA.txt")}));
            QVERIFY(!dialogs_.messages[0].is_error);
        } else {
            // The first song in the set keeps the name; the second is reported as an error and
            // does not overwrite it.
            QCOMPARE(usb_files(), QStringList{QStringLiteral("Opening_YAMAHA.txt")});
            QVERIFY(dialogs_.messages[0].is_error);
            QVERIFY2(dialogs_.messages[0].text.contains(QStringLiteral("OPENING_YAMAHA.txt: ") +
                                                        nl(TextKey::same_name)),
                     qPrintable(dialogs_.messages[0].text));
        }
    }

    void a_source_in_the_folder_is_never_written() {
        // The songs' own folder, with a song that is named like an output.
        write_file_atomic(song(QStringLiteral("Closer_YAMAHA.txt")), "a song of its own\n");
        // The first song would be saved as Closer_YAMAHA.txt, which is the source of the second
        // song in the same set.
        auto window = window_with_set({CLOSER, QStringLiteral("Closer_YAMAHA.txt")});
        dialogs_.answers.push_back(songs_folder());
        // Clicked directly because the target is the songs' own folder, while the helper saves
        // into the stick's folder.
        click(window->set_list_panel->save_all_button);
        QCOMPARE(read_file(song(QStringLiteral("Closer_YAMAHA.txt"))), "a song of its own\n");
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QVERIFY2(dialogs_.messages[0].text.contains(QStringLiteral("Closer_YAMAHA.txt: ") +
                                                    nl(TextKey::is_source)),
                 qPrintable(dialogs_.messages[0].text));
        // Only the clashing output is refused; the second song is still saved, with the suffix
        // added to a name that already ends in it.
        QVERIFY(QFile::exists(song(QStringLiteral("Closer_YAMAHA_YAMAHA.txt"))));
    }

    void cancelled_folder_writes_nothing() {
        auto window = window_with_set({OPENING, BALLAD});
        // No answer is queued for the folder, so the fake dialog acts as if the user had cancelled
        // it.
        click(window->set_list_panel->save_all_button);
        // The folder was asked for, so the save stopped at that dialog and not before it.
        QCOMPARE(dialogs_.file_asks.size(), 2);
        QVERIFY(usb_files().isEmpty());
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void the_panel_follows_the_language() {
        auto window = window_with_set({OPENING, BALLAD});
        const int index = window->language_combo->findText(QStringLiteral("de"));
        window->language_combo->setCurrentIndex(index);
        // Qt emits activated only when the user picks an entry, not when code sets the index, so
        // the signal is sent by hand.
        emit window->language_combo->activated(index);
        const SetListPanel& panel = *window->set_list_panel;
        QCOMPARE(panel.set_label->text(), text(Language::de, TextKey::set_list));
        QCOMPARE(panel.save_all_button->text(), text(Language::de, TextKey::save_all));
        // The names for screen readers have to change with the visible captions. The list has no
        // caption of its own, so its accessible name is the heading's text.
        QCOMPARE(panel.save_all_button->accessibleName(), text(Language::de, TextKey::save_all));
        QCOMPARE(panel.number_check->text(), text(Language::de, TextKey::number_files));
        QCOMPARE(panel.move_up_button->text(), text(Language::de, TextKey::move_up));
        QCOMPARE(panel.move_down_button->text(), text(Language::de, TextKey::move_down));
        QCOMPARE(panel.set_list->accessibleName(), text(Language::de, TextKey::set_list));
    }
};

QTEST_MAIN(TestSetListCommands)
#include "test_set_list_commands.moc"
