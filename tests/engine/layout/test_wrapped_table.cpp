// Cutting the long lines of a song's table must give the very units that cutting its line
// lists gives: the converter takes the one, the window's tests and callers the other.
#include "clean/clean.h"
#include "generated_songs.h"
#include "layout/cleaned_table.h"
#include "layout/wrap.h"
#include "layout/wrapped_table.h"

#include <QTest>

using namespace lirovan;

namespace {

// Cuts inside the table: wrap_long_units works on the same table that group_lines has grouped. The
// units are copied out as lists only afterwards, so they show the table as the cutting left it.
WrappedUnits cut_table(const QString& text, const PaginationOptions& options) {
    LineTable table = cleaned_table(text, options);
    GroupedLines grouped = group_lines(table, true);
    WrappedUnits result;
    result.wrapped_lines = wrap_long_units(table, grouped, options);
    for_each_unit(table.lines, [&](std::size_t start, std::uint32_t size) {
        QStringList lines;
        for (std::size_t i = start; i < start + size; ++i) {
            lines.append(table.view(i).toString());
        }
        result.units.append(lines);
    });
    return result;
}

// Chord lines are taken out before make_units runs, so the units form from the lines that are
// left. cleaned_table gets the same options and has to arrive at the same lines by itself.
WrappedUnits cut_lists(const QString& text, const PaginationOptions& options) {
    QStringList lines = normalize_text(text, options.normalize_smart);
    if (!options.show_chords) {
        lines = remove_chord_lines(lines);
    }
    return wrap_units(make_units(lines), options.max_characters, options.wrap_indent,
                      options.lines_per_page);
}

// The first four values are set by position, so reordering the leading members of
// PaginationOptions would change these cases; the wrapping is set by name.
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
    void the_table_is_cut_as_its_lists_are_data();
    void the_table_is_cut_as_its_lists_are();
};

void TestWrappedTable::the_table_is_cut_as_its_lists_are_data() {
    QTest::addColumn<PaginationOptions>("options");
    // With a width of one and no indent, a line of two characters is already too long.
    QTest::newRow("one character a line") << wrapping(6, 1, 0, true);
    QTest::newRow("narrow, indented") << wrapping(16, 12, 2, true);
    QTest::newRow("narrow, chords hidden") << wrapping(16, 12, 0, false);
    QTest::newRow("thirty characters, long pages") << wrapping(40, 30, 4, true);
    QTest::newRow("wide: few lines cut") << wrapping(16, 55, 1, true);
}

// Twenty songs to a text, so that units of every kind meet.
void TestWrappedTable::the_table_is_cut_as_its_lists_are() {
    QFETCH(PaginationOptions, options);
    // A song's seed depends on its number alone, so a failure can be repeated: "songs from 40"
    // means songs 40 to 59.
    for (int first = 0; first < 2'000; first += 20) {
        QString text;
        for (int song = first; song < first + 20; ++song) {
            text += test::generated_song(0x3A9ull + quint64(song)) + u'\n';
        }
        const WrappedUnits expected = cut_lists(text, options);
        const WrappedUnits actual = cut_table(text, options);
        const QByteArray context = "songs from " + QByteArray::number(first);
        // The units are compared first, since they show where two cuts differ.
        QVERIFY2(actual.units == expected.units, context);
        QVERIFY2(actual.wrapped_lines == expected.wrapped_lines, context);
    }
}

QTEST_GUILESS_MAIN(TestWrappedTable)
#include "test_wrapped_table.moc"
