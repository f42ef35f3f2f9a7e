/*
 * Checks how judge_drop decides about dropped data, one table row for each kind of drop. A row
 * names the kind, the test builds matching QMimeData around a real file in a temporary folder, and
 * the verdict must then hold either the path to open or the reason for refusing. No widget is
 * involved, so a main without a GUI is enough.
 */
#include "drops.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace lirovan;

class TestDrops : public QObject {
    Q_OBJECT

private slots:
    void judges_what_was_dropped_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("opens");
        // Compared only for drops that do not open; the rows that open carry not_file as a mere
        // filler.
        QTest::addColumn<DropProblem>("problem");
        QTest::newRow("one file") << "file" << true << DropProblem::not_file;
        // Not there any more: opening it gives the open command's own box.
        QTest::newRow("one missing file") << "missing" << true << DropProblem::not_file;
        QTest::newRow("two files") << "two" << false << DropProblem::several;
        QTest::newRow("a folder") << "folder" << false << DropProblem::folder;
        QTest::newRow("a web address") << "web" << false << DropProblem::not_file;
        QTest::newRow("plain text") << "text" << false << DropProblem::not_file;
        QTest::newRow("nothing usable") << "empty" << false << DropProblem::not_file;
    }

    void judges_what_was_dropped() {
        QFETCH(QString, what);
        QFETCH(bool, opens);
        QFETCH(DropProblem, problem);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("song.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[Verse]\n");
        out.close();

        QMimeData data;
        QString expected = file;
        if (what == "file") {
            data.setUrls({QUrl::fromLocalFile(file)});
        } else if (what == "missing") {
            expected = dir.filePath(QStringLiteral("gone.txt"));
            data.setUrls({QUrl::fromLocalFile(expected)});
        } else if (what == "two") {
            // The same file twice is still refused as several: the number of URLs decides, not the
            // number of different files.
            data.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
        } else if (what == "folder") {
            data.setUrls({QUrl::fromLocalFile(dir.path())});
        } else if (what == "web") {
            data.setUrls({QUrl(QStringLiteral("https://example.org/song.txt"))});
        } else if (what == "text") {
            // The text is the path of an existing file, yet text that is not a URL must not open
            // it.
            data.setText(file);
        }

        // The "empty" row matches no branch above, so its data arrives here with nothing set.
        const DropVerdict verdict = judge_drop(data);
        QCOMPARE(verdict.path.has_value(), opens);
        if (opens) {
            QCOMPARE(*verdict.path, expected);
        } else {
            QCOMPARE(verdict.problem, problem);
        }
    }
};

QTEST_GUILESS_MAIN(TestDrops)
#include "test_drops.moc"
