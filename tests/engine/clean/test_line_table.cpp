#include "clean/line_table.h"

#include <QTest>
#include <vector>

using namespace lirovan;

namespace {

// A line of the given length whose characters say which line it is.
QString numbered_line(int number, qsizetype length) {
    QString line(length, QChar(u'a' + number % 26));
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
        buffer.detach();
        views.push_back(table.own_copy(buffer));
        buffer.fill(u'#'); // the caller's next line overwrites the buffer
    }
    return views;
}

void compare_views(const std::vector<QStringView>& views, const QStringList& lines) {
    QCOMPARE(qsizetype(views.size()), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(views[std::size_t(i)].toString(), lines[i]);
    }
}

} // namespace

class TestLineTable : public QObject {
    Q_OBJECT
private slots:
    void copies_keep_their_characters_data();
    void copies_keep_their_characters();
    void copies_survive_the_table_moving();
};

void TestLineTable::copies_keep_their_characters_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one empty line, the table's first copy") << QStringList{QString()};
    QTest::newRow("empty lines between short ones")
        << QStringList{QString(), numbered_line(1, 5), QString(), numbered_line(2, 1), QString()};
    QStringList many;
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
    LineTable moved = std::move(first);
    first = LineTable{}; // a moved-from table can be used again
    compare_views(copied_in(first, QStringList{numbered_line(9, 30)}),
                  QStringList{numbered_line(9, 30)});
    compare_views(views, lines);
}

QTEST_APPLESS_MAIN(TestLineTable)
#include "test_line_table.moc"
