/*
 * Builds QMimeData by hand and checks how judge_drop rules on it: the paths to open, or the
 * problem to report. Each table row carries a keyword that the test body turns into URLs, text or
 * nothing, next to a real file in a temporary folder. No window or real drag takes part, so the
 * verdict is tested apart from the code that acts on it.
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
        QTest::addColumn<int>("opens"); // how many files the drop opens
        QTest::addColumn<DropProblem>("problem");
        // The problem column counts only where opens is 0; in rows that open something it is a
        // filler and is not compared.
        QTest::newRow("one file") << "file" << 1 << DropProblem::not_file;
        // Not there any more: opening it gives the open command's own box.
        QTest::newRow("one missing file") << "missing" << 1 << DropProblem::not_file;
        QTest::newRow("two files, in the drop's order") << "two" << 2 << DropProblem::not_file;
        QTest::newRow("a folder") << "folder" << 0 << DropProblem::folder;
        // Taking the file alone would leave the folder out without a word.
        QTest::newRow("a file and a folder") << "file and folder" << 0 << DropProblem::folder;
        // One web address spoils the whole drop, as a folder does: the local file beside it is not
        // opened either.
        QTest::newRow("a file and a web address") << "file and web" << 0 << DropProblem::not_file;
        QTest::newRow("a web address") << "web" << 0 << DropProblem::not_file;
        QTest::newRow("plain text") << "text" << 0 << DropProblem::not_file;
        // No branch below handles "empty", so the mime data keeps neither URLs nor text.
        QTest::newRow("nothing usable") << "empty" << 0 << DropProblem::not_file;
    }

    void judges_what_was_dropped() {
        QFETCH(QString, what);
        QFETCH(int, opens);
        QFETCH(DropProblem, problem);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("song.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[Verse]\n");
        out.close();

        QMimeData data;
        // The default for a single file; rows that open other paths replace it. Rows with opens at
        // 0 do not look at it.
        QStringList expected{file};
        const QString second = dir.filePath(QStringLiteral("another.txt"));
        if (what == "file") {
            data.setUrls({QUrl::fromLocalFile(file)});
        } else if (what == "missing") {
            expected = {dir.filePath(QStringLiteral("gone.txt"))};
            data.setUrls({QUrl::fromLocalFile(expected[0])});
        } else if (what == "two") {
            // The second path is not created on disk, so this row too needs a verdict that does
            // not ask whether the file exists.
            expected = {second, file};
            data.setUrls({QUrl::fromLocalFile(second), QUrl::fromLocalFile(file)});
        } else if (what == "file and folder") {
            data.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(dir.path())});
        } else if (what == "file and web") {
            data.setUrls(
                {QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.org/a"))});
        } else if (what == "folder") {
            data.setUrls({QUrl::fromLocalFile(dir.path())});
        } else if (what == "web") {
            data.setUrls({QUrl(QStringLiteral("https://example.org/song.txt"))});
        } else if (what == "text") {
            // The text is the path of a file that exists, yet a path as plain text must not count
            // as a dropped file.
            data.setText(file);
        }

        const DropVerdict verdict = judge_drop(data);
        QCOMPARE(verdict.paths.size(), opens);
        if (opens > 0) {
            QCOMPARE(verdict.paths, expected);
        } else {
            QCOMPARE(verdict.problem, problem);
        }
    }
};

QTEST_GUILESS_MAIN(TestDrops)
#include "test_drops.moc"
