/*
 * Checks paginate_text, make_units and the walk over a song layout: which page sizes are accepted,
 * which lines count as page labels, how units fall over pages and which lines are reported as
 * long. Whole songs come from files under LIROVAN_TEST_DATA, while small texts stand in the data
 * rows. Qt Test calls a method's _data partner first and then runs the method once per row, so
 * QFETCH must use the column names and types added there. The last test compares two routes
 * through the engine with each other instead of with a recorded answer.
 */
#include "case_file.h"
#include "layout/paginator.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>
#include <climits>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// Compared whole with what() in lines_per_page_range, so a change to the engine's wording has to
// be made here too.
const QByteArray RANGE_MESSAGE = "Het aantal regels per pagina moet tussen 6 en 40 liggen.";

// A worked case: NAME.input.txt holds the song text as read from disk; each
// NAME.WHAT.expected.txt starts with "key: value" lines (and "#" comments), then gives the
// output page by page, every page opened by a line "~~~ page N". Output lines never end in
// whitespace, so an expected line that does is a fault of the case file.
const QStringList CASE_KEYS = {
    u"input"_qs,
    u"input_line_ends"_qs,
    u"lines_per_page"_qs,
    u"max_characters"_qs,
    u"normalize_smart"_qs,
    u"show_chords"_qs,
    u"chord_pairs"_qs,
    u"padding_lines"_qs,
    u"removed_page_labels"_qs,
    u"long_line_numbers"_qs,
};
// input_line_ends may be left out.
const CaseFormat CASE_FORMAT{CASE_KEYS, CASE_KEYS.mid(0, 1) + CASE_KEYS.mid(2), false, false, {}};

QString data_folder() {
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/paginate"_qs;
}

} // namespace

class TestPaginator : public QObject {
    Q_OBJECT
private slots:
    void worked_cases_data();
    void worked_cases();

    void lines_per_page_range_data();
    void lines_per_page_range();
    void text_that_cleans_to_nothing_data();
    void text_that_cleans_to_nothing();

    void page_labels_data();
    void page_labels();
    void label_between_blank_lines_leaves_two();
    void labels_are_counted_when_chords_move();

    void layout_data();
    void layout();
    void long_lines_count_code_points_data();
    void long_lines_count_code_points();
    void repeated_chord_lines_each_count_their_moves();
    void a_walk_gives_the_lines_of_paginate_text_data();
    void a_walk_gives_the_lines_of_paginate_text();
};

void TestPaginator::worked_cases_data() {
    add_case_rows(QDir(data_folder()));
}

// Loads one case file, paginates the input it names under the options it states, and compares the
// lines, pages and figures with those it records.
void TestPaginator::worked_cases() {
    QFETCH(QString, case_path);
    CaseFile expected;
    const QString error = load_case(case_path, CASE_FORMAT, expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QByteArray input =
        read_bytes(QDir(data_folder()).filePath(expected.keys.value(u"input"_qs)));
    // An input that is really empty cannot be a case here; text_that_cleans_to_nothing covers
    // empty text.
    QVERIFY2(!input.isEmpty(), "input file missing or empty");
    // Equal counts mean that each LF belongs to a CRLF. Without this check, a copy of the file
    // with converted line ends would still pass while no longer testing CRLF input.
    if (expected.keys.value(u"input_line_ends"_qs) == u"CRLF"_qs) {
        QVERIFY(input.count("\r\n") > 0);
        QCOMPARE(input.count('\n'), input.count("\r\n"));
    }

    const PaginationResult result =
        paginate_text(QString::fromUtf8(input), number(expected, u"lines_per_page"_qs),
                      number(expected, u"max_characters"_qs), flag(expected, u"normalize_smart"_qs),
                      flag(expected, u"show_chords"_qs));

    QCOMPARE(result.lines, joined(expected.pages));
    QCOMPARE(result.pages, expected.pages);
    QCOMPARE(result.chord_pairs, number(expected, u"chord_pairs"_qs));
    QCOMPARE(result.padding_lines, number(expected, u"padding_lines"_qs));
    QCOMPARE(result.removed_page_labels, number(expected, u"removed_page_labels"_qs));
    QCOMPARE(result.long_line_numbers, numbers(expected.keys.value(u"long_line_numbers"_qs)));
}

// Both ends of the range are accepted: 6 and 40 pass, 5 and 41 do not. The INT_MIN and INT_MAX
// rows catch a check whose arithmetic would overflow.
void TestPaginator::lines_per_page_range_data() {
    QTest::addColumn<int>("lines_per_page");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("5") << 5 << false;
    QTest::newRow("6") << 6 << true;
    QTest::newRow("16") << 16 << true;
    QTest::newRow("40") << 40 << true;
    QTest::newRow("41") << 41 << false;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-6") << -6 << false;
    QTest::newRow("INT_MIN") << INT_MIN << false;
    QTest::newRow("INT_MAX") << INT_MAX << false;
}

void TestPaginator::lines_per_page_range() {
    QFETCH(int, lines_per_page);
    QFETCH(bool, accepted);
    const QString text = u"[Verse]\nAm  G\nla la\n"_qs;
    // The empty song must be refused in the same way, so the page size has to be checked before an
    // early return for a text without lines.
    for (const QString& song : {text, QString()}) {
        try {
            const PaginationResult result = paginate_text(song, lines_per_page);
            QVERIFY2(accepted, "an out-of-range page size was accepted");
            for (const QStringList& page : result.pages) {
                QVERIFY(page.size() <= lines_per_page);
            }
        } catch (const std::invalid_argument& failure) {
            // An accepted size that throws fails here, just as a refused size that returns fails
            // at the check inside the try block.
            QVERIFY2(!accepted, failure.what());
            QCOMPARE(QByteArray(failure.what()), RANGE_MESSAGE);
            // Callers may catch either type: the handler above needs std::invalid_argument as a
            // base, and this cast needs the object thrown to be a PaginationError.
            QVERIFY(dynamic_cast<const PaginationError*>(&failure) != nullptr);
        }
    }
}

void TestPaginator::text_that_cleans_to_nothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("show_chords");
    QTest::newRow("blank lines") << u"  \n\n"_qs << true;
    QTest::newRow("empty text") << QString() << true;
    QTest::newRow("only dropped lines") << u"Capo: 2\n(x2)\n------\n"_qs << true;
    QTest::newRow("only chords, hidden") << u"Am G\n\nC  D\n"_qs << false;
    QTest::newRow("only a page label") << u"Page 1/1\n"_qs << true;
}

void TestPaginator::text_that_cleans_to_nothing() {
    QFETCH(QString, text);
    QFETCH(bool, show_chords);
    // The count of removed labels is left out of the checks below, because one of the rows does
    // have a label to remove.
    const PaginationResult result = paginate_text(text, 6, 55, true, show_chords);
    QVERIFY(result.lines.isEmpty());
    QVERIFY(result.pages.isEmpty());
    QCOMPARE(result.chord_pairs, 0);
    QCOMPARE(result.padding_lines, 0);
    QVERIFY(result.long_line_numbers.isEmpty());
}

void TestPaginator::page_labels_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("label");
    const auto row = [](const QString& line, bool label) {
        QTest::newRow(line.toUtf8().constData()) << line << label;
    };
    row(u"PAGINA 1/2"_qs, true);
    row(u"Page 2 / 2"_qs, true);
    row(u"  seite 3/4 "_qs, true);
    row(u"p\u00E1gina 12/12"_qs, true);
    row(u"P\u00C1GINA 1/2"_qs, true);
    row(u"Page\u00A01\u3000/\u06632"_qs, true);
    // From here on the lines must stay in the song. A label fills the whole line apart from outer
    // spaces, has a space between the word and the first number, and needs both numbers.
    row(u"Page 2"_qs, false);
    row(u"Page 2/2:"_qs, false);
    row(u"===== PAGE 1/3 ====="_qs, false);
    row(u"Page2/2"_qs, false);
    row(u"Pages 1/2"_qs, false);
    row(u"Page 1/"_qs, false);
    row(u"Page 1/2 again"_qs, false);
    row(u"Blad 1/2"_qs, false);
}

void TestPaginator::page_labels() {
    QFETCH(QString, line);
    QFETCH(bool, label);
    // Three plain lines make three units. A label is dropped, which leaves "before" and "after" as
    // two; a line that is no label must stand as a unit of its own, so it may not be taken for a
    // header that holds "after" either.
    const Units units = make_units({u"before"_qs, line, u"after"_qs});
    QCOMPARE(units.removed_page_labels, label ? 1 : 0);
    QCOMPARE(units.units.size(), label ? 2 : 3);
}

// Labels go after blank lines were compacted, so the blanks on both sides stay.
void TestPaginator::label_between_blank_lines_leaves_two() {
    // Each pair of blank lines is first cut to one, giving a, blank, label, blank, b. Removing the
    // label then brings the two blanks together, and they are not compacted a second time.
    const PaginationResult result = paginate_text(u"a\n\n\nPage 1 / 2\n\n\nb"_qs, 6);
    QCOMPARE(result.lines, (QStringList{u"a"_qs, u""_qs, u""_qs, u"b"_qs}));
    QCOMPARE(result.removed_page_labels, 1);
}

// Transposing makes a table of its own after the labels went: their count goes with it.
void TestPaginator::labels_are_counted_when_chords_move() {
    PaginationOptions options;
    options.lines_per_page = 6;
    options.transpose = 2;
    // Two semitones up turn Am into Bm, G into A and C into D. The label stands between two chord
    // pairs, so its removal must also leave the second pair whole.
    const PaginationResult result = paginate_text(u"Am G\nwords\nPage 1/2\nC\nmore\n"_qs, options);
    QCOMPARE(result.lines, (QStringList{u"Bm A"_qs, u"words"_qs, u"D"_qs, u"more"_qs}));
    QCOMPARE(result.removed_page_labels, 1);
}

// The rows are laid out on pages of six lines. A unit is kept together by padding the page before
// it with blank lines, and padding_lines counts these.
void TestPaginator::layout_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("show_chords");
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::addColumn<qsizetype>("padding_lines");

    // Hidden chord lines leave blank lines that are not compacted again; the header takes
    // them all and becomes longer than a page.
    const QString long_intro = u"[Intro]\n\nG\n\nC\n\nD\n\nE\n\nla"_qs;
    // With the four chord lines hidden, the five blanks around them follow the header directly.
    // Header, blanks and "la" make a unit of seven lines, one more than a page holds.
    const QStringList five_blanks(5, QString());
    QTest::newRow("a long unit at the top of a page runs on")
        << long_intro << false
        << QList<QStringList>{QStringList{u"[Intro]"_qs} + five_blanks, {u"la"_qs}} << qsizetype(0);
    // After "x" five lines are free, too few for the unit of seven, so five padding lines fill the
    // page. The unit starts on a fresh page although it cannot fit there either, and its seventh
    // line runs on to a third.
    QTest::newRow("a long unit inside a page moves, then runs on")
        << u"x\n"_qs + long_intro << false
        << QList<QStringList>{QStringList{u"x"_qs} + five_blanks,
                              QStringList{u"[Intro]"_qs} + five_blanks,
                              {u"la"_qs}}
        << qsizetype(5);
    // Three lines are used and the header with its chord pair needs three more: 3 + 3 = 6 fills
    // the page without padding.
    QTest::newRow("a unit that fits exactly is not moved")
        << u"a\nb\nc\n[Chorus]\nC  G\nla\nnext"_qs << true
        << QList<QStringList>{{u"a"_qs, u"b"_qs, u"c"_qs, u"[Chorus]"_qs, u"C  G"_qs, u"la"_qs},
                              {u"next"_qs}}
        << qsizetype(0);
    // Hiding the chords leaves blank, la, blank. The blank at the start stays and the one at the
    // end goes.
    QTest::newRow("blank lines go from the end only")
        << u"G\n\nla\n\nC\nD"_qs << false << QList<QStringList>{{u""_qs, u"la"_qs}} << qsizetype(0);
}

void TestPaginator::layout() {
    QFETCH(QString, text);
    QFETCH(bool, show_chords);
    QFETCH(QList<QStringList>, pages);
    QFETCH(qsizetype, padding_lines);
    const PaginationResult result = paginate_text(text, 6, 55, true, show_chords);
    QCOMPARE(result.pages, pages);
    QCOMPARE(result.lines, joined(pages));
    QCOMPARE(result.padding_lines, padding_lines);
}

void TestPaginator::long_lines_count_code_points_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max_characters");
    QTest::addColumn<QList<qsizetype>>("long_lines");

    // This character lies outside the basic plane and takes two UTF-16 units, so 55 of them have a
    // QString size of 110. A limit tested against size() would wrongly report the first row.
    const QString emoji = u"\U0001F3B8"_qs;
    QTest::newRow("55 emoji fit in 55") << emoji.repeated(55) << 55 << QList<qsizetype>();
    QTest::newRow("56 emoji do not") << emoji.repeated(56) << 55 << QList<qsizetype>{1};
    // Each pair shows as one letter but is two code points: 28 pairs make 56, one over the limit.
    QTest::newRow("a combining mark counts")
        << u"e\u0301"_qs.repeated(28) << 55 << QList<qsizetype>{1};
    QTest::newRow("exactly the limit is not long")
        << QString(30, u'a') + u"\n"_qs + QString(31, u'b') << 30 << QList<qsizetype>{2};
    QTest::newRow("positions count the padding")
        << u"a\nb\nc\nd\ne\n[Chorus]\nla la la"_qs << 2 << QList<qsizetype>{7, 8};
    QTest::newRow("zero marks every line that is not empty")
        << u"a\n\nb"_qs << 0 << QList<qsizetype>{1, 3};
    // A line is long when its length is greater than the limit, and an empty line's 0 is greater
    // than -1.
    QTest::newRow("a negative limit marks every line")
        << u"a\n\nb"_qs << -1 << QList<qsizetype>{1, 2, 3};
}

void TestPaginator::long_lines_count_code_points() {
    QFETCH(QString, text);
    QFETCH(int, max_characters);
    QFETCH(QList<qsizetype>, long_lines);
    QCOMPARE(paginate_text(text, 6, max_characters).long_line_numbers, long_lines);
}

// A chord line moved once is taken again for each line like it: each must still count the
// chords that could not keep their column, and read the same.
void TestPaginator::repeated_chord_lines_each_count_their_moves() {
    PaginationOptions options;
    options.transpose = 1;
    // Only one space separates C and D. A semitone up, the first name takes two characters and
    // fills that space, so the second chord has to shift to stay apart from it.
    const QString pair = u"C D   G\nla la la\n"_qs;
    const PaginationResult once = paginate_text(pair, options);
    // If nothing moved, the comparison of the thrice-repeated song would hold as 0 = 3 * 0 and
    // prove nothing.
    QVERIFY(once.moved_chords > 0);
    const PaginationResult thrice = paginate_text(pair.repeated(3), options);
    QCOMPARE(thrice.moved_chords, 3 * once.moved_chords);
    QCOMPARE(thrice.lines.count(once.lines.constFirst()), 3);
}

// The converter's JSON is written from a walk over the layout: it must give every line and
// every figure that paginate_text gives, under the options that change the table.
void TestPaginator::a_walk_gives_the_lines_of_paginate_text_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<PaginationOptions>("options");
    PaginationOptions nashville;
    nashville.lines_per_page = 6;
    nashville.transpose = 3;
    nashville.write_chords = WrittenChords::nashville;
    PaginationOptions wrapped;
    wrapped.lines_per_page = 8;
    wrapped.max_characters = 20;
    wrapped.wrap = true;
    PaginationOptions hidden_with_breaks;
    hidden_with_breaks.lines_per_page = 6;
    hidden_with_breaks.show_chords = false;
    hidden_with_breaks.form_feed_breaks_page = true;
    PaginationOptions sounding;
    sounding.sounding = true;
    sounding.spelling = Spelling::flats;
    const QDir folder(data_folder());
    for (const QString& name : folder.entryList({u"*.input.txt"_qs}, QDir::Files, QDir::Name)) {
        const QString text = QString::fromUtf8(read_bytes(folder.filePath(name)));
        const QString song = name.section(u'.', 0, 0);
        QTest::addRow("%s, nashville", qPrintable(song)) << text << nashville;
        QTest::addRow("%s, wrapped", qPrintable(song)) << text << wrapped;
        QTest::addRow("%s, hidden chords", qPrintable(song)) << text << hidden_with_breaks;
        QTest::addRow("%s, sounding", qPrintable(song)) << text << sounding;
        // section counts from 0 and includes its end, so the form feed goes in as a line of its
        // own after the first nine lines of the song.
        const QString broken = text.section(u'\n', 0, 8) + u"\n\f\n"_qs + text.section(u'\n', 9);
        QTest::addRow("%s, a forced page break", qPrintable(song)) << broken << hidden_with_breaks;
    }
}

// Runs the same text and options through both routes. The walk hands its lines one by one to the
// callback and returns just the figures, so lines and pages in its result must stay empty. A
// figure added to PaginationResult needs a comparison here as well.
void TestPaginator::a_walk_gives_the_lines_of_paginate_text() {
    QFETCH(QString, text);
    QFETCH(PaginationOptions, options);
    const PaginationResult expected = paginate_text(text, options);
    QStringList lines;
    const SongLayout layout = song_layout(text, options);
    // The callback gets a view, which does not own its characters; toString makes the copy that is
    // kept for the comparison after the walk.
    const PaginationResult walked = walk_song_layout(
        layout, options, [&lines](QStringView line) { lines.append(line.toString()); });
    QCOMPARE(lines, expected.lines);
    QVERIFY(walked.lines.isEmpty() && walked.pages.isEmpty());
    QCOMPARE(walked.chord_pairs, expected.chord_pairs);
    QCOMPARE(walked.padding_lines, expected.padding_lines);
    QCOMPARE(walked.removed_page_labels, expected.removed_page_labels);
    QCOMPARE(walked.long_line_numbers, expected.long_line_numbers);
    QCOMPARE(walked.wrapped_lines, expected.wrapped_lines);
    QCOMPARE(walked.capo, expected.capo);
    QCOMPARE(walked.moved_chords, expected.moved_chords);
    QCOMPARE(walked.unmoved, expected.unmoved);
}

QTEST_GUILESS_MAIN(TestPaginator)
#include "test_paginator.moc"
