// The report of what cleaning does to each source line: the rule that drops a line, and
// the lines it keeps exactly those the conversion keeps.
#include "clean/clean.h"
#include "clean/line_report.h"
#include "generated_songs.h"
#include "layout/cleaned_table.h"
#include "read/decode.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <array>

using namespace lirovan;

// Qt Test stores row values by their meta type, so the list type has to be declared before it can
// be a column or be fetched.
Q_DECLARE_METATYPE(QList<LineFate>)

namespace {

using F = LineFate;

// How many lines cleaning reads of text: one more than the line ends.
qsizetype source_lines(const QString& text) {
    // Line ends are unified first, so CR LF counts once. Empty text still counts as one line.
    return unify_line_ends(text).count(u'\n') + 1;
}

// The last entry repeats the flags of the second and changes only the chord names to the German
// ones.
const std::array<CleaningChoices, 4> CHOICES = {{
    {true, true, LineRules{}},
    {true, false, LineRules{}},
    {false, true, LineRules{}},
    {true, false, LineRules{ChordNames::german}},
}};

// The report against the table the conversion starts from: the same lines kept, one fate
// per source line, and as many lines reaching the keyboard as are kept.
void check_against_the_conversion(const QString& text, const QByteArray& context) {
    for (std::size_t c = 0; c < CHOICES.size(); ++c) {
        const CleaningChoices& choices = CHOICES[c];
        const CleaningReport report = cleaning_report(text, choices);
        // The choices are copied field by field into the options of the conversion. A new cleaning
        // choice must be copied here too, or the two sides would clean by different settings.
        PaginationOptions options;
        options.normalize_smart = choices.normalize_smart;
        options.show_chords = choices.show_chords;
        options.chord_names = choices.rules.chord_names;
        const LineTable table = cleaned_table(text, options);
        QStringList expected;
        for (const Line& line : table.lines) {
            expected.append(table.view(line).toString());
        }
        const QByteArray where = context + " choices " + QByteArray::number(c);
        // QVERIFY2 leaves only this helper when it fails, not the test that called it, so callers
        // have to ask currentTestFailed themselves.
        QVERIFY2(report.kept == expected, where);
        QVERIFY2(report.fates.size() == source_lines(text), where);
        // kept_from runs parallel to kept: entry i is the zero-based source line that kept line i
        // came from.
        QVERIFY2(report.kept_from.size() == report.kept.size(), where);
        qsizetype reaching = 0;
        for (const LineFate fate : report.fates) {
            reaching += reaches_keyboard(fate) ? 1 : 0;
        }
        QVERIFY2(reaching == report.kept.size(), where);
        for (const qsizetype from : report.kept_from) {
            // An index outside fates yields notice, the fate of a dropped line, so a bad index
            // fails the check instead of reading out of range.
            QVERIFY2(reaches_keyboard(report.fates.value(from, F::notice)), where);
        }
    }
}

// The folder comes from the environment. With LIROVAN_TEST_DATA unset the path starts at the root,
// and the corpus test then fails on its file count.
QString data_path(const QString& relative) {
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u'/' + relative;
}

} // namespace

// Small texts have their fates written out by hand; the corpus and the generated songs are instead
// compared with the conversion, where no expected list exists.
class TestLineReport : public QObject {
    Q_OBJECT

private slots:
    // A text that ends in a line end has an empty last line, which goes as a blank at the end.
    void every_dropped_line_names_its_rule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("show_chords");
        QTest::addColumn<QList<LineFate>>("fates");
        QTest::newRow("a site's song, rule by rule")
            << u"Morning Road Chords by The Examples\nCapo: 2nd fret\n[Verse]\nG  D\n"
               "I shot the sheriff\ne|---0---|\n| Am - G |\n(x2)\n------\nPlay the riff\n"_qs
            << true << QList<LineFate>{F::title,     F::metadata,  F::kept,      F::kept,
                                       F::riff,      F::tablature, F::bar_ruler, F::remark,
                                       F::separator, F::riff,      F::blank_run};
        QTest::newRow("a notice block up to its end")
            << u"la la\nPlease note: this is ours\nsecond line ##\nafter\n"_qs << true
            << QList<LineFate>{F::kept, F::notice, F::notice, F::kept, F::blank_run};
        // The text splits into eight lines. Of the two blanks between a and b the first is kept
        // and the second is a blank_run; those at either end all go.
        QTest::newRow("blank runs and ends")
            << u"\n\na\n\n\nb\n\n"_qs << true
            << QList<LineFate>{F::blank_run, F::blank_run, F::kept,      F::kept,
                               F::blank_run, F::kept,      F::blank_run, F::blank_run};
        // "Am (x2)" is reported as a chord line, since its remark is removed before the chord
        // test.
        QTest::newRow("chord lines while hidden")
            << u"[Chorus]\nC       G\nHold on\nAm (x2)\n"_qs << false
            << QList<LineFate>{F::kept, F::chord_line, F::kept, F::chord_line, F::blank_run};
        QTest::newRow("chord lines while shown") << u"C       G\nHold on\n"_qs << true
                                                 << QList<LineFate>{F::kept, F::kept, F::blank_run};
        QTest::newRow("an old page label") << u"Page 1/2\nwords\n"_qs << true
                                           << QList<LineFate>{F::page_label, F::kept, F::blank_run};
        QTest::newRow("every kind of line end")
            << u"a\r\n(x2)\rb\f----\n"_qs << true
            << QList<LineFate>{F::kept, F::remark, F::kept, F::separator, F::blank_run};
        QTest::newRow("a header that looks like a remark")
            << u"(Chorus)\nla\n"_qs << true << QList<LineFate>{F::kept, F::kept, F::blank_run};
        // Even empty text has one source line and so one fate.
        QTest::newRow("empty") << QString() << true << QList<LineFate>{F::blank_run};
    }

    void every_dropped_line_names_its_rule() {
        QFETCH(QString, text);
        QFETCH(bool, show_chords);
        QFETCH(QList<LineFate>, fates);
        CleaningChoices choices;
        choices.show_chords = show_chords;
        QCOMPARE(cleaning_report(text, choices).fates, fates);
    }

    // The title stands on the second line here, so the rule is not tied to the start of a text.
    void a_title_is_kept_as_its_part() {
        const CleaningReport report = cleaning_report(u"x\nMy Song chords by Us\n"_qs, {});
        QCOMPARE(report.kept, QStringList({u"x"_qs, u"My Song"_qs}));
        QCOMPARE(report.kept_from, QList<qsizetype>({0, 1}));
    }

    void the_corpus_is_reported_as_it_is_converted() {
        const QDir corpus(data_path(u"golden/corpus"_qs));
        const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
        // A missing or empty folder would let the loop pass without checking anything.
        QVERIFY(names.size() >= 100);
        for (const QString& name : names) {
            QFile file(corpus.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QString text;
            try {
                text = decode_text(bytes).text;
            } catch (const DecodeError&) {
                // Bytes that decode_text rejects are still used: fromUtf8 puts replacement
                // characters where the input is invalid, so the file takes part in the comparison.
                text = QString::fromUtf8(bytes);
            }
            check_against_the_conversion(text, name.toUtf8());
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

    void generated_songs_are_reported_as_they_are_converted() {
        for (int song = 0; song < 300; ++song) {
            // The seed is a fixed base plus the song number, so the number in a failure message
            // tells which seed to use again.
            check_against_the_conversion(test::generated_song(0x5E9027ull + quint64(song)),
                                         "song " + QByteArray::number(song));
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
};

QTEST_MAIN(TestLineReport)
#include "test_line_report.moc"
