/*
 * Checks that text put into a LineTable reads back unchanged, whether the table refers to a kept
 * text, copies the line or takes over a string. The tests build lines with numbered_line, put them
 * in by one of these ways, then overwrite, move or drop the source before comparing, so that a
 * view into memory the table doesn't hold would show up as wrong text. Lengths run from nothing to
 * 70,000 characters to cross the table's block and length limits. The last test checks the flags
 * stored beside a line's length.
 */
#include "clean/chord_rules.h"
#include "clean/line_table.h"

#include <QTest>
#include <vector>

using namespace lirovan;

namespace {

// A line of the given length whose characters say which line it is.
QString numbered_line(int number, qsizetype length) {
    // Number 1 with length 5 gives "1bbbb". Letter and digit together repeat after 130 numbers, so
    // a mix-up of near neighbours shows, though a line of one character has only its digit.
    QString line(length, QChar(u'a' + number % 26));
    // An empty line has no first character to replace.
    if (length > 0) {
        line[0] = QChar(u'0' + number % 10);
    }
    return line;
}

// Copies each line through one reused buffer, as the cleaning does, and keeps the views.
std::vector<QStringView> copied_in(LineTable& table, const QStringList& lines) {
    std::vector<QStringView> views;
    QString buffer;
    for (const QString& line : lines) {
        buffer = line;
        // Assignment only shares the list's characters. Without its own storage, the buffer would
        // detach during fill and leave the old characters intact, and a table that kept a view
        // instead of copying would still pass.
        buffer.detach();
        views.push_back(table.own_copy(buffer));
        buffer.fill(u'#'); // the caller's next line overwrites the buffer
    }
    return views;
}

void compare_views(const std::vector<QStringView>& views, const QStringList& lines) {
    // A failed QCOMPARE returns from this helper, so the count check keeps the loop from indexing
    // past the views.
    QCOMPARE(qsizetype(views.size()), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(views[std::size_t(i)].toString(), lines[i]);
    }
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which it calls first to
// supply the rows for the slot of the same name.
class TestLineTable : public QObject {
    Q_OBJECT
private slots:
    void copies_keep_their_characters_data();
    void copies_keep_their_characters();
    void copies_survive_the_table_moving();
    void lines_read_back_as_appended_data();
    void lines_read_back_as_appended();
    void a_list_reads_back_as_it_was();
    void a_line_keeps_its_class_and_length_data();
    void a_line_keeps_its_class_and_length();
};

void TestLineTable::copies_keep_their_characters_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one empty line, the table's first copy") << QStringList{QString()};
    QTest::newRow("empty lines between short ones")
        << QStringList{QString(), numbered_line(1, 5), QString(), numbered_line(2, 1), QString()};
    QStringList many;
    // Lengths cycle from 0 to 12, so these lines come to about 240,000 characters with empty ones
    // among them.
    for (int i = 0; i < 40'000; ++i) {
        many.append(numbered_line(i, i % 13));
    }
    QTest::newRow("lines over many blocks") << many;
    QTest::newRow("a line longer than a block between short ones")
        << QStringList{numbered_line(1, 7), numbered_line(2, 70'000), numbered_line(3, 9)};
    QTest::newRow("a line exactly filling what a block has left")
        << QStringList{numbered_line(1, 16 * 1024 - 10), numbered_line(2, 10), numbered_line(3, 4)};
}

void TestLineTable::copies_keep_their_characters() {
    QFETCH(QStringList, lines);
    LineTable table;
    compare_views(copied_in(table, lines), lines);
}

void TestLineTable::copies_survive_the_table_moving() {
    QStringList lines;
    for (int i = 0; i < 5'000; ++i) {
        lines.append(numbered_line(i, 20));
    }
    LineTable first;
    const std::vector<QStringView> views = copied_in(first, lines);
    // The views were taken from first, so moved must stay in scope until they are compared.
    LineTable moved = std::move(first);
    first = LineTable{}; // a moved-from table can be used again
    compare_views(copied_in(first, QStringList{numbered_line(9, 30)}),
                  QStringList{numbered_line(9, 30)});
    // Read last, after first was reset and written to again, so this also shows that neither step
    // touched the older characters.
    compare_views(views, lines);
}

// How a line is put in: a view into a kept text, a copy, or an owned string.
enum class Source { kept, copied, owned };

void TestLineTable::lines_read_back_as_appended_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("sources");
    using enum Source;
    // Sources travel through the test data as int and are cast back in the test's switch.
    const auto all = [](qsizetype count, Source source) { return QList<int>(count, int(source)); };
    QStringList around_long;
    for (const qsizetype length : {1021, 1022, 1023, 1024, 4095, 4096, 4097}) {
        around_long.append(numbered_line(int(length), length));
    }
    QTest::newRow("kept lines around the long size and a page")
        << around_long << all(around_long.size(), kept);
    QTest::newRow("copies around the long size and a page")
        << around_long << all(around_long.size(), copied);
    QTest::newRow("owned lines around the long size and a page")
        << around_long << all(around_long.size(), owned);
    QStringList mixed;
    QList<int> sources;
    for (int i = 0; i < 3'000; ++i) {
        mixed.append(numbered_line(i, i % 7 == 0 ? 20'000 : i % 11));
        sources.append(i % 3);
    }
    QTest::newRow("kept, copied and owned in turn, over many blocks") << mixed << sources;
    // The joined text is three line feeds and "1bb", so the last line starts at offset 3 and shows
    // whether the empty ones shifted it.
    QTest::newRow("empty lines of every source")
        << QStringList{QString(), QString(), QString(), numbered_line(1, 3)}
        << QList<int>{int(kept), int(copied), int(owned), int(kept)};
}

// Lines of every length and source come back as the text they were, read through their
// places; lines that follow one another in a kept text are views into it.
void TestLineTable::lines_read_back_as_appended() {
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, sources);
    LineTable table;
    const QString text = lines.join(u'\n');
    table.keep(text);
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = QStringView(text).sliced(at, lines[i].size());
        // The extra one steps over the line feed put in by join: after a line of 5 characters at
        // 0, the next starts at 6.
        at += lines[i].size() + 1;
        switch (Source(sources[i])) {
        case Source::kept:
            table.append(line, 0);
            break;
        case Source::copied:
            table.append(table.own_copy(line), 0);
            break;
        case Source::owned:
            // The string is a temporary, so only the table can keep its characters alive.
            table.append(table.own(line.toString()), 0);
            break;
        }
    }
    // Reading through the moved table shows that the places stored in the lines still hold after a
    // move.
    LineTable moved = std::move(table);
    QCOMPARE(qsizetype(moved.lines.size()), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray where = "line " + QByteArray::number(i);
        QVERIFY2(moved.view(std::size_t(i)) == lines[i], where);
        QVERIFY2(moved.length(moved.lines[std::size_t(i)]) == lines[i].size(), where);
        QVERIFY2(moved.lines[std::size_t(i)].empty() == lines[i].isEmpty(), where);
    }
}

// A list's short lines are copied and its long ones shared; the list may go meanwhile.
void TestLineTable::a_list_reads_back_as_it_was() {
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        lines.append(numbered_line(i, i % 50 == 0 ? 40'000 : i % 9));
    }
    QStringList copy = lines;
    for (QString& line : copy) {
        // Copying the list shares each string's characters. Unless they are detached, lines would
        // keep them alive after copy is cleared and hide a dangling view.
        line.detach();
    }
    LineTable table = table_of_lines(copy, LineRules{});
    copy.clear();
    QCOMPARE(qsizetype(table.lines.size()), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QVERIFY2(table.view(std::size_t(i)) == lines[i], "line " + QByteArray::number(i));
    }
}

void TestLineTable::a_line_keeps_its_class_and_length_data() {
    QTest::addColumn<qsizetype>("length");
    for (const qsizetype length : {0, 1, 1022, 1023, 70'000}) {
        QTest::addRow("%lld characters", qlonglong(length)) << length;
    }
}

// The class shares the line's bytes with its length: neither may spill into the other.
void TestLineTable::a_line_keeps_its_class_and_length() {
    QFETCH(qsizetype, length);
    LineTable table;
    const QString text = numbered_line(4, length);
    table.keep(text);
    for (int flags = 0; flags < 64; ++flags) {
        Line line = table.line(text, std::uint8_t(flags));
        QCOMPARE(int(line.flags()), flags);
        QCOMPARE(table.length(line), length);
        // Subtracting from 63 flips all six bits, so 5 becomes 58, and over the loop each bit is
        // both set and cleared beside the same length.
        line.set_flags(std::uint8_t(63 - flags));
        QCOMPARE(int(line.flags()), 63 - flags);
        QCOMPARE(table.view(line), QStringView(text));
        // Now the text changes under fixed flags, the reverse of the step before; from 70,000
        // characters the length drops to 3.
        table.set_text(line, table.own_copy(u"abc"));
        QCOMPARE(int(line.flags()), 63 - flags);
        QCOMPARE(table.view(line), u"abc");
    }
}

// No application object is created, as these tests need no event loop.
QTEST_APPLESS_MAIN(TestLineTable)
#include "test_line_table.moc"
