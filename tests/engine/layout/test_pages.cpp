// Units on pages, laid out as lines for the window and encoded straight from the table for
// the converter: both must give the same output.
#include "generated_songs.h"
#include "layout/cleaned_table.h"
#include "layout/pages.h"
#include "layout/paginator.h"

#include <QTest>

using namespace lirovan;
using namespace lirovan::test;

class TestPages : public QObject {
    Q_OBJECT
private slots:
    void encoding_the_table_gives_the_bytes_of_the_lines_data();
    void encoding_the_table_gives_the_bytes_of_the_lines();
    void encoding_the_table_ends_where_the_last_text_does_data();
    void encoding_the_table_ends_where_the_last_text_does();
};

void TestPages::encoding_the_table_gives_the_bytes_of_the_lines_data() {
    QTest::addColumn<int>("lines_per_page");
    QTest::addColumn<int>("max_characters");
    QTest::addColumn<bool>("show_chords");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("short pages, Windows-1252") << 6 << 20 << true << u"cp1252"_qs;
    QTest::newRow("short pages, UTF-8, chords hidden") << 6 << 20 << false << u"utf-8"_qs;
    QTest::newRow("the usual page, every line long") << 16 << 1 << true << u"cp1252"_qs;
    QTest::newRow("long pages, UTF-8") << 40 << 55 << true << u"utf-8"_qs;
}

// The converter encodes straight from the table: the page position, the line numbers of long
// and replaced lines and the bytes must be those of the laid-out line list.
void TestPages::encoding_the_table_gives_the_bytes_of_the_lines() {
    QFETCH(int, lines_per_page);
    QFETCH(int, max_characters);
    QFETCH(bool, show_chords);
    QFETCH(QString, encoding);
    for (int first = 0; first < 3'000; first += 30) {
        QString text;
        for (int song = first; song < first + 30; ++song) {
            text += generated_song(0xE4Cull + quint64(song)) + u'\n';
        }
        const PaginationOptions options{lines_per_page, max_characters, true, show_chords};
        LineTable table = cleaned_table(text, options);
        const GroupedLines grouped = group_lines(table);
        const PaginationResult laid = lay_out(table, grouped, options);
        const EncodedOutput expected = encode_output_checked(laid.lines, encoding);
        QVERIFY(expected.replaced > 0 || encoding == u"utf-8"_qs);
        const PaginatedOutput actual = encode_laid_out(table, options, encoding);
        const QByteArray context = "songs from " + QByteArray::number(first);
        QVERIFY2(actual.encoded.bytes == expected.bytes, context);
        QVERIFY2(actual.encoded.replaced == expected.replaced, context);
        QVERIFY2(actual.encoded.first_replaced_line == expected.first_replaced_line, context);
        QVERIFY2(actual.long_line_numbers == laid.long_line_numbers, context);
    }
}

void TestPages::encoding_the_table_ends_where_the_last_text_does_data() {
    QTest::addColumn<QString>("text");
    // A removed label leaves the blank line before it, which the header's unit then holds.
    QTest::newRow("a header's blank line at the end")
        << u"Am G\nwords\nC\nmore\n[Outro]\n\nPage 2/2\n"_qs;
    QTest::newRow("a header alone at the end") << u"Am G\nwords\nC\nmore\n[Outro]\n"_qs;
    QTest::newRow("text in the first unit only") << u"words\n\nPage 1/3\n\nPage 2/3\n"_qs;
    QTest::newRow("no text at all") << u"Page 1/2\n\nPage 2/2\n"_qs;
}

// Trailing blank lines are never written, however the units before them end.
void TestPages::encoding_the_table_ends_where_the_last_text_does() {
    QFETCH(QString, text);
    const PaginationOptions options{6, 55};
    LineTable table = cleaned_table(text, options);
    group_lines(table);
    const PaginatedOutput actual = encode_laid_out(table, options, u"cp1252"_qs);
    QCOMPARE(actual.encoded.bytes, encode_output(paginate_text(text, 6).lines, u"cp1252"_qs));
}

QTEST_GUILESS_MAIN(TestPages)
#include "test_pages.moc"
