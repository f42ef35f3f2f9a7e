// A set prepared for a gig, as a player goes through it: each song's own chords, adding and
// removing songs, the set list file, drops, a second numbered save and the dialogs' folders.

#include "app.h"
#include "fake_dialogs.h"
#include "set_list_panel.h"
#include "settings.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// A capo song whose chords tell a transposition at once, a plain one, and a ChordPro song
// with a title of its own.
const QString CAPO = QStringLiteral("Capo song.txt");
// Holds the same chord line as the capo song but no capo, so a preview with G A Bm can only come
// from the capo being reckoned in, and one with F G Am is a song left as written.
const QString PLAIN = QStringLiteral("Plain.txt");
const QString PRO = QStringLiteral("tag.cho");

// Text of a test song by its name. A name that is neither CAPO nor PLAIN falls through to the
// ChordPro text, so a new song needs a branch of its own. The sources end their lines with a bare
// \n, while the saved pages are expected with \r\n.
QByteArray source_of(const QString& name) {
    if (name == CAPO) {
        return "Capo 2\nF    G    Am\nWalking on\n";
    }
    if (name == PLAIN) {
        return "F    G    Am\nStanding still\n";
    }
    return "{title: Tag Along}\n{comment: Slower}\n[C]Follow me [G]home\n";
}

// Reads the rows as the player sees them, top to bottom, so one comparison checks order, titles,
// numbers and the marks for moved songs together.
QStringList labels_of(const QListWidget& list) {
    QStringList labels;
    for (int row = 0; row < list.count(); ++row) {
        labels.append(list.item(row)->text());
    }
    return labels;
}

} // namespace

// Each test drives a real LirovanApp through its buttons and lists, with FakeDialogs standing in
// for the file dialogs and questions. Answers are queued before the click that opens the dialog,
// and what the window asked for is checked afterwards in file_asks, questions and messages. Songs,
// saved files and settings live under one temporary folder that init() makes anew.
class TestSetListFlow : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() can replace it for the next test; QTemporaryDir removes its
    // folder from the disk when the old one is destroyed.
    std::unique_ptr<QTemporaryDir> home_;
    // The windows are built on this very object: answers pushed after a window exists still reach
    // it. Replacing it with a fresh FakeDialogs also restarts the indexes of file_asks, questions
    // and messages at 0.
    FakeDialogs dialogs_;

    QString songs_folder() const { return QDir(home_->path()).filePath(QStringLiteral("songs")); }
    QString usb() const { return QDir(home_->path()).filePath(QStringLiteral("usb")); }
    QString song(const QString& name) const { return QDir(songs_folder()).filePath(name); }
    QString on_usb(const QString& name) const { return QDir(usb()).filePath(name); }
    // Matches the LOCALAPPDATA that init() points at home_, so a test can see whether settings
    // were written without touching the user's own.
    QString settings_file() const {
        return QDir(home_->path()).filePath(QStringLiteral("LirovanPaginator/settings.json"));
    }

    // Sorted by name, not in set order, and with hidden files included, so a leftover that a plain
    // listing would pass over still makes a comparison fail.
    QStringList usb_files() const {
        return QDir(usb()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Opens the named songs through the open button, as a player choosing several files would. The
    // names must be among those written to the songs folder. This click takes up file_asks[0], so
    // the first dialog a test opens itself is file_asks[1].
    std::unique_ptr<LirovanApp> window_with_set(const QStringList& names) {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        QStringList paths;
        for (const QString& name : names) {
            paths.append(song(name));
        }
        // Queued before the click, because the dialog is asked for and answered while the click is
        // being handled.
        dialogs_.file_lists.push_back(paths);
        click(window->open_button);
        return window;
    }

    // Chooses the usb folder as the target and presses Save all. Questions the window may ask on
    // the way, such as the one about old numbered files, need their answers queued before this
    // call.
    void save_all_into_usb(LirovanApp& window) {
        dialogs_.answers.push_back(usb());
        click(window.set_list_panel->save_all_button);
    }

    // Plays a drag of local files from another program: the paths travel as file URLs, in the
    // order given, which becomes the order of the songs.
    static void drop(LirovanApp& window, const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        // Both events keep a pointer to this data and do not own it, so it has to live until the
        // drop has been handled.
        QMimeData data;
        data.setUrls(urls);
        // The enter event has to come first: Qt passes a drop on to the widget that accepted the
        // drag when it entered, so a drop sent alone would not arrive.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }

    // Whether the window lets itself be closed, as the title bar's button asks it.
    static bool closes(LirovanApp& window) {
        // A close event starts out accepted, so a false result means the window itself refused. As
        // the event is sent directly and not through close(), the window is not hidden and can
        // still be used afterwards.
        QCloseEvent event;
        QApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // files, settings or queued answers left by another.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        // Has to be set before a test builds its window, so that the settings are looked for in
        // the temporary folder. The variable belongs to the whole process, hence it is set again
        // for each new home_.
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
        QVERIFY(QDir().mkpath(songs_folder()));
        QVERIFY(QDir().mkpath(usb()));
        for (const QString& name : {CAPO, PLAIN, PRO}) {
            // The usb folder is left empty, so what usb_files() lists later was put there by the
            // test or by the window.
            write_file_atomic(song(name), source_of(name));
        }
    }

    // Follows two songs through switching, the list's labels and the saved files. The chords
    // controls are shared by the whole window, so each change of row must put away the key of the
    // song being left and bring back that of the song chosen.
    void each_song_keeps_its_own_chords() {
        auto window = window_with_set({PLAIN, CAPO});
        SetListPanel& panel = *window->set_list_panel;
        panel.set_list->setCurrentRow(1);
        QCOMPARE(window->chords.capo, 2);
        // Sounding raises the written chords by the capo: with capo 2, F G Am becomes G A Bm.
        click(window->chords.sounding_button);
        QVERIFY(window->chords.sounding);
        QVERIFY(preview_of(*window).contains(QStringLiteral("G    A    Bm")));

        // The other song shows its own key, and the capo song its own again when chosen.
        panel.set_list->setCurrentRow(0);
        QVERIFY(!window->chords.sounding);
        QCOMPARE(window->chords.transpose_spin->value(), 0);
        QVERIFY(preview_of(*window).contains(QStringLiteral("F    G    Am")));
        // Plain now differs from the capo song in both transposition and chord names, so the
        // checks after each switch would catch a value carried over from the other song.
        window->chords.transpose_spin->setValue(-1);
        choose(window->chords.chord_names_combo,
               window->chords.chord_names_combo->findData(QStringLiteral("letters-extended")));
        panel.set_list->setCurrentRow(1);
        QVERIFY(window->chords.sounding);
        QCOMPARE(window->chords.transpose_spin->value(), 0);
        QCOMPARE(window->chords.chord_names_combo->currentData().toString(),
                 QStringLiteral("letters"));
        panel.set_list->setCurrentRow(0);
        QCOMPARE(window->chords.transpose_spin->value(), -1);
        QCOMPARE(window->chords.chord_names_combo->currentData().toString(),
                 QStringLiteral("letters-extended"));

        // The list says which songs move, and numbered, where each stands.
        panel.number_check->click();
        // The minus is the typographic sign U+2212, not a hyphen, and two spaces part the number,
        // the name and the mark. The capo song's mark names its 2 semitones.
        QCOMPARE(labels_of(*panel.set_list), (QStringList{QStringLiteral("01  Plain.txt  \u22121"),
                                                          QStringLiteral("02  Capo song.txt  ") +
                                                              nl(TextKey::key_sounding).arg(2)}));

        save_all_into_usb(*window);
        // One semitone down turns F G Am into E F# G#m. F# is a character longer than G, so one
        // space fewer follows it and the next chord keeps its column.
        QCOMPARE(read_file(on_usb(QStringLiteral("01 Plain_YAMAHA.txt"))),
                 QByteArray("E    F#   G#m\r\nStanding still\r\n"));
        QCOMPARE(read_file(on_usb(QStringLiteral("02 Capo song_YAMAHA.txt"))),
                 // Sounding, the capo line no longer holds for the pages.
                 QByteArray("G    A    Bm\r\nWalking on\r\n"));
    }

    // Qt Test calls the function ending in _data first, then runs the test of the same name once
    // for each row, which reads its values with QFETCH.
    void save_all_writes_what_the_preview_shows_data() {
        QTest::addColumn<bool>("comments");
        QTest::newRow("comments shown as cues") << true;
        QTest::newRow("comments left out") << false;
    }

    // Every choice of the window reaches the files Save all writes, the comments box among
    // them: each song's file holds exactly the lines its preview shows.
    void save_all_writes_what_the_preview_shows() {
        QFETCH(bool, comments);
        auto window = window_with_set({PRO, PLAIN});
        window->comments_check->setChecked(comments);
        // isVisibleTo asks whether the box would show if the window did, so the check holds
        // without the window being on the screen.
        QVERIFY(window->comments_check->isVisibleTo(window.get()));
        QVERIFY(window->result.has_value());
        // The ChordPro song is first in the set and so the one shown; its result is taken before
        // saving, to be held against its file.
        const QString shown = window->result->lines.join(u'\n');
        QCOMPARE(shown.contains(QStringLiteral("* Slower")), comments);
        save_all_into_usb(*window);
        // The file takes its name from the song's title, Tag Along, and not from tag.cho.
        const QByteArray saved = read_file(on_usb(QStringLiteral("Tag Along_YAMAHA.txt")));
        QCOMPARE(saved.contains("* Slower"), comments);
    }

    void a_chordpro_song_is_listed_by_its_title() {
        auto window = window_with_set({PRO, PLAIN});
        QCOMPARE(labels_of(*window->set_list_panel->set_list),
                 (QStringList{QStringLiteral("Tag Along"), QStringLiteral("Plain.txt")}));
        // The label gives the title alone, so the tool tip is where the player can find which file
        // the entry came from.
        QCOMPARE(window->set_list_panel->set_list->item(0)->toolTip(), song(PRO));
    }

    // A songbook of three songs, opened as a file, is a set of its own: each song an entry,
    // saved under its own name, and a set list names each of them.
    void a_file_of_several_songs_is_a_set() {
        const QString book = song(QStringLiteral("Book.cho"));
        // Both spellings of the song break are used, {new_song} and {ns}. The middle song has no
        // title on purpose, so its name has to be made from the file's name and its place in the
        // file.
        write_file_atomic(book, "{title: One}\n[C]First\n{new_song}\n[G]Second\n{ns}\n"
                                "{title: Three}\n[D]Third\n");
        auto window = std::make_unique<LirovanApp>(dialogs_);
        // One path goes through answers here, whereas window_with_set() queues a list in
        // file_lists; the same button opens both.
        dialogs_.answers.push_back(book);
        click(window->open_button);
        SetListPanel& panel = *window->set_list_panel;
        QCOMPARE(labels_of(*panel.set_list),
                 (QStringList{QStringLiteral("One"), QStringLiteral("Book.cho (2)"),
                              QStringLiteral("Three")}));
        QVERIFY(preview_of(*window).contains(QStringLiteral("First")));
        QVERIFY(!preview_of(*window).contains(QStringLiteral("Second")));

        panel.set_list->setCurrentRow(1);
        QCOMPARE(window->result->lines,
                 (QStringList{QStringLiteral("G"), QStringLiteral("Second")}));
        // Two semitones up makes the second song's G an A. The change must stay with this entry,
        // though all three share one path: the saved set list further down gives transpose 2 to
        // song 2 alone.
        window->chords.transpose_spin->setValue(2);
        // An empty answer is a dialog the user cancelled. The name it proposed is what matters
        // here: Book.cho (2) in the list becomes Book_2 in a file name.
        dialogs_.answers.push_back(std::nullopt);
        click(window->save_button);
        QCOMPARE(dialogs_.file_asks.last().request.file_name, QStringLiteral("Book_2_YAMAHA.txt"));

        save_all_into_usb(*window);
        QCOMPARE(usb_files(),
                 (QStringList{QStringLiteral("Book_2_YAMAHA.txt"), QStringLiteral("One_YAMAHA.txt"),
                              QStringLiteral("Three_YAMAHA.txt")}));
        QCOMPARE(read_file(on_usb(QStringLiteral("Book_2_YAMAHA.txt"))),
                 QByteArray("A\r\nSecond\r\n"));

        // Moving the third song up gives the order 1, 3, 2, so the saved list shows that an entry
        // keeps its number within the file wherever it stands in the set.
        panel.set_list->setCurrentRow(2);
        click(panel.move_up_button);
        // Saved in the folder above songs, so the entries are expected as songs/Book.cho, relative
        // to the set list's own place.
        const QString set_file = QDir(home_->path()).filePath(QStringLiteral("book set.txt"));
        dialogs_.answers.push_back(set_file);
        click(panel.save_set_button);
        QCOMPARE(read_file(set_file), QByteArray("songs/Book.cho | song 1\n"
                                                 "songs/Book.cho | song 3\n"
                                                 "songs/Book.cho | transpose 2 | song 2\n"));

        // A second window with its own dialogs has nothing but the file to go by, so order, song
        // numbers and transposition must all have been written there.
        FakeDialogs other_dialogs;
        LirovanApp other(other_dialogs);
        other_dialogs.answers.push_back(set_file);
        click(other.open_set_button);
        QCOMPARE(labels_of(*other.set_list_panel->set_list),
                 (QStringList{QStringLiteral("One"), QStringLiteral("Three"),
                              QStringLiteral("Book.cho (2)  +2")}));
        other.set_list_panel->set_list->setCurrentRow(2);
        QCOMPARE(other.result->lines, (QStringList{QStringLiteral("A"), QStringLiteral("Second")}));
        QVERIFY(other_dialogs.messages.isEmpty());
    }

    // A set list may name a song its file no longer holds: the others open, and it is named.
    void a_song_a_file_no_longer_holds_is_named() {
        const QString book = song(QStringLiteral("Book.cho"));
        // The book holds two songs, so song 5 in the set list below points past its end, while
        // song 2 is still there.
        write_file_atomic(book, "{title: One}\n[C]First\n{ns}\n{title: Two}\n[G]Second\n");
        const QString set_file = QDir(home_->path()).filePath(QStringLiteral("gig.txt"));
        write_file_atomic(set_file, "songs/Book.cho | song 5\nsongs/Book.cho | song 2\n"
                                    "songs/Plain.txt\n");
        auto window = std::make_unique<LirovanApp>(dialogs_);
        dialogs_.answers.push_back(set_file);
        click(window->open_set_button);
        QCOMPARE(labels_of(*window->set_list_panel->set_list),
                 (QStringList{QStringLiteral("Two"), PLAIN}));
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        // The message ends with the file's path and then both numbers: the song asked for, 5, and
        // how many the file has, 2. The rows left are Two and Plain.txt, in the order of the set
        // list.
        QVERIFY2(dialogs_.messages[0].text.endsWith(QDir::toNativeSeparators(book) +
                                                    QStringLiteral(": ") +
                                                    nl(TextKey::set_song_missing).arg(5).arg(2)),
                 qPrintable(dialogs_.messages[0].text));
    }

    // Walks a set from two songs to three and down to one, checking after each step that the song
    // on show and the list agree.
    void songs_are_added_and_removed() {
        auto window = window_with_set({PLAIN, CAPO});
        SetListPanel& panel = *window->set_list_panel;
        QVERIFY(!panel.changed());
        dialogs_.file_lists.push_back({song(PRO)});
        click(panel.add_button);
        QCOMPARE(names_of(panel.songs()), (QStringList{PLAIN, CAPO, PRO}));
        // The added song goes to the end and becomes the current one, so the window shows it at
        // once.
        QCOMPARE(panel.current_index(), 2);
        QCOMPARE(window->source_path, std::optional<QString>(song(PRO)));
        QVERIFY(panel.changed());

        panel.set_list->setCurrentRow(1);
        // Removing the middle of three leaves the current place to the song that followed, PRO,
        // and no message is shown.
        click(panel.remove_button);
        QCOMPARE(names_of(panel.songs()), (QStringList{PLAIN, PRO}));
        QCOMPARE(window->source_path, std::optional<QString>(song(PRO)));
        QVERIFY(dialogs_.messages.isEmpty());

        // One song left is no set: it stays on its own.
        click(panel.remove_button);
        // PRO was current, so removing it leaves PLAIN. The panel goes and its list is emptied,
        // yet the window keeps the last song open.
        QVERIFY(panel.isHidden());
        QVERIFY(panel.songs().isEmpty());
        QCOMPARE(window->source_path, std::optional<QString>(song(PLAIN)));
    }

    void opening_or_dropping_songs_while_a_set_is_open_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("songs");
        QTest::addColumn<bool>("start_over"); // the answer to "start a new set list?"
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<int>("questions");

        // The set starts as Plain and Capo. A single song joins without a question; with two, the
        // user is asked once whether they start a new set. Joining allows the same song twice:
        // Plain ends up both first and last.
        QTest::newRow("one dropped song joins")
            << "drop" << 1 << false << QStringList{PLAIN, CAPO, PRO} << 0;
        QTest::newRow("two dropped songs join")
            << "drop" << 2 << false << QStringList{PLAIN, CAPO, PRO, PLAIN} << 1;
        QTest::newRow("two dropped songs start a new set")
            << "drop" << 2 << true << QStringList{PRO, PLAIN} << 1;
        QTest::newRow("two opened songs join")
            << "open" << 2 << false << QStringList{PLAIN, CAPO, PRO, PLAIN} << 1;
        QTest::newRow("two opened songs start a new set")
            << "open" << 2 << true << QStringList{PRO, PLAIN} << 1;
    }

    void opening_or_dropping_songs_while_a_set_is_open() {
        QFETCH(QString, how);
        QFETCH(int, songs);
        QFETCH(bool, start_over);
        QFETCH(QStringList, set);
        QFETCH(int, questions);
        auto window = window_with_set({PLAIN, CAPO});
        // PRO comes first whether one song or two are taken, so the song shown at the end is PRO
        // in each row, joined or started anew.
        const QStringList paths = QStringList{song(PRO), song(PLAIN)}.mid(0, songs);
        // Queued for the row that expects no question as well; the count of questions below shows
        // that it was not called for.
        dialogs_.question_answers.push_back(start_over);
        if (how == "drop") {
            drop(*window, paths);
        } else {
            dialogs_.file_lists.push_back(paths);
            click(window->open_button);
        }
        QCOMPARE(names_of(window->set_list_panel->songs()), set);
        QCOMPARE(dialogs_.questions.size(), questions);
        if (questions > 0) {
            QCOMPARE(dialogs_.questions[0].text, nl(TextKey::start_new_set));
        }
        QCOMPARE(window->source_path, std::optional<QString>(song(PRO)));
        QVERIFY(dialogs_.messages.isEmpty());
    }

    // With no set open there is nothing to join or discard, so no question may be asked, and the
    // first file dropped is the one shown.
    void several_dropped_files_become_a_set() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        drop(*window, {song(CAPO), song(PRO), song(PLAIN)});
        QCOMPARE(names_of(window->set_list_panel->songs()), (QStringList{CAPO, PRO, PLAIN}));
        QCOMPARE(window->source_path, std::optional<QString>(song(CAPO)));
        QVERIFY(dialogs_.messages.isEmpty());
        QVERIFY(dialogs_.questions.isEmpty());
    }

    void an_arranged_set_is_not_discarded_unasked_data() {
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<bool>("asked");
        QTest::newRow("as opened") << "none" << false;
        QTest::newRow("moved") << "move" << true;
        QTest::newRow("transposed") << "transpose" << true;
        QTest::newRow("saved after the change") << "saved" << false;
    }

    // A set counts as arranged once a song is moved or a chord setting changed, and saving the set
    // list settles it. Both ways of losing the set are tried: starting a new one and closing the
    // window.
    void an_arranged_set_is_not_discarded_unasked() {
        QFETCH(QString, arrangement);
        QFETCH(bool, asked);
        auto window = window_with_set({PLAIN, CAPO});
        SetListPanel& panel = *window->set_list_panel;
        if (arrangement == "move") {
            click(panel.move_down_button);
        } else if (arrangement != "none") {
            // The row "saved" passes here too: it needs a change first, or its save would have
            // nothing to settle.
            window->chords.transpose_spin->setValue(3);
        }
        if (arrangement == "saved") {
            dialogs_.answers.push_back(QDir(home_->path()).filePath(QStringLiteral("gig.txt")));
            click(panel.save_set_button);
            dialogs_.messages.clear();
        }

        // Two more songs as a new set: the user says so, then keeps the arranged one.
        dialogs_.question_answers = {true, false};
        // The drop asks first whether to start a new set, answered yes, and then, if the old one
        // has unsaved changes, whether to discard it, answered no.
        drop(*window, {song(PRO), song(PLAIN)});
        QCOMPARE(dialogs_.questions.size(), asked ? 2 : 1);
        if (asked) {
            QCOMPARE(dialogs_.questions[1].text, nl(TextKey::discard_set));
            QCOMPARE(panel.songs().size(), 2);
            // A moved set begins with Capo and a transposed one with Plain, so the check holds for
            // both and tells the kept set from the dropped one.
            QVERIFY(panel.songs().constFirst().path != song(PRO));
            QVERIFY(!closes(*window));
        } else {
            // The new set is as opened, so neither the drop nor the closing needs to ask about
            // discarding.
            QCOMPARE(names_of(panel.songs()), (QStringList{PRO, PLAIN}));
            QVERIFY(closes(*window));
        }
    }

    void a_set_list_file_keeps_each_songs_chords() {
        auto window = window_with_set({CAPO, PLAIN, PRO});
        SetListPanel& panel = *window->set_list_panel;
        // The first song of the set, Capo, is current after opening, so this applies to it. Each
        // of the three songs then gets a different kind of setting.
        click(window->chords.sounding_button);
        panel.set_list->setCurrentRow(1);
        window->chords.transpose_spin->setValue(-2);
        panel.set_list->setCurrentRow(2);
        choose(window->chords.chord_names_combo,
               window->chords.chord_names_combo->findData(QStringLiteral("german")));
        const QString set_file = QDir(home_->path()).filePath(QStringLiteral("Saturday.txt"));
        dialogs_.answers.push_back(set_file);
        click(panel.save_set_button);

        QCOMPARE(dialogs_.file_asks.last().kind, FakeDialogs::FileKind::save);
        QCOMPARE(dialogs_.file_asks.last().request.title, nl(TextKey::save_set_title));
        // A line names just what differs from the default, so sounding appears without a
        // transposition and Plain's line without chord names.
        QCOMPARE(read_file(set_file), QByteArray("songs/Capo song.txt | sounding\n"
                                                 "songs/Plain.txt | transpose -2\n"
                                                 "songs/tag.cho | chord-names german\n"));
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].text,
                 nl(TextKey::set_saved) + u'\n' + QDir::toNativeSeparators(set_file));
        QVERIFY(!panel.changed());

        // Read back in a window of its own, every song with its chords again.
        FakeDialogs other_dialogs;
        LirovanApp other(other_dialogs);
        other_dialogs.answers.push_back(set_file);
        click(other.open_set_button);
        QCOMPARE(other_dialogs.file_asks[0].request.title, nl(TextKey::open_set_title));
        const QList<SetSong> songs = other.set_list_panel->songs();
        QCOMPARE(names_of(songs), (QStringList{CAPO, PLAIN, PRO}));
        // The fields are transposition, sounding and chord names, in that order. The extra
        // parentheses keep the macro from taking the commas inside the braces as its own.
        QVERIFY((songs[0].key == SongKey{0, true, ChordNames::letters}));
        QVERIFY((songs[1].key == SongKey{-2, false, ChordNames::letters}));
        QVERIFY((songs[2].key == SongKey{0, false, ChordNames::german}));
        // Opening the set shows its first song, so the window's controls must already hold that
        // song's key, and filling them must not mark the set as changed.
        QVERIFY(other.chords.sounding);
        QVERIFY(preview_of(other).contains(QStringLiteral("G    A    Bm")));
        QVERIFY(!other.set_list_panel->changed());
        QVERIFY(other_dialogs.messages.isEmpty());
    }

    void a_set_list_that_names_no_song_is_refused() {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        const QString set_file = QDir(home_->path()).filePath(QStringLiteral("empty.txt"));
        // A comment line and an empty one: the file can be read, but no song is left in it.
        write_file_atomic(set_file, "# nothing yet\n\n");
        dialogs_.answers.push_back(set_file);
        click(window->open_set_button);
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].text, nl(TextKey::set_open_error) + u'\n' +
                                                QDir::toNativeSeparators(set_file) +
                                                QStringLiteral(": ") + nl(TextKey::set_no_songs));
        // The refusal leaves the window as it was, with no song open.
        QVERIFY(!window->source_path);
    }

    // The song's own path is given as the place to save the set list. The file must still hold its
    // source byte for byte, and the user is told with the save error.
    void a_set_list_is_never_written_over_one_of_its_songs() {
        auto window = window_with_set({PLAIN, CAPO});
        dialogs_.answers.push_back(song(PLAIN));
        click(window->set_list_panel->save_set_button);
        QCOMPARE(read_file(song(PLAIN)), source_of(PLAIN));
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QVERIFY(dialogs_.messages[0].text.startsWith(nl(TextKey::save_error)));
    }

    void a_name_a_set_list_cannot_hold_is_refused() {
#ifdef Q_OS_WIN
        QSKIP("Windows forbids \"|\" in a file name, so no song can be named so there");
#endif
        // A set list parts a path from its settings with " | ", so this name would be read back as
        // a song called Rock that is set to sounding.
        const QString barred = QStringLiteral("Rock | sounding");
        write_file_atomic(song(barred), source_of(PLAIN));
        auto window = window_with_set({PLAIN, barred});
        // Changes the set, so that the last check means something: a refused save must leave the
        // set marked as changed.
        click(window->set_list_panel->move_down_button);
        const QString set_file = QDir(home_->path()).filePath(QStringLiteral("gig.txt"));
        dialogs_.answers.push_back(set_file);
        click(window->set_list_panel->save_set_button);
        // The name is refused before a file is made, so there is no half-written set list to open
        // later.
        QVERIFY(!QFile::exists(set_file));
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages[0].is_error);
        QCOMPARE(dialogs_.messages[0].text,
                 nl(TextKey::set_name_unwritable) + u'\n' + QDir::toNativeSeparators(song(barred)));
        // Still not saved: closing asks.
        QVERIFY(window->set_list_panel->changed());
    }

    void a_reordered_set_saved_again_clears_its_earlier_numbers_data() {
        QTest::addColumn<bool>("remove");
        QTest::newRow("removed") << true;
        QTest::newRow("kept: nothing saved") << false;
    }

    // Saves a numbered set, swaps its two songs and saves again. The first files then carry
    // numbers that no longer hold, and they would stand beside the new ones on the stick.
    void a_reordered_set_saved_again_clears_its_earlier_numbers() {
        QFETCH(bool, remove);
        auto window = window_with_set({PLAIN, CAPO});
        SetListPanel& panel = *window->set_list_panel;
        panel.number_check->click();
        save_all_into_usb(*window);
        // Files that are not this set's own outputs stay whatever is asked.
        write_file_atomic(on_usb(QStringLiteral("03 Other song_YAMAHA.txt")), "other\r\n");
        write_file_atomic(on_usb(QStringLiteral("Plain_YAMAHA.txt")), "unnumbered\r\n");
        write_file_atomic(on_usb(QStringLiteral("04 Plain.txt")), "hand made\r\n");
        // Two files from the save and three put there by hand: a song that is not in the set, a
        // name without a number and a name without the _YAMAHA ending.
        QCOMPARE(usb_files().size(), 5);

        click(panel.move_down_button); // Plain goes second
        dialogs_.messages.clear();
        dialogs_.question_answers.push_back(remove);
        save_all_into_usb(*window);

        // Both earlier files are named in one question. After the swap Capo is 01 and Plain is 02,
        // so neither old name is written again.
        QCOMPARE(dialogs_.questions.size(), 1);
        QCOMPARE(dialogs_.questions[0].text,
                 nl(TextKey::stale_numbered) +
                     QStringLiteral("\n01 Plain_YAMAHA.txt\n02 Capo song_YAMAHA.txt\n\n") +
                     nl(TextKey::remove_stale));
        const QStringList others{QStringLiteral("03 Other song_YAMAHA.txt"),
                                 QStringLiteral("04 Plain.txt"),
                                 QStringLiteral("Plain_YAMAHA.txt")};
        if (remove) {
            // The new pair takes the place of the old one, and the three other files are left. The
            // list stays in name order, as usb_files() returns it, since 01 and 02 sort before the
            // rest.
            QCOMPARE(usb_files(), (QStringList{QStringLiteral("01 Capo song_YAMAHA.txt"),
                                               QStringLiteral("02 Plain_YAMAHA.txt")} +
                                   others));
            QCOMPARE(read_file(on_usb(QStringLiteral("02 Plain_YAMAHA.txt"))),
                     QByteArray("F    G    Am\r\nStanding still\r\n"));
            // Taken with value(0), so that a missing summary fails the check below instead of
            // reading past the end of the list.
            const QString summary = dialogs_.messages.value(0).text;
            QVERIFY2(summary.contains(nl(TextKey::removed_stale) +
                                      QStringLiteral("\n01 Plain_YAMAHA.txt\n"
                                                     "02 Capo song_YAMAHA.txt")),
                     qPrintable(summary));
        } else {
            // Answering no calls off the whole save: the old pair is still there, neither new name
            // appears and no summary is shown.
            QCOMPARE(usb_files(), (QStringList{QStringLiteral("01 Plain_YAMAHA.txt"),
                                               QStringLiteral("02 Capo song_YAMAHA.txt")} +
                                   others));
            QVERIFY(dialogs_.messages.isEmpty());
        }
    }

    void long_lines_are_named_in_the_summary() {
        // 70 characters without a space are more than the 55 named in the summary, while the capo
        // song's lines are far shorter. One song must therefore be listed and the other not.
        write_file_atomic(song(PLAIN), QByteArray(70, 'x') + "\n");
        auto window = window_with_set({PLAIN, CAPO});
        save_all_into_usb(*window);
        QCOMPARE(dialogs_.messages.size(), 1);
        const QString summary = dialogs_.messages[0].text;
        QVERIFY2(summary.contains(nl(TextKey::long_lines_in).arg(55) +
                                  QStringLiteral("\n  Plain_YAMAHA.txt\n\n")),
                 qPrintable(summary));
        QVERIFY2(!summary.contains(QStringLiteral("  Capo song_YAMAHA.txt")), qPrintable(summary));
    }

    void dialogs_start_in_the_folders_they_were_left_in() {
        {
            auto window = window_with_set({PLAIN, CAPO});
            // The first open starts at home, and nothing is written while the user only opens.
            QCOMPARE(dialogs_.file_asks[0].request.directory, QDir::homePath());
            QVERIFY(!QFile::exists(settings_file()));
            const QString sets = QDir(home_->path()).filePath(QStringLiteral("sets"));
            QVERIFY(QDir().mkpath(sets));
            dialogs_.answers.push_back(QDir(sets).filePath(QStringLiteral("gig.txt")));
            click(window->set_list_panel->save_set_button);
            // The window is closed and, at the end of the block, destroyed before the settings are
            // read, as when the program is left and started again.
            QVERIFY(closes(*window));
        }
        // The folder songs were opened from and the folder of the set list are kept apart, so
        // saving a set in sets must not move where songs are opened.
        const Settings stored = settings_from_json(load_settings());
        QCOMPARE(stored.open_folder, songs_folder());
        QCOMPARE(stored.set_list_folder, QDir(home_->path()).filePath(QStringLiteral("sets")));

        dialogs_ = FakeDialogs();
        LirovanApp window(dialogs_);
        // No answers are queued for these dialogs; what counts is the folder each one was asked to
        // start in.
        click(window.open_button);
        click(window.open_set_button);
        QCOMPARE(dialogs_.file_asks[0].request.directory, songs_folder());
        QCOMPARE(dialogs_.file_asks[1].request.directory, stored.set_list_folder);

        // A folder that is gone, a stick pulled: home instead.
        QVERIFY(QDir(songs_folder()).removeRecursively());
        click(window.open_button);
        QCOMPARE(dialogs_.file_asks[2].request.directory, QDir::homePath());
    }

    // The dialog at index 0 is the opening of the set. The first save has no earlier folder to
    // propose and starts beside the song; the second starts where the first was saved.
    void save_proposes_the_folder_saved_in_last() {
        auto window = window_with_set({PLAIN, CAPO});
        dialogs_.answers.push_back(on_usb(QStringLiteral("first.txt")));
        click(window->save_button);
        dialogs_.answers.push_back(on_usb(QStringLiteral("second.txt")));
        click(window->save_button);
        QCOMPARE(dialogs_.file_asks[1].kind, FakeDialogs::FileKind::save);
        QCOMPARE(dialogs_.file_asks[1].request.directory, songs_folder()); // beside the song
        QCOMPARE(dialogs_.file_asks[2].request.directory, usb());
    }

    void save_all_proposes_the_stick_used_last() {
        {
            // The block ends this window before the next is built, so the folder can reach the
            // second one only through what was stored.
            auto window = window_with_set({PLAIN, CAPO});
            save_all_into_usb(*window);
        }
        // The recorded dialogs start anew, but home_ stays, and with it the settings. Index 0 is
        // then the second window's opening and index 1 its Save all.
        dialogs_ = FakeDialogs();
        auto window = window_with_set({PLAIN, CAPO});
        save_all_into_usb(*window);
        QCOMPARE(dialogs_.file_asks[1].kind, FakeDialogs::FileKind::folder);
        QCOMPARE(dialogs_.file_asks[1].request.directory, usb());
    }
};

QTEST_MAIN(TestSetListFlow)
#include "test_set_list_flow.moc"
