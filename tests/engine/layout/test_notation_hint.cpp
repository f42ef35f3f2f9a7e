/*
 * Checks which chord notation notation_hint suggests for a song, given the notation the options
 * already choose. hint_cases reads the cases from a text file, worked_cases_data turns each into a
 * row, and worked_cases compares the hint's name, or "none" when there is no hint, with the
 * expected one.
 */
#include "layout/notation_hint.h"

#include <QFile>
#include <QMap>
#include <QTest>

using namespace lirovan;

namespace {

struct HintCase {
    QString name;
    QMap<QString, QString> keys;
    QStringList lines;
};

QList<HintCase> hint_cases() {
    QFile file(qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/chords/hints.txt"_qs);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<HintCase> cases;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u"## "_qs)) {
            cases.append(HintCase{line.sliced(3), {}, {}});
        } else if (cases.isEmpty() || line.isEmpty() || line.startsWith(u'#')) {
            // Headings are tested first because "## " also starts with '#'. A blank line in a song
            // has to be written as "< ", since a bare empty line is skipped here.
            continue;
        } else if (line.startsWith(u"< "_qs)) {
            cases.last().lines.append(line.sliced(2));
        } else {
            const qsizetype colon = line.indexOf(u':');
            cases.last().keys.insert(line.first(colon), line.sliced(colon + 1).trimmed());
        }
    }
    return cases;
}

} // namespace

class TestNotationHint : public QObject {
    Q_OBJECT
private slots:
    void worked_cases_data() {
        QTest::addColumn<QString>("song");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        const QList<HintCase> cases = hint_cases();
        // hint_cases gives an empty list when the file cannot be opened, so this check makes a
        // missing file a failure.
        QVERIFY(cases.size() >= 5);
        for (const HintCase& c : cases) {
            QTest::newRow(qPrintable(c.name))
                << c.lines.join(u'\n') << c.keys.value(u"chord_names"_qs, u"letters"_qs)
                << c.keys.value(u"hint"_qs);
        }
    }

    void worked_cases() {
        QFETCH(QString, song);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        PaginationOptions options;
        options.chord_names = chord_names_from(chosen).value();
        const std::optional<ChordNames> hint = notation_hint(song, options);
        QCOMPARE(hint ? chord_names_name(*hint) : u"none"_qs, expected);
    }
};

QTEST_GUILESS_MAIN(TestNotationHint)
#include "test_notation_hint.moc"
