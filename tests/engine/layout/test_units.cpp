// Lines that must stay together: a chord line with its lyric, a header with what follows.
#include "layout/units.h"

#include <QTest>

using namespace lirovan;

namespace {

// For cases where nothing attaches: each line becomes a unit of its own, so {"Am", "", "la"} gives
// {{"Am"}, {""}, {"la"}}.
QList<QStringList> single_lines(const QStringList& lines) {
    QList<QStringList> units;
    for (const QString& line : lines) {
        units.append(QStringList{line});
    }
    return units;
}

} // namespace

class TestUnits : public QObject {
    Q_OBJECT
private slots:
    void units_data();
    void units();
};

void TestUnits::units_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<QStringList>>("expected");
    // The rows write their counts as qsizetype(...) because Qt Test checks a streamed value's type
    // against its column, and a bare 0 would be an int.
    QTest::addColumn<qsizetype>("chord_pairs");

    QTest::newRow("a lyric under a header is attached, not paired")
        << QStringList{u"[Chorus]"_qs, u"Hold on"_qs}
        << QList<QStringList>{{u"[Chorus]"_qs, u"Hold on"_qs}} << qsizetype(0);
    QTest::newRow("a chord pair under a header")
        << QStringList{u"[Chorus]"_qs, u"C G"_qs, u"Hold on"_qs, u"la"_qs}
        << QList<QStringList>{{u"[Chorus]"_qs, u"C G"_qs, u"Hold on"_qs}, {u"la"_qs}}
        << qsizetype(1);
    // Empty lines join the header's unit without ending its search for something to attach to, so
    // the pair after two of them still comes in.
    QTest::newRow("empty lines, then the next unit")
        << QStringList{u"[Chorus]"_qs, u""_qs, u""_qs, u"C G"_qs, u"Hold on"_qs}
        << QList<QStringList>{{u"[Chorus]"_qs, u""_qs, u""_qs, u"C G"_qs, u"Hold on"_qs}}
        << qsizetype(1);
    // A line of spaces counts as the unit that follows the header. It uses up the attachment, and
    // "la" starts afresh.
    QTest::newRow("a line of spaces is not an empty line")
        << QStringList{u"[Chorus]"_qs, u"  "_qs, u"la"_qs}
        << QList<QStringList>{{u"[Chorus]"_qs, u"  "_qs}, {u"la"_qs}} << qsizetype(0);
    QTest::newRow("a header at the end stays alone")
        << QStringList{u"la"_qs, u"[Outro]"_qs} << QList<QStringList>{{u"la"_qs}, {u"[Outro]"_qs}}
        << qsizetype(0);
    QTest::newRow("a header followed only by empty lines")
        << QStringList{u"[Outro]"_qs, u""_qs, u""_qs}
        << QList<QStringList>{{u"[Outro]"_qs, u""_qs, u""_qs}} << qsizetype(0);
    // "[Verse 1]" is what "[Intro]" attaches to. Attachment does not chain, or "la" would end up
    // in the same unit.
    QTest::newRow("an absorbed header absorbs nothing")
        << QStringList{u"[Intro]"_qs, u""_qs, u"[Verse 1]"_qs, u"la"_qs}
        << QList<QStringList>{{u"[Intro]"_qs, u""_qs, u"[Verse 1]"_qs}, {u"la"_qs}} << qsizetype(0);
    QTest::newRow("a chord line over a blank line stays alone")
        << QStringList{u"Am"_qs, u""_qs, u"la"_qs} << single_lines({u"Am"_qs, u""_qs, u"la"_qs})
        << qsizetype(0);
    // "Chorus" acts as a header without brackets. It takes "la" and is not treated as the lyric of
    // "Am", so no pair is counted.
    QTest::newRow("a chord line over a header stays alone")
        << QStringList{u"Am"_qs, u"Chorus"_qs, u"la"_qs}
        << QList<QStringList>{{u"Am"_qs}, {u"Chorus"_qs, u"la"_qs}} << qsizetype(0);
    QTest::newRow("a chord line over a line of spaces stays alone")
        << QStringList{u"Am"_qs, u"   "_qs} << single_lines({u"Am"_qs, u"   "_qs}) << qsizetype(0);
    QTest::newRow("a chord line at the end stays alone")
        << QStringList{u"la"_qs, u"x2"_qs} << single_lines({u"la"_qs, u"x2"_qs}) << qsizetype(0);
    // "Am  G" and "C" are joined with four spaces between chords and pair with "one". In the later
    // run "F" stays alone and "G" pairs with "two", which makes two pairs.
    QTest::newRow("only the first run of chord lines merges")
        << QStringList{u"la"_qs, u"Am  G"_qs, u"C"_qs, u"one"_qs, u"F"_qs, u"G"_qs, u"two"_qs}
        << QList<QStringList>{{u"la"_qs},
                              {u"Am    G    C"_qs, u"one"_qs},
                              {u"F"_qs},
                              {u"G"_qs, u"two"_qs}}
        << qsizetype(2);
    // The four-space joining applies to a run of several lines; a lone chord line keeps its
    // two-space gaps, which place the chords over the lyric.
    QTest::newRow("a single opening chord line keeps its spacing")
        << QStringList{u"G  D  Em"_qs, u"la"_qs} << QList<QStringList>{{u"G  D  Em"_qs, u"la"_qs}}
        << qsizetype(1);
    // Joined, these two chord lines read as one bracketed header, and act as one.
    QTest::newRow("a merged block that reads as a header")
        << QStringList{u"[ A A A A"_qs, u"A A A A ]"_qs, u"la"_qs}
        << QList<QStringList>{{u"[    A    A    A    A    A    A    A    A    ]"_qs, u"la"_qs}}
        << qsizetype(0);
    // With "Page 1/2" gone, "Am" and "G" are neighbours and merge into one chord line. Merging
    // first would leave "Am" cut off from "G".
    QTest::newRow("page labels go before chord lines are merged")
        << QStringList{u"Am"_qs, u"Page 1/2"_qs, u"G"_qs, u"la"_qs}
        << QList<QStringList>{{u"Am    G"_qs, u"la"_qs}} << qsizetype(1);
    QTest::newRow("nothing") << QStringList() << QList<QStringList>() << qsizetype(0);
}

void TestUnits::units() {
    QFETCH(QStringList, lines);
    QFETCH(QList<QStringList>, expected);
    QFETCH(qsizetype, chord_pairs);
    const Units result = make_units(lines);
    QCOMPARE(result.units, expected);
    QCOMPARE(result.chord_pairs, chord_pairs);
}

QTEST_GUILESS_MAIN(TestUnits)
#include "test_units.moc"
