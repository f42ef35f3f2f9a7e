#include "layout/shared_lines.h"

#include <QTest>
#include <memory>
#include <vector>

using namespace lirovan;

namespace {

qsizetype units_of(const QStringList& lines) {
    qsizetype units = 0;
    for (const QString& line : lines) {
        units += line.size();
    }
    return units;
}

// The lines as the store gives them, told exactly what comes.
std::vector<QString> added(const QStringList& lines) {
    SharedLines store(units_of(lines) + lines.size());
    std::vector<QString> made;
    for (const QString& line : lines) {
        made.push_back(store.add(line));
    }
    return made;
}

} // namespace

class TestSharedLines : public QObject {
    Q_OBJECT
private slots:
    void gives_each_line_as_it_is_data();
    void gives_each_line_as_it_is();
    void lines_share_one_buffer();
    void a_changed_line_leaves_the_others();
    void the_last_line_left_grows_alone_data();
    void the_last_line_left_grows_alone();
    void lines_outlive_the_store();
    void many_lines_fill_block_after_block_data();
    void many_lines_fill_block_after_block();
    void a_short_guess_still_gives_every_line();
};

void TestSharedLines::gives_each_line_as_it_is_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("ascii") << QStringList{u"[Chorus]"_qs, u"Am  G"_qs, u"Hold on"_qs};
    QTest::newRow("blank lines between") << QStringList{u"a"_qs, QString(), u""_qs, u"b"_qs};
    QTest::newRow("surrogate pairs and marks")
        << QStringList{u"\U0001D11E clef"_qs, u"e\u0301"_qs, u"\u00E9t\u00E9"_qs};
    QTest::newRow("a NUL inside a line") << QStringList{QString(u"a\0b"_qs), u"c"_qs};
    QTest::newRow("one character each") << QStringList{u"x"_qs, u"y"_qs, u"z"_qs};
    QTest::newRow("a long line") << QStringList{QString(5000, u'-'), u"end"_qs};
}

// Qt reads a string it owns up to its NUL (utf16() trusts it), so each part needs its own.
void TestSharedLines::gives_each_line_as_it_is() {
    QFETCH(QStringList, lines);
    const std::vector<QString> made = added(lines);
    QCOMPARE(qsizetype(made.size()), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = made[std::size_t(i)];
        QCOMPARE(line, lines[i]);
        QCOMPARE(line.size(), lines[i].size());
        QCOMPARE(line.utf16()[line.size()], u'\0');
        QVERIFY(!line.isNull()); // as a copy of a line of the text is
    }
}

void TestSharedLines::lines_share_one_buffer() {
    const std::vector<QString> made = added({u"one"_qs, u"two"_qs, u"three"_qs});
    QVERIFY(made[0].isSharedWith(made[1]));
    QVERIFY(made[1].isSharedWith(made[2]));
    QVERIFY(made[0].constData() + 4 == made[1].constData()); // one after the other, NUL between
}

void TestSharedLines::a_changed_line_leaves_the_others() {
    std::vector<QString> made = added({u"Am"_qs, u"hold on"_qs, u"G"_qs, u"home"_qs});
    made[0].append(u" more and more text than the buffer could hold after it"_qs);
    made[1].prepend(u">> "_qs);
    made[2][0] = u'C';
    made[3].resize(2);
    QCOMPARE(made[0], u"Am more and more text than the buffer could hold after it"_qs);
    QCOMPARE(made[1], u">> hold on"_qs);
    QCOMPARE(made[2], u"C"_qs);
    QCOMPARE(made[3], u"ho"_qs);
    QVERIFY(!made[0].isSharedWith(made[3]));
}

void TestSharedLines::the_last_line_left_grows_alone_data() {
    QTest::addColumn<int>("kept");
    QTest::newRow("the block's first line") << 0; // Qt may reallocate the block itself
    QTest::newRow("a line in the middle") << 1;
    QTest::newRow("the block's last line") << 2;
}

// Once nothing else holds the block, Qt may change the survivor in place, over what the dead
// lines used, or shrink the block to it; the address sanitizer watches that this stays
// inside the block.
void TestSharedLines::the_last_line_left_grows_alone() {
    QFETCH(int, kept);
    const QStringList lines = {u"first"_qs, u"middle"_qs, u"last"_qs};
    QString survivor;
    {
        const std::vector<QString> made = added(lines);
        survivor = made[std::size_t(kept)];
    }
    QVERIFY(survivor.isDetached());
    survivor.squeeze();
    QCOMPARE(survivor, lines[kept]);
    survivor.append(u"!"_qs);
    survivor.prepend(u"<"_qs);
    QCOMPARE(survivor, u"<"_qs + lines[kept] + u"!"_qs);
    survivor.append(QString(1000, u'+'));
    QCOMPARE(survivor.size(), lines[kept].size() + 1002);
    QVERIFY(survivor.startsWith(u"<"_qs + lines[kept] + u"!+"_qs));
    QCOMPARE(survivor.utf16()[survivor.size()], u'\0');
}

void TestSharedLines::lines_outlive_the_store() {
    auto store = std::make_unique<SharedLines>(20);
    const QString verse = store->add(u"verse"_qs);
    const QString chorus = store->add(u"chorus"_qs);
    store.reset();
    QCOMPARE(verse, u"verse"_qs);
    QCOMPARE(chorus, u"chorus"_qs);
}

// Far more text than one block holds: every line stays itself across the blocks' seams, and
// a long text takes blocks of the same size as a short one, which the allocator reuses.
void TestSharedLines::many_lines_fill_block_after_block_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("far");
    QTest::addColumn<bool>("far_shares");
    QTest::newRow("small blocks") << 20'000 << 10 << 5'000 << false;
    QTest::newRow("a long text") << 100'000 << 90 << 40'000 << false;
}

void TestSharedLines::many_lines_fill_block_after_block() {
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(int, far);
    QFETCH(bool, far_shares);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines.append(QStringLiteral("line %1").arg(i).leftJustified(width, u'.'));
    }
    lines.append(QString(40'000, u'='));
    lines.append(u"after the long one"_qs);
    const std::vector<QString> made = added(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(made[std::size_t(i)], lines[i]);
        QCOMPARE(made[std::size_t(i)].utf16()[lines[i].size()], u'\0');
    }
    QVERIFY(made[0].isSharedWith(made[1]));
    QCOMPARE(made[0].isSharedWith(made[std::size_t(far)]), far_shares);
    QVERIFY(!made.front().isSharedWith(made.back()));
}

void TestSharedLines::a_short_guess_still_gives_every_line() {
    SharedLines store(0);
    const QString first = store.add(u"abc"_qs);
    const QString second = store.add(u"defg"_qs);
    QCOMPARE(first, u"abc"_qs);
    QCOMPARE(second, u"defg"_qs);
    QCOMPARE(SharedLines(2).add(u"a longer line than guessed"_qs),
             u"a longer line than guessed"_qs);
}

QTEST_APPLESS_MAIN(TestSharedLines)
#include "test_shared_lines.moc"
