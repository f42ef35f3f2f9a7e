#include "shared_lines.h"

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

// The lines as the store gives them, with room for exactly these.
std::vector<QString> added(const QStringList& lines) {
    SharedLines store(units_of(lines), lines.size());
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
    void the_last_line_left_grows_alone();
    void lines_outlive_the_store();
    void past_its_room_it_copies();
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

// Once nothing else holds the buffer, Qt may grow the survivor in place over what the dead
// lines used; the address sanitizer watches that this stays inside the buffer.
void TestSharedLines::the_last_line_left_grows_alone() {
    QString survivor;
    {
        std::vector<QString> made = added({u"first"_qs, u"middle"_qs, u"last"_qs});
        survivor = made[1];
    }
    QVERIFY(survivor.isDetached());
    survivor.append(u"!"_qs);
    survivor.prepend(u"<"_qs);
    QCOMPARE(survivor, u"<middle!"_qs);
    survivor.append(QString(1000, u'+'));
    QCOMPARE(survivor.size(), 1008);
    QVERIFY(survivor.startsWith(u"<middle!+"_qs));
    QCOMPARE(survivor.utf16()[survivor.size()], u'\0');
}

void TestSharedLines::lines_outlive_the_store() {
    auto store = std::make_unique<SharedLines>(20, 2);
    const QString verse = store->add(u"verse"_qs);
    const QString chorus = store->add(u"chorus"_qs);
    store.reset();
    QCOMPARE(verse, u"verse"_qs);
    QCOMPARE(chorus, u"chorus"_qs);
}

void TestSharedLines::past_its_room_it_copies() {
    SharedLines store(4, 1); // "abc", its NUL and one unit more
    const QString first = store.add(u"abc"_qs);
    const QString second = store.add(u"d"_qs); // needs two units, one is left
    QCOMPARE(first, u"abc"_qs);
    QCOMPARE(second, u"d"_qs);
    QVERIFY(!second.isSharedWith(first));
    QCOMPARE(SharedLines(0, 0).add(u"x"_qs), u"x"_qs);
}

QTEST_APPLESS_MAIN(TestSharedLines)
#include "test_shared_lines.moc"
