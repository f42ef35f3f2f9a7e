// The table pagination starts from must hold what the public stages give one after the
// other: cleaning, chord lines dropped when hidden, page labels out.
#include "clean/clean.h"
#include "clean/page_labels.h"
#include "generated_songs.h"
#include "layout/cleaned_table.h"
#include "layout/paginator.h"
#include "read/decode.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <array>

using namespace lirovan;

namespace {

// A line's classes as bits: a header, a chord line, or neither (0).
constexpr int SECTION = 1;
constexpr int CHORD = 2;

// What a test can see of a table, held in plain values. removed_page_labels stays optional, so a
// table that counted no labels (0) differs from one that never counted.
struct Shape {
    QStringList texts;
    QList<int> classes;
    std::optional<qsizetype> removed_page_labels;
    bool operator==(const Shape&) const = default;
};

// Each text is copied into its own QString, so the Shape stays valid after the table is gone.
Shape shape_of(LineTable table) {
    Shape shape;
    shape.removed_page_labels = table.removed_page_labels;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        shape.texts.append(table.view(i).toString());
        // The two bits are set independently: a line that is both a header and a chord line gives
        // 3.
        shape.classes.append((table.lines[i].section() ? SECTION : 0) |
                             (table.is_chord(i) ? CHORD : 0));
    }
    return shape;
}

struct Cleaning {
    LineRules rules;
    bool smart = true;
    bool show_chords = true;
};

// The first four are every pairing of smart and show_chords under the default rules. The fifth
// hides chords under German names, where the rules passed to remove_chord_lines decide what is
// dropped.
const std::array<Cleaning, 5> CLEANINGS = {{
    {LineRules{}, true, true},
    {LineRules{}, true, false},
    {LineRules{}, false, true},
    {LineRules{}, false, false},
    {LineRules{ChordNames::german}, true, false},
}};

// Carries a Cleaning over to the options cleaned_table takes. Of the rules only chord_names is
// copied, so another rule varied in CLEANINGS must be added here too, or the table and the stages
// would be run under different rules.
PaginationOptions options_of(const Cleaning& how) {
    PaginationOptions options;
    options.chord_names = how.rules.chord_names;
    options.normalize_smart = how.smart;
    options.show_chords = how.show_chords;
    return options;
}

Shape cleaned(const QString& text, const Cleaning& how) {
    return shape_of(cleaned_table(text, options_of(how)));
}

// What the public stages give of text, with the page labels out; labels counts them.
QStringList staged(const QString& text, const Cleaning& how, qsizetype& labels) {
    // The stages run in this order, labels last, and the same rules go to both calls. The caller's
    // labels is overwritten, not added to.
    QStringList expected = normalize_text(text, how.smart, how.rules);
    if (!how.show_chords) {
        expected = remove_chord_lines(expected, how.rules);
    }
    labels = expected.removeIf(
        [](const QString& line) { return PAGE_LABEL_RE().match(line).hasMatch(); });
    return expected;
}

// Every way of cleaning, against the public stages.
void check_table(const QString& text, const QByteArray& context) {
    for (std::size_t c = 0; c < CLEANINGS.size(); ++c) {
        qsizetype labels = 0;
        const QStringList expected = staged(text, CLEANINGS[c], labels);
        const Shape actual = cleaned(text, CLEANINGS[c]);
        // A failure returns from check_table only, not from the test that called it, so callers
        // that loop must ask currentTestFailed themselves. The message gives the index in
        // CLEANINGS: "cleaning 4" is the German one.
        QVERIFY2(actual.texts == expected, context + " cleaning " + QByteArray::number(c));
        // The count is wrapped so that a text without labels must report 0; an unset optional
        // fails.
        QCOMPARE(actual.removed_page_labels, std::optional<qsizetype>(labels));
    }
}

// With LIROVAN_TEST_DATA unset the path starts at "/", and the corpus test then stops at its check
// on the number of files.
QString data_path(const QString& relative) {
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u'/' + relative;
}

} // namespace

class TestCleanedTable : public QObject {
    Q_OBJECT

private slots:
    void what_cleaning_carries_from_line_to_line_data();
    void what_cleaning_carries_from_line_to_line();
    void the_corpus_is_cleaned_as_the_stages_clean_it();
    void generated_songs_are_cleaned_as_the_stages_clean_them();
    void grouping_a_table_removes_its_page_labels_data();
    void grouping_a_table_removes_its_page_labels();
};

void TestCleanedTable::what_cleaning_carries_from_line_to_line_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a notice over several lines")
        << u"Am G\nlyric one\nPlease note: this is ours\nstill the notice\nmore of it\n##\n"
           "C D\nafter the notice\n"_qs;
    QTest::newRow("a notice that never closes") << u"a line\nplease note\nb\nc\nd\ne\nf\ng\n"_qs;
    QTest::newRow("a notice closed by a rule, another opened at once")
        << u"please note\nx\n-----\nAm\nwords here\nplease note\ny\n#####\nlast\n"_qs;
    QTest::newRow("notices closed one after another")
        << u"please note\n##\nplease note\n##\nplease note\n##\nwords\n"_qs;
    // Blank here also means lines of only spaces or tabs, mixed into the runs at the start, middle
    // and end.
    QTest::newRow("blank runs") << u"\n\n\na\n\n\n\nb\n \n\t\n\n\nc\n\n\n"_qs;
    QTest::newRow("blank lines only") << u"\n \n\t\n\n  \n"_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("a single line without an end") << u"a"_qs;
    QTest::newRow("no line feed at the end") << u"a\nb\nc"_qs;
    QTest::newRow("line feeds only") << u"\n\n\n\n\n\n\n\n\n\n"_qs;
    QTest::newRow("tabs and titles, copied lines")
        << u"Song Chords by Band\n\tAm\tG\nwith\ttabs here\nTitle chords by x\tq\n\t\n"_qs;
    QTest::newRow("line ends of every kind") << u"a\r\nb\rc\fd\r\n\r\ne\n\r\r\n"_qs;
    QTest::newRow("chord lines one after another")
        << u"Am\nG\nC\nD\nEm\nF\nwords\nAm (x2)\nG  C\n(echo) words\n  Am  G  \n"_qs;
    QTest::newRow("chord lines alone before blanks") << u"Am\n\nG\n\nC\n\nwords\nD\n"_qs;
    // When a line between two blanks is dropped, those blanks become neighbours, so the result
    // depends on whether runs are judged before or after the drop.
    QTest::newRow("dropped lines between blanks")
        << u"a\n\n[Verse]\n\nPage 1/2\n\nKey: G\n\n| Am - G |\n\nb\n\n"_qs;
    QTest::newRow("page labels at every seam")
        << u"Page 1/3\nAm G\nwords\npage 2/3\n\nSeite 3 / 3\nC\n  pagina 1/1  \nlast\n"_qs;
    // Nine line feeds come before the lone carriage return, so a choice made from the first lines
    // alone would miss it.
    QTest::newRow("a lone carriage return only near the end")
        << u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\rk\n"_qs;
    QTest::newRow("a smart quote only on the last line")
        << u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk \u2019l\u2019"_qs;
    QTest::newRow("smart characters") << u"\u201Cquote\u201D \u2013 dash\u2026\nAm\u00A0G\n"_qs;
    QTest::newRow("headers of other notations")
        << u"Refrein\nAm G\nwoorden hier\nStrophe 2\nH7 E\nWorte\nCoro:\nLa Sol\n"_qs;
}

void TestCleanedTable::what_cleaning_carries_from_line_to_line() {
    QFETCH(QString, text);
    check_table(text, QTest::currentDataTag());
}

void TestCleanedTable::the_corpus_is_cleaned_as_the_stages_clean_it() {
    const QDir corpus(data_path(u"golden/corpus"_qs));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // A missing or empty directory gives an empty list, and the loop below would then pass without
    // checking anything.
    QVERIFY(names.size() >= 100);
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QString text;
        try {
            text = decode_text(bytes).text;
        } catch (const DecodeError&) {
            // fromUtf8 does not fail: it puts replacement characters for invalid bytes, so a file
            // decode_text refuses still serves as input.
            text = QString::fromUtf8(bytes);
        }
        check_table(text, name.toUtf8());
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

void TestCleanedTable::generated_songs_are_cleaned_as_the_stages_clean_them() {
    qsizetype labels_seen = 0;
    for (int song = 0; song < 500; ++song) {
        // The song number in a failure message is enough to make the text again: "song 7" is
        // generated_song(0xC1EA4 + 7).
        const QString text = test::generated_song(0xC1EA4ull + quint64(song));
        check_table(text, "song " + QByteArray::number(song));
        if (QTest::currentTestFailed()) {
            return;
        }
        qsizetype labels = 0;
        // Run again only for its count, since check_table keeps its own; the returned lines are
        // not needed.
        staged(text, CLEANINGS[0], labels);
        labels_seen += labels;
    }
    // Without a single label in 500 songs, the comparisons above would say nothing about removing
    // them.
    QVERIFY(labels_seen > 0); // the songs hold some
}

void TestCleanedTable::grouping_a_table_removes_its_page_labels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("labels");
    QTest::newRow("none") << u"Am G\nwords\n\nC\nmore words\n[Chorus]\nla la\n"_qs << qsizetype(0);
    QTest::newRow("one in each verse")
        << u"Page 1/3\nAm G\nwords\n\npage 2/3\nC\nmore\n\nSeite 3/3\nend\n"_qs << qsizetype(3);
    // Nothing is left to group once both labels are out, yet the count must still be 2.
    QTest::newRow("only labels") << u"Page 1/2\nPage 2/2\n"_qs << qsizetype(2);
}

// Grouping finds the labels gone from a cleaned table and says how many there were; it groups the
// rest as it groups a table that still holds them.
void TestCleanedTable::grouping_a_table_removes_its_page_labels() {
    QFETCH(QString, text);
    QFETCH(qsizetype, labels);
    for (const Cleaning& how : CLEANINGS) {
        LineTable table = cleaned_table(text, options_of(how));
        const GroupedLines grouped = group_lines(table);
        // One expected count serves all five cleanings: hiding chords or changing their names must
        // not alter how many labels are found.
        QCOMPARE(grouped.removed_page_labels, labels);
        // The same lines cleaned by the public stages, labels and all, grouped from a list.
        QStringList kept = normalize_text(text, how.smart, how.rules);
        if (!how.show_chords) {
            kept = remove_chord_lines(kept, how.rules);
        }
        // Unlike staged(), this list still holds its labels, so make_units has to take them out
        // and count them itself. Both routes must then agree on the count and on the units.
        const Units expected = make_units(kept, how.rules);
        QCOMPARE(expected.removed_page_labels, labels);
        // units_of needs the grouping together with the table it was made from, so the table has
        // to live until here.
        QCOMPARE(units_of(table, grouped).units, expected.units);
    }
}

QTEST_GUILESS_MAIN(TestCleanedTable)
#include "test_cleaned_table.moc"
