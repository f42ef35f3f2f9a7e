// Batches of many songs: the line that ends a run that warned, and --quiet.

#include "converter_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lirovan::test;

namespace {

// Its lines stay far below 55 characters, so it draws no warning at the usual width. "Walking on"
// has 10, so the same song does draw one under -c 8.
QByteArray short_song(int i) {
    return QStringLiteral("Song %1\nG    D\nWalking on\n").arg(i).toUtf8();
}

// The 70 x are one word without a blank: too long for a line of 55 characters, and with no place
// where --wrap could break it. The song therefore warns with and without --wrap.
QByteArray long_song() {
    return "G    D\n" + QByteArray(70, 'x') + "\n";
}

} // namespace

class TestCliBatch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no run sees
    // the input or the out folder of another.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void a_batch_that_warned_ends_in_a_summary_data() {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("summary"); // empty: none
        // a.txt to d.txt are converted in each row, and b.txt and c.txt are the long ones: 4
        // written, 2 too long.
        QTest::newRow("long lines")
            << QStringList{}
            << QStringLiteral("lirovan-paginate: 4 songs written, 2 with lines longer than 55 "
                              "characters: try --wrap\n");
        // At 8 characters the 10 of "Walking on" are too many as well, so a.txt and d.txt join the
        // count and 2 becomes 4.
        QTest::newRow("a narrower display")
            << QStringList{QStringLiteral("-c"), QStringLiteral("8")}
            << QStringLiteral("lirovan-paginate: 4 songs written, 4 with lines longer than 8 "
                              "characters: try --wrap\n");
        // Wrapped, only a word longer than a line is left, which --wrap cannot help.
        QTest::newRow("wrapped already")
            << QStringList{QStringLiteral("--wrap")}
            << QStringLiteral("lirovan-paginate: 4 songs written, 2 with lines longer than 55 "
                              "characters\n");
        // Six inputs: the usual four, lost.txt, and missing.txt, which is never created. Five are
        // written and one is not, and the failure leaves the other counts in the line.
        QTest::newRow("lost characters and a failure")
            << QStringList{QStringLiteral("lost.txt"), QStringLiteral("missing.txt")}
            << QStringLiteral("lirovan-paginate: 5 songs written, 1 not written, 1 with "
                              "characters written as \"?\", 2 with lines longer than 55 "
                              "characters: try --wrap\n");
    }

    void a_batch_that_warned_ends_in_a_summary() {
        QFETCH(QStringList, extra);
        QFETCH(QString, summary);
        write(QStringLiteral("a.txt"), short_song(1));
        write(QStringLiteral("b.txt"), long_song());
        write(QStringLiteral("c.txt"), long_song());
        write(QStringLiteral("d.txt"), short_song(4));
        // CE A9 is a capital omega in UTF-8, the character that ends up as "?". The file exists in
        // each row but is converted only where extra names it. The m also ends the hex escape: a
        // letter from a to f there would be read as part of it.
        write(QStringLiteral("lost.txt"), "\xCE\xA9mega\n");
        const QStringList arguments =
            QStringList{QStringLiteral("-d"),    QStringLiteral("out"),   QStringLiteral("a.txt"),
                        QStringLiteral("b.txt"), QStringLiteral("c.txt"), QStringLiteral("d.txt")} +
            extra;
        const Run result = run_converter(dir_->path(), arguments);
        const QString err = QString::fromUtf8(result.err);
        // The warnings of each song stay, and the summary is the last line.
        QVERIFY2(err.contains(QStringLiteral("lirovan-paginate: b.txt: warning: ")),
                 qPrintable(err));
        QVERIFY2(err.endsWith(summary), qPrintable(err));
        // Counted because endsWith alone would also accept a summary printed twice.
        QCOMPARE(err.count(QStringLiteral("songs written")), 1);
        // Warnings leave the exit code at 0; an input that cannot be converted makes it 1, even
        // though the other songs are written.
        QCOMPARE(result.exit_code, extra.contains(QStringLiteral("missing.txt")) ? 1 : 0);
    }

    // Nothing to sum up: a clean batch says as little as before.
    void a_clean_batch_has_no_summary() {
        write(QStringLiteral("a.txt"), short_song(1));
        write(QStringLiteral("b.txt"), short_song(2));
        const Run result =
            run_converter(dir_->path(), {QStringLiteral("-d"), QStringLiteral("out"),
                                         QStringLiteral("a.txt"), QStringLiteral("b.txt")});
        QCOMPARE(result.exit_code, 0);
        QCOMPARE(result.err, QByteArray());
        // Standard output has one line for each song written, and no further line for the batch.
        QCOMPARE(result.out.count('\n'), 2);
    }

    void one_song_with_warnings_has_no_summary() {
        write(QStringLiteral("b.txt"), long_song());
        const Run result = run_converter(dir_->path(), {QStringLiteral("b.txt")});
        QCOMPARE(result.exit_code, 0);
        // One newline means the song's own warning and nothing after it. The summaries expected
        // above all contain "written,", so the next check rules out each form of them.
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(!result.err.contains("written,"));
    }

    void quiet_keeps_only_errors() {
        write(QStringLiteral("a.txt"), short_song(1));
        write(QStringLiteral("b.txt"), long_song());
        write(QStringLiteral("lost.txt"), "\xCE\xA9mega\n");
        const Run result = run_converter(
            dir_->path(), {QStringLiteral("--quiet"), QStringLiteral("-d"), QStringLiteral("out"),
                           QStringLiteral("a.txt"), QStringLiteral("b.txt"),
                           QStringLiteral("lost.txt"), QStringLiteral("missing.txt")});
        QCOMPARE(result.exit_code, 1);
        QCOMPARE(result.out, QByteArray());
        const QString err = QString::fromUtf8(result.err);
        QVERIFY2(err.startsWith(QStringLiteral("lirovan-paginate: missing.txt: ")),
                 qPrintable(err));
        // Without --quiet, b.txt and lost.txt would warn. A single line, already known to be about
        // missing.txt, shows that those warnings and the summary are both gone.
        QCOMPARE(err.count(u'\n'), 1);
        // Quiet is no less careful: everything is written as without it.
        QCOMPARE(QDir(dir_->filePath(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("a_YAMAHA.txt"), QStringLiteral("b_YAMAHA.txt"),
                              QStringLiteral("lost_YAMAHA.txt")}));
    }

private:
    // The file closes when the helper returns, so the bytes are on disk before the converter
    // starts. A failed check marks the running test as failed but leaves only this helper.
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Owns the folder the converter runs in; replacing or destroying it deletes the folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Needs no display, as no GUI application is created. The .moc include has to follow because a
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCliBatch)
#include "test_cli_batch.moc"
