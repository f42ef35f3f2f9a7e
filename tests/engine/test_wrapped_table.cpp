// Cutting the long lines of a song in chunks, side by side, must give the very lines and
// units that one pass gives, wherever the seams between the chunks fall.
#include "cleaned_table.h"
#include "generated_songs.h"
#include "wrapped_table.h"

#include <QTest>

using namespace lirovan;

namespace {

// Checks that wrapping a text in several chunks gives the same result as wrapping it in one. For
// each row of options, generated songs are joined into texts, and each text is cut with one chunk
// for reference, then with more. Each cut builds its own table, so no run sees lines another has
// wrapped.
struct Cut {
    QStringList lines;
    QList<QPair<int, int>> units; // start, size
    qsizetype wrapped_lines = 0;
    // Compares every field, so equal lines with different unit bounds or a different wrapped count
    // still fail.
    bool operator==(const Cut&) const = default;
};

Cut cut(const QString& text, const PaginationOptions& options, std::size_t chunks) {
    LineTable table =
        cleaned_table(text, LineRules{}, options.normalize_smart, options.show_chords, 1);
    // Up to here nothing depends on chunks, so a mismatch between two cuts of one text points to
    // the wrapping step.
    GroupedLines grouped = group_lines(table, true);
    Cut result;
    result.wrapped_lines = wrap_long_units(table, grouped, options, chunks);
    for (const Line& line : table.lines) {
        result.lines.append(line.view().toString());
    }
    for (const UnitSpan& unit : grouped.units) {
        result.units.append({int(unit.start), int(unit.size)});
    }
    return result;
}

PaginationOptions wrapping(int lines_per_page, int max_characters, int indent, bool chords) {
    PaginationOptions options{lines_per_page, max_characters, true, chords};
    options.wrap = true;
    options.wrap_indent = indent;
    return options;
}

} // namespace

class TestWrappedTable : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test by the _data suffix, so rename both together.
    void chunks_cut_as_one_pass_cuts_data();
    void chunks_cut_as_one_pass_cuts();
};

void TestWrappedTable::chunks_cut_as_one_pass_cuts_data() {
    QTest::addColumn<PaginationOptions>("options");
    QTest::newRow("one character a line") << wrapping(6, 1, 0, true);
    QTest::newRow("narrow, indented") << wrapping(16, 12, 2, true);
    QTest::newRow("narrow, chords hidden") << wrapping(16, 12, 0, false);
    QTest::newRow("thirty characters, long pages") << wrapping(40, 30, 4, true);
    QTest::newRow("wide: few lines cut") << wrapping(16, 55, 1, true);
}

// Twenty songs to a text, so that the seams fall between units of every kind.
void TestWrappedTable::chunks_cut_as_one_pass_cuts() {
    QFETCH(PaginationOptions, options);
    // Makes 200 texts without sharing a song number: first = 20 takes songs 20 to 39.
    for (int first = 0; first < 4'000; first += 20) {
        QString text;
        for (int song = first; song < first + 20; ++song) {
            text += test::generated_song(0x3A9ull + quint64(song)) + u'\n';
        }
        const Cut expected = cut(text, options, 1);
        for (const std::size_t chunks : {2, 3, 7}) {
            const Cut actual = cut(text, options, chunks);
            // A failure returns from the test function, so only the row's first mismatch is
            // reported.
            QVERIFY2(actual == expected,
                     qPrintable(QStringLiteral("songs from %1, %2 chunks").arg(first).arg(chunks)));
        }
    }
}

QTEST_GUILESS_MAIN(TestWrappedTable)
#include "test_wrapped_table.moc"
