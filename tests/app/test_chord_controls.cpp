/*
 * Drives the application window through its own widgets and checks how reading, transposing and
 * rewriting chords changes the preview, the result and the saved files. A test usually copies a
 * fixture into a temporary home, queues its path as the answer of a fake file dialog and clicks
 * the open button. It then moves a control and reads back the preview text, the labels or the
 * lines of the result. The home directory and the fake dialogs are shared by the helpers and
 * replaced before every test, so neither settings nor queued answers carry over.
 */
#include "app.h"
#include "fake_dialogs.h"
#include "lines_spin_box.h"
#include "settings.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <memory>

using namespace lirovan;
using namespace lirovan::test;

namespace {} // namespace

class TestChordControls : public QObject {
    Q_OBJECT

private:
    // Replacing the pointer in init() destroys the previous directory object, which by default
    // deletes that directory and everything saved in it.
    std::unique_ptr<QTemporaryDir> home_;
    // Windows are built on this object before the answers are pushed, so it has to outlive them
    // and be the same object the helpers fill.
    FakeDialogs dialogs_;

    QString in_home(const QString& name) const { return QDir(home_->path()).filePath(name); }

    // Works on a copy in the temporary home and returns its path, so opening or saving next to the
    // song never touches the fixture itself.
    QString copy_fixture(const QString& name) {
        const QString path = in_home(name);
        write_file_atomic(path, data_bytes(name));
        return path;
    }

    // Sets six lines per page before opening, so the song is paged at that size from the start.
    // The window is not shown, which is why these tests ask isVisibleTo() instead of isVisible().
    std::unique_ptr<LirovanApp> window_with(const QString& fixture) {
        auto window = std::make_unique<LirovanApp>(dialogs_);
        window->lines_spin->setValue(6);
        open(*window, fixture);
        return window;
    }

    // The answer must be queued before the click, because the click is what asks for the path.
    // Calling this again on the same window loads the next song into it.
    void open(LirovanApp& window, const QString& fixture) {
        dialogs_.answers.push_back(copy_fixture(fixture));
        click(window.open_button);
    }

    // Searches by the stored name, not by the visible text, so it works in each interface
    // language. A name that is missing gives -1.
    static int index_of(const LirovanApp& window, ChordNames names) {
        return window.chords.chord_names_combo->findData(chord_names_name(names));
    }

private slots:
    // Qt Test runs this before each test function and each data row. The variable has to be set
    // before a window is built, since the settings file is expected below this directory.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
    }

    void widgets_start_neutral() {
        const LirovanApp window(dialogs_);
        // findChild() matches the object name, so these strings must stay equal to the names given
        // to the widgets.
        QSpinBox* spin = window.findChild<QSpinBox*>(QStringLiteral("transpose_spin"));
        QVERIFY(spin);
        QCOMPARE(spin->value(), 0);
        QCOMPARE(spin->minimum(), -11);
        QCOMPARE(spin->maximum(), 11);
        auto* combo = window.findChild<QComboBox*>(QStringLiteral("chord_names_combo"));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->currentData().toString(), u"letters"_qs);
        QCOMPARE(combo->currentText(), text(Language::nl, TextKey::names_letters));
        QVERIFY(window.findChild<QPushButton*>(QStringLiteral("sounding_button")));
        QVERIFY(!window.chords.capo_row->isVisibleTo(&window));
    }

    void capo_line_offers_the_sounding_chords() {
        auto window = window_with(u"morning_road.txt"_qs);
        QVERIFY(window->chords.capo_row->isVisibleTo(window.get()));
        // The text is spelled out in Dutch, the language a window starts in when no settings are
        // stored.
        QCOMPARE(window->chords.capo_label->text(),
                 u"Capo op fret 2: deze akkoorden zijn gitaargrepen."_qs);
        // Nothing changes without the click.
        QVERIFY(preview_of(*window).contains(u"G    D    Em    C"_qs));
        QCOMPARE(window->chords.transpose(), 0);

        click(window->chords.sounding_button);
        // The capo is added to the chords; the user's own transposition stays as it was.
        QCOMPARE(window->chords.transpose_spin->value(), 0);
        const QString sounding = preview_of(*window);
        // Capo 2 raises each chord by two semitones: G becomes A, D becomes E, Em becomes F#m and
        // C becomes D.
        QVERIFY2(sounding.contains(u"A    E    F#m    D    A    E    D"_qs), qPrintable(sounding));
        QVERIFY(sounding.contains(u"Walking down the morning road"_qs));
        QVERIFY(sounding.contains(u"[Verse 1]"_qs));
        QVERIFY(!sounding.contains(u"G    D    Em"_qs));
    }

    // Qt Test pairs this with the test of the same name without _data, which then runs once for
    // each language in the list.
    void sounding_chords_say_so_and_turn_back_data() {
        QTest::addColumn<QString>("code");
        for (Language language : language_list_order()) {
            QTest::newRow(qPrintable(language_code(language))) << language_code(language);
        }
    }

    // The line says what the pages show, the button offers the other way, and a second
    // click gives back the shapes exactly.
    void sounding_chords_say_so_and_turn_back() {
        QFETCH(QString, code);
        // The dereference needs a known code, which holds because the rows are filled from
        // language_code().
        const Language language = *language_from_code(code);
        auto window = window_with(u"morning_road.txt"_qs);
        choose(window->language_combo, window->language_combo->findText(code));
        // The snapshot is taken after the language change, so the two clicks are the only
        // difference between it and the later comparisons.
        const QString shapes = preview_of(*window);
        const QStringList shape_lines = window->result->lines;

        click(window->chords.sounding_button);
        QCOMPARE(window->chords.capo_label->text(), text(language, TextKey::sounding_shown).arg(2));
        QCOMPARE(window->chords.sounding_button->text(), text(language, TextKey::shapes));
        QCOMPARE(window->chords.sounding_button->toolTip(), text(language, TextKey::shapes_tip));
        QVERIFY(preview_of(*window) != shapes);

        click(window->chords.sounding_button);
        QCOMPARE(window->chords.capo_label->text(), text(language, TextKey::capo).arg(2));
        QCOMPARE(window->chords.sounding_button->text(), text(language, TextKey::sounding));
        QCOMPARE(preview_of(*window), shapes);
        QCOMPARE(window->result->lines, shape_lines);
    }

    // Literal sentences are compared here, because a check against text() would also pass with a
    // wrong translation.
    void the_english_capo_line_reads_as_written() {
        auto window = window_with(u"morning_road.txt"_qs);
        choose(window->language_combo, window->language_combo->findText(u"en"_qs));
        click(window->chords.sounding_button);
        QCOMPARE(window->chords.capo_label->text(), u"Sounding chords: capo 2 added"_qs);
        // A new song starts as guitar shapes again.
        open(*window, u"morning_road.txt"_qs);
        QCOMPARE(window->chords.capo_label->text(),
                 u"Capo on fret 2: these chords are guitar shapes."_qs);
        QVERIFY(!window->chords.sounding);
    }

    void capo_line_follows_the_language() {
        auto window = window_with(u"morning_road.txt"_qs);
        const int german = window->language_combo->findText(u"de"_qs);
        window->language_combo->setCurrentIndex(german);
        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex(), so
        // the signal is sent by hand.
        emit window->language_combo->activated(german);
        QCOMPARE(window->chords.capo_label->text(),
                 u"Kapodaster im 2. Bund: Diese Akkorde sind Gitarrengriffe."_qs);
        QCOMPARE(window->chords.sounding_button->text(), text(Language::de, TextKey::sounding));
        QCOMPARE(window->chords.transpose_label->text(), text(Language::de, TextKey::transpose));
        QCOMPARE(window->chords.chord_names_combo->itemText(index_of(*window, ChordNames::german)),
                 text(Language::de, TextKey::names_german));
    }

    void a_song_without_capo_hides_the_line_and_starts_untransposed() {
        auto window = window_with(u"morning_road.txt"_qs);
        window->chords.transpose_spin->setValue(3);
        // Opening a song must undo the 3 set above; otherwise C would show as D# or Eb in the
        // preview.
        open(*window, u"no_capo.txt"_qs);
        QVERIFY(!window->chords.capo_row->isVisibleTo(window.get()));
        QCOMPARE(window->chords.transpose(), 0);
        QVERIFY(preview_of(*window).contains(u"C       G"_qs));
        open(*window, u"morning_road.txt"_qs);
        QVERIFY(window->chords.capo_row->isVisibleTo(window.get()));
    }

    // Each row gives the value put in the box and the intro line expected from G D Em C G D C. For
    // -1 that is F# C# D#m B and so on. The box stops 40 at 11, and eleven semitones up lands on
    // the same notes as one down, so both rows expect the same line.
    void transpose_box_refreshes_the_preview_data() {
        QTest::addColumn<int>("semitones");
        QTest::addColumn<QString>("intro");
        QTest::newRow("down a half step, F sharp rather than G flat")
            << -1 << u"F#    C#    D#m    B    F#    C#    B"_qs;
        QTest::newRow("up a fourth, flats for C") << 5 << u"C    G    Am    F    C    G    F"_qs;
        QTest::newRow("beyond the range stops at 11, the same key as one down")
            << 40 << u"F#    C#    D#m    B    F#    C#    B"_qs;
        QTest::newRow("back to 0") << 0 << u"G    D    Em    C    G    D    C"_qs;
    }

    void transpose_box_refreshes_the_preview() {
        QFETCH(int, semitones);
        QFETCH(QString, intro);
        auto window = window_with(u"morning_road.txt"_qs);
        // A spin box sends no valueChanged when the value stays the same. The row for 0 therefore
        // starts from 4, so that the last setValue() is a real change; the other rows start from
        // 0.
        window->chords.transpose_spin->setValue(semitones == 0 ? 4 : 0);
        window->chords.transpose_spin->setValue(semitones);
        QVERIFY2(preview_of(*window).contains(intro), qPrintable(preview_of(*window)));
        QVERIFY(window->result);
        // The intro is the fourth line of the song. Checking it in the result as well shows that
        // the change reaches the lines and not just the preview.
        QCOMPARE(window->result->lines.value(3), intro);
    }

    // A line of chords the letter rule does not take stays in the old key: the window says so
    // under the file name, and only while the chords are moved.
    void lines_left_in_the_old_key_are_named() {
        auto window = window_with(u"extended_chords.txt"_qs);
        QVERIFY(!window->unmoved_note->isVisibleTo(window.get()));
        window->chords.transpose_spin->setValue(2);
        QVERIFY(window->unmoved_note->isVisibleTo(window.get()));
        QCOMPARE(window->unmoved_note->text(),
                 text(Language::nl, TextKey::unmoved_chords).arg(1).arg(2));
        QVERIFY(preview_of(*window).contains(u"A       E"_qs));
        // Back at 0 no chord is moved, so no line can be in a different key and the note has to
        // disappear.
        window->chords.transpose_spin->setValue(0);
        QVERIFY(!window->unmoved_note->isVisibleTo(window.get()));
    }

    // A song in Latin names read with letters: the window says so and one button reads it so.
    void a_song_in_another_notation_is_offered_it() {
        auto window = window_with(u"latin_names.txt"_qs);
        QVERIFY(window->notation_row->isVisibleTo(window.get()));
        QCOMPARE(window->notation_label->text(), text(Language::nl, TextKey::hint_latin));
        // Read with letters, the Latin chord names count as no chords at all, which is what makes
        // the offer useful.
        QCOMPARE(window->result->chord_pairs, 0);
        click(window->notation_button);
        QCOMPARE(window->chords.chord_names(), ChordNames::latin);
        QCOMPARE(window->result->chord_pairs, 2);
        QVERIFY(!window->notation_row->isVisibleTo(window.get()));
        // A song in letters offers nothing.
        choose(window->chords.chord_names_combo, index_of(*window, ChordNames::letters));
        open(*window, u"morning_road.txt"_qs);
        QVERIFY(!window->notation_row->isVisibleTo(window.get()));
    }

    // Every chord written in the notation chosen, after the transposition; the pairs stay.
    void write_list_writes_the_chords_in_its_notation() {
        auto window = window_with(u"morning_road.txt"_qs);
        const qsizetype pairs = window->result->chord_pairs;
        const int nashville = window->chords.write_combo->findData(u"nashville"_qs);
        // findData() gives -1 for an unknown name, and choosing that would make the later checks
        // fail for an unclear reason.
        QVERIFY(nashville >= 0);
        choose(window->chords.write_combo, nashville);
        QCOMPARE(window->result->lines.value(0), u"[Key G]"_qs);
        // The numbers are steps in the key of G: G is 1, D is 5, Em is 6m and C is 4.
        QVERIFY2(preview_of(*window).contains(u"1    5    6m    4    1    5    4"_qs),
                 qPrintable(preview_of(*window)));
        QCOMPARE(window->result->chord_pairs, pairs);
        window->chords.transpose_spin->setValue(2);
        // The key line has to move with the chords: two semitones above G is A.
        QCOMPARE(window->result->lines.value(0), u"[Key A]"_qs);
        choose(window->chords.write_combo, window->chords.write_combo->findData(u"latin"_qs));
        QVERIFY(preview_of(*window).contains(u"La    Mi    Fa#m    Re"_qs));
        // The song was read with letters, so writing as read gives letters again, still two
        // semitones up.
        choose(window->chords.write_combo, window->chords.write_combo->findData(u"as-read"_qs));
        QVERIFY(preview_of(*window).contains(u"A    E    F#m    D"_qs));
    }

    void chord_names_list_changes_what_is_a_chord_line() {
        auto window = window_with(u"cancion_latin.txt"_qs);
        QVERIFY(!preview_of(*window).contains(u"(Estribillo)"_qs));
        QCOMPARE(window->result->chord_pairs, 0);
        // The capo is found even while no chord line is recognised, so it does not depend on the
        // notation chosen.
        QCOMPARE(window->chords.capo, 3);

        choose(window->chords.chord_names_combo, index_of(*window, ChordNames::latin));
        QVERIFY(preview_of(*window).contains(u"(Estribillo)"_qs));
        QCOMPARE(window->result->chord_pairs, 1);
        click(window->chords.sounding_button);
        // Dom is C minor in Latin names. Taking off the three semitones of the capo gives Lam, Fa,
        // Do and Sol7 as the shapes.
        QVERIFY2(preview_of(*window).contains(u"Dom       Lab       Mib       Sib7"_qs),
                 qPrintable(preview_of(*window)));
    }

    void saving_keeps_the_file_name() {
        auto window = window_with(u"morning_road.txt"_qs);
        window->chords.transpose_spin->setValue(2);
        const QString target = in_home(u"morning_road_YAMAHA.txt"_qs);
        dialogs_.answers.push_back(target);
        click(window->save_button);
        // This checks the name the window proposed, not the path that was answered: transposing
        // must not change the proposal.
        QCOMPARE(dialogs_.file_asks.last().request.file_name, u"morning_road_YAMAHA.txt"_qs);
        QVERIFY(read_file(target).contains("A    E    F#m    D"));
    }

    void chord_names_are_remembered_after_the_four_keys() {
        {
            // The inner blocks end the life of each window, so the second one can learn the choice
            // only from the file.
            auto window = std::make_unique<LirovanApp>(dialogs_);
            choose(window->chords.chord_names_combo, index_of(*window, ChordNames::german));
            window->save_settings();
        }
        const QByteArray written = read_file(in_home(u"LirovanPaginator/settings.json"_qs));
        // The ending is compared in both forms because line ends may be written as LF or CRLF. It
        // also fixes the order: chord_names comes after language, as the last key.
        QVERIFY2(
            written.endsWith("\"language\": \"nl\",\n  \"chord_names\": \"german\"\n}") ||
                written.endsWith("\"language\": \"nl\",\r\n  \"chord_names\": \"german\"\r\n}"),
            written.constData());
        QVERIFY(written.startsWith("{"));
        {
            const LirovanApp window(dialogs_);
            QCOMPARE(window.chords.chord_names(), ChordNames::german);
            QCOMPARE(window.chords.chord_names_combo->currentText(),
                     text(Language::nl, TextKey::names_german));
        }
    }

    void letters_write_the_four_keys_only() {
        LirovanApp window(dialogs_);
        window.save_settings();
        Settings defaults;
        // Compared byte for byte with the serialised defaults, so an extra key for the default
        // notation would be noticed.
        QCOMPARE(read_file(in_home(u"LirovanPaginator/settings.json"_qs)),
                 serialize_settings(defaults));
        QVERIFY(!serialize_settings(defaults).contains("chord_names"));
    }
};

// Supplies main(). The moc file is included below because the Q_OBJECT class is defined in this
// source file and its generated code needs the full definition.
QTEST_MAIN(TestChordControls)
#include "test_chord_controls.moc"
