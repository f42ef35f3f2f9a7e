// A song cleaned in chunks, each on its own thread, must give the very table one pass gives:
// the same lines, the same header and chord classes, whatever line the seams fall on.
#include "clean.h"
#include "cleaned_table.h"
#include "codec.h"
#include "generated_songs.h"
#include "paginator.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <array>

using namespace lirovan;

namespace {

// A line's classes as bits: a header, a chord line, or neither (0).
constexpr int SECTION = 1;
// The next power of two after SECTION, so that both can be joined in one number: a line with both
// classes would give 3.
constexpr int CHORD = 2;

// A table reduced to what can be compared and printed. The texts are copies, so a Shape does not
// depend on the table it came from, and the default comparison looks at all three fields.
struct Shape {
    QStringList texts;
    QList<int> classes;
    // No count and a count of zero are different values here: a table that does not say how many
    // labels were removed is unequal to one that says none.
    std::optional<qsizetype> removed_page_labels;
    bool operator==(const Shape&) const = default;
};

// texts and classes are filled in step, so that one index means the same line in both;
// difference() relies on that.
Shape shape_of(LineTable table) {
    Shape shape;
    shape.removed_page_labels = table.removed_page_labels;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        shape.texts.append(table.lines[i].view().toString());
        shape.classes.append((table.lines[i].section() ? SECTION : 0) |
                             (table.is_chord(i) ? CHORD : 0));
    }
    return shape;
}

// One choice of arguments for cleaned_table. The defaults keep the chords and replace typographic
// characters.
struct Cleaning {
    LineRules rules;
    bool smart = true;
    bool show_chords = true;
};

// The four combinations of the two switches with the default rules, and one with German chord
// names, where chord lines are dropped and the names thus decide which lines remain.
const std::array<Cleaning, 5> CLEANINGS = {{
    {LineRules{}, true, true},
    {LineRules{}, true, false},
    {LineRules{}, false, true},
    {LineRules{}, false, false},
    {LineRules{ChordNames::german}, true, false},
}};

// One chunk is the reference the other numbers are compared with; zero leaves the splitting to
// cleaned_table.
Shape cleaned(const QString& text, const Cleaning& how, std::size_t chunks) {
    return shape_of(cleaned_table(text, how.rules, how.smart, how.show_chords, chunks));
}

// The first difference, for a message that shows where a seam went wrong.
QByteArray difference(const Shape& expected, const Shape& actual) {
    // Looks only as far as both lists reach, so a missing line in the middle shows as the first
    // pair that differs, and one missing at the end as a difference in number.
    for (qsizetype i = 0; i < std::min(expected.texts.size(), actual.texts.size()); ++i) {
        if (expected.texts[i] != actual.texts[i] || expected.classes[i] != actual.classes[i]) {
            return QStringLiteral("line %1: expected \"%2\" (%3), got \"%4\" (%5)")
                .arg(i)
                .arg(expected.texts[i])
                .arg(expected.classes[i])
                .arg(actual.texts[i])
                .arg(actual.classes[i])
                .toUtf8();
        }
    }
    // All lines and classes were equal, so for two unequal shapes only the label count is left. A
    // missing count is printed as -1, which no real count can be.
    if (expected.texts.size() == actual.texts.size()) {
        return QStringLiteral("%1 page labels removed, %2 expected")
            .arg(actual.removed_page_labels.value_or(-1))
            .arg(expected.removed_page_labels.value_or(-1))
            .toUtf8();
    }
    return QStringLiteral("%1 lines expected, %2 given")
        .arg(expected.texts.size())
        .arg(actual.texts.size())
        .toUtf8();
}

// Every way of cleaning, every number of chunks up to chunks, against one pass.
void check_chunks(const QString& text, std::initializer_list<std::size_t> counts,
                  const QByteArray& context) {
    for (std::size_t c = 0; c < CLEANINGS.size(); ++c) {
        const Shape expected = cleaned(text, CLEANINGS[c], 1);
        for (const std::size_t chunks : counts) {
            const Shape actual = cleaned(text, CLEANINGS[c], chunks);
            // A failing QVERIFY2 returns from this helper, not from the test that called it. A
            // caller with a loop of its own has to ask currentTestFailed to stop.
            QVERIFY2(actual == expected, context + " cleaning " + QByteArray::number(c) + ", " +
                                             QByteArray::number(chunks) +
                                             " chunks: " + difference(expected, actual));
        }
    }
}

QString data_path(const QString& relative) {
    // The folder comes from the environment, so whoever runs the test has to set the variable.
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u'/' + relative;
}

} // namespace

class TestCleanedTable : public QObject {
    Q_OBJECT

private slots:
    void seams_carry_what_one_pass_carries_data();
    void seams_carry_what_one_pass_carries();
    void generated_songs_in_chunks_are_cleaned_as_in_one_pass();
    void the_corpus_in_chunks_is_cleaned_as_in_one_pass();
    void a_long_song_split_by_the_machine_is_cleaned_as_in_one_pass();
    void one_pass_gives_what_cleaning_and_dropping_give();
    void grouping_a_table_in_chunks_removes_its_page_labels_data();
    void grouping_a_table_in_chunks_removes_its_page_labels();
};

void TestCleanedTable::seams_carry_what_one_pass_carries_data() {
    QTest::addColumn<QString>("text");
    // Whether a line belongs to a notice depends on lines before it, possibly in an earlier chunk:
    // "still the notice" looks like a lyric to a chunk that starts there.
    QTest::newRow("a notice open across seams")
        << u"Am G\nlyric one\nPlease note: this is ours\nstill the notice\nmore of it\n##\n"
           "C D\nafter the notice\n"_qs;
    // The notice opens on the second line and swallows the rest, so a later chunk gives nothing,
    // although its own lines hold no reason for that.
    QTest::newRow("a notice that never closes") << u"a line\nplease note\nb\nc\nd\ne\nf\ng\n"_qs;
    QTest::newRow("a notice closed by a rule, another opened at once")
        << u"please note\nx\n-----\nAm\nwords here\nplease note\ny\n#####\nlast\n"_qs;
    // The state changes on every line up to "words", the one line that is kept. A seam that loses
    // the state gives a different result wherever it falls in that stretch.
    QTest::newRow("a notice closing on the line that opens a chunk")
        << u"please note\n##\nplease note\n##\nplease note\n##\nwords\n"_qs;
    // A run of blanks cut by a seam must still give one blank line, and none at the start or the
    // end of the whole text.
    QTest::newRow("blank runs at every seam") << u"\n\n\na\n\n\n\nb\n \n\t\n\n\nc\n\n\n"_qs;
    QTest::newRow("blank lines only") << u"\n \n\t\n\n  \n"_qs;
    QTest::newRow("empty") << QString();
    QTest::newRow("a single line without an end") << u"a"_qs;
    QTest::newRow("no line feed at the end") << u"a\nb\nc"_qs;
    QTest::newRow("line feeds only") << u"\n\n\n\n\n\n\n\n\n\n"_qs;
    QTest::newRow("tabs and titles, copied lines")
        << u"Song Chords by Band\n\tAm\tG\nwith\ttabs here\nTitle chords by x\tq\n\t\n"_qs;
    QTest::newRow("line ends of every kind") << u"a\r\nb\rc\fd\r\n\r\ne\n\r\r\n"_qs;
    QTest::newRow("chord lines at every seam")
        << u"Am\nG\nC\nD\nEm\nF\nwords\nAm (x2)\nG  C\n(echo) words\n  Am  G  \n"_qs;
    // Without chords the blanks around the dropped lines are not merged again: "Am", "G" and "C"
    // go and their three blanks stay in front of "words". Joining chunks must not merge them
    // either.
    QTest::newRow("chord lines alone before blanks") << u"Am\n\nG\n\nC\n\nwords\nD\n"_qs;
    QTest::newRow("dropped lines between blanks")
        << u"a\n\n[Verse]\n\nPage 1/2\n\nKey: G\n\n| Am - G |\n\nb\n\n"_qs;
    QTest::newRow("page labels at every seam")
        << u"Page 1/3\nAm G\nwords\npage 2/3\n\nSeite 3 / 3\nC\n  pagina 1/1  \nlast\n"_qs;
    // The one CR stands near the end, so earlier chunks hold none; whether a chunk meets one must
    // not change how the others are cleaned.
    QTest::newRow("a lone carriage return only near the end")
        << u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\rk\n"_qs;
    QTest::newRow("a smart quote only on the last line")
        << u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk \u2019l\u2019"_qs;
    QTest::newRow("smart characters") << u"\u201Cquote\u201D \u2013 dash\u2026\nAm\u00A0G\n"_qs;
    QTest::newRow("headers of other notations")
        << u"Refrein\nAm G\nwoorden hier\nStrophe 2\nH7 E\nWorte\nCoro:\nLa Sol\n"_qs;
}

void TestCleanedTable::seams_carry_what_one_pass_carries() {
    // With 13 chunks many of these texts have fewer lines than chunks, so chunks with little or
    // nothing to do are covered as well.
    QFETCH(QString, text);
    check_chunks(text, {2, 3, 4, 5, 6, 7, 8, 13}, QTest::currentDataTag());
}

// Ten songs to a text, so that the seams fall inside songs and between them.
void TestCleanedTable::generated_songs_in_chunks_are_cleaned_as_in_one_pass() {
    constexpr int SONGS = 10'000;
    constexpr int SONGS_PER_TEXT = 10;
    for (int first = 0; first < SONGS; first += SONGS_PER_TEXT) {
        QString text;
        for (int song = first; song < first + SONGS_PER_TEXT; ++song) {
            // The seed is a fixed base plus the song number, so a failure can be repeated: the
            // message names the first song of the text.
            text += test::generated_song(0x5EED0000ull + quint64(song)) + u'\n';
        }
        check_chunks(text, {2, 3, 7}, "songs from " + QByteArray::number(first));
        // Needed because the failed check ended only the helper; without it the loop would go on
        // through the remaining texts.
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

void TestCleanedTable::the_corpus_in_chunks_is_cleaned_as_in_one_pass() {
    const QDir corpus(data_path(u"golden/corpus"_qs));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // A missing or empty folder gives an empty list, and the loop below would then pass without
    // testing anything.
    QVERIFY(names.size() >= 100);
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QString text;
        try {
            text = decode_text(bytes).text;
        } catch (const DecodeError&) {
            // Bytes that decode_text refuses are still useful here: fromUtf8 puts replacement
            // characters for the invalid ones, and cleaning has to cope with such text too.
            text = QString::fromUtf8(bytes);
        }
        check_chunks(text, {2, 3, 7}, name.toUtf8());
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

// Large enough to be split on any machine with more than one processor.
void TestCleanedTable::a_long_song_split_by_the_machine_is_cleaned_as_in_one_pass() {
    QString text;
    for (int song = 0; text.size() < 2'000'000; ++song) {
        text += test::generated_song(0xB16ull + quint64(song)) + u'\n';
    }
    for (const Cleaning& how : CLEANINGS) {
        QVERIFY(cleaned(text, how, 0) == cleaned(text, how, 1));
    }
}

// The one-pass table is the stages the public functions give, one after the other, and then
// the page labels out, as the expression tells them.
void TestCleanedTable::one_pass_gives_what_cleaning_and_dropping_give() {
    // Adds up the labels of all songs, so that the check at the end can tell that their removal
    // was really put to work.
    qsizetype labels_seen = 0;
    for (int song = 0; song < 500; ++song) {
        const QString text = test::generated_song(0xC1EA4ull + quint64(song));
        for (const Cleaning& how : CLEANINGS) {
            QStringList expected = normalize_text(text, how.smart, how.rules);
            if (!how.show_chords) {
                expected = remove_chord_lines(expected, how.rules);
            }
            // The labels go last and no blank lines are merged afterwards, so the blanks on both
            // sides of a label stay. removeIf returns how many lines it took out.
            const qsizetype labels = expected.removeIf(
                [](const QString& line) { return PAGE_LABEL_RE().match(line).hasMatch(); });
            labels_seen += labels;
            const Shape shape = cleaned(text, how, 1);
            QCOMPARE(shape.texts, expected);
            QCOMPARE(shape.removed_page_labels, std::optional<qsizetype>(labels));
        }
    }
    QVERIFY(labels_seen > 0); // the songs hold some
}

void TestCleanedTable::grouping_a_table_in_chunks_removes_its_page_labels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("labels");
    QTest::newRow("none") << u"Am G\nwords\n\nC\nmore words\n[Chorus]\nla la\n"_qs << qsizetype(0);
    QTest::newRow("one in each chunk")
        << u"Page 1/3\nAm G\nwords\n\npage 2/3\nC\nmore\n\nSeite 3/3\nend\n"_qs << qsizetype(3);
    QTest::newRow("only labels") << u"Page 1/2\nPage 2/2\n"_qs << qsizetype(2);
}

// Grouping finds the labels gone from a cleaned table, in one pass or in chunks, and says how
// many there were; it groups the rest as it groups a table that still holds them.
void TestCleanedTable::grouping_a_table_in_chunks_removes_its_page_labels() {
    QFETCH(QString, text);
    QFETCH(qsizetype, labels);
    for (const Cleaning& how : CLEANINGS) {
        for (const std::size_t chunks : {1, 2, 3}) {
            LineTable table = cleaned_table(text, how.rules, how.smart, how.show_chords, chunks);
            // The table no longer holds its labels, so the number has to come from the count
            // stored with it rather than from the lines.
            const GroupedLines grouped = group_lines(table);
            QCOMPARE(grouped.removed_page_labels, labels);
            // The same lines cleaned by the public stages, labels and all, grouped from a list.
            QStringList kept = normalize_text(text, how.smart, how.rules);
            if (!how.show_chords) {
                kept = remove_chord_lines(kept, how.rules);
            }
            // This list still holds its labels, and make_units removes them itself. Equal units
            // show that it does not matter at which of the two stages they go.
            const Units expected = make_units(kept, how.rules);
            QCOMPARE(expected.removed_page_labels, labels);
            QCOMPARE(units_of(table, grouped).units, expected.units);
        }
    }
}

QTEST_GUILESS_MAIN(TestCleanedTable)
#include "test_cleaned_table.moc"
