// A long batch stopped by a signal at a random moment, many times over: whatever file the
// converter was at, no partial file may outlive it and every output that is there is whole.

#include "bad_inputs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace bad_inputs;

namespace {

constexpr int SONGS = 2000;
// Each stop lands within this much of the start, so that a slow build keeps the test short.
constexpr qint64 LATEST_STOP_MS = 2000;

// Hidden and system entries are listed as well, since a partial file whose name begins with a dot
// would otherwise go unseen. The names come back sorted and without the folder.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestStoppedBatches : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void no_partial_file_outlives_a_signal_data();
    void no_partial_file_outlives_a_signal();

private:
    QStringList run_arguments(const QString& out) const;

    QTemporaryDir songs_;
    QStringList files_;
    QByteArray output_;   // what each song's output holds
    qint64 batch_ms_ = 0; // how long a whole batch takes here
};

void TestStoppedBatches::initTestCase() {
#ifndef Q_OS_UNIX
    // Skipping here, in initTestCase, skips the whole class and not just this function.
    QSKIP("POSIX signals only");
#endif
    QVERIFY(songs_.isValid());
    for (int i = 0; i < SONGS; ++i) {
        const QString name =
            songs_.filePath(QStringLiteral("song%1.txt").arg(i, 4, 10, QChar(u'0')));
        put(name, SONG);
        files_.append(name);
    }
    QTemporaryDir out;
    QElapsedTimer timer;
    timer.start();
    QProcess whole;
    whole.start(QStringLiteral(LIROVAN_PAGINATE_EXE), run_arguments(out.path()));
    QVERIFY(whole.waitForFinished(240000));
    // The time includes starting the process, as the delays measured from a start later on do.
    batch_ms_ = timer.elapsed();
    QCOMPARE(whole.exitCode(), 0);
    const QStringList written = entries(out.path());
    QCOMPARE(written.size(), SONGS);
    // Each song is given the same text, so one output can stand for all of them.
    output_ = bytes_of(QDir(out.path()).filePath(written.first()));
    QVERIFY(!output_.isEmpty());
}

QStringList TestStoppedBatches::run_arguments(const QString& out) const {
    return QStringList{QStringLiteral("-d"), out} + files_;
}

void TestStoppedBatches::no_partial_file_outlives_a_signal_data() {
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<bool>("earlier_outputs");
#ifdef Q_OS_UNIX
    QTest::newRow("kill (SIGTERM), new outputs") << int(SIGTERM) << false;
    QTest::newRow("Ctrl-C (SIGINT), new outputs") << int(SIGINT) << false;
    QTest::newRow("closed terminal (SIGHUP), new outputs") << int(SIGHUP) << false;
    QTest::newRow("kill (SIGTERM), outputs replaced") << int(SIGTERM) << true;
#endif
}

void TestStoppedBatches::no_partial_file_outlives_a_signal() {
#ifdef Q_OS_UNIX
    QFETCH(int, signal_number);
    QFETCH(bool, earlier_outputs);
    constexpr int STOPS = 20;
    // A batch of 900 ms gives 900 and one of 5000 ms gives 2000. The floor of 1 keeps the range
    // for bounded() from being empty when the batch took 0 ms.
    const qint64 latest = std::max<qint64>(1, std::min(batch_ms_, LATEST_STOP_MS));
    // The seed goes into each failure message, so that the same row of delays can be drawn again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int stop = 0; stop < STOPS; ++stop) {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        if (earlier_outputs) {
            for (const QString& file : files_) {
                // song0007.txt gives song0007_YAMAHA.txt. The name has to be the one the converter
                // writes to, or this row would replace nothing.
                const QString name =
                    QFileInfo(file).completeBaseName() + QStringLiteral("_YAMAHA.txt");
                put(QDir(out.path()).filePath(name), EARLIER_OUTPUT);
            }
        }
        // bounded() leaves out its upper end, so the delay runs from 0 to latest - 1.
        const qint64 after = qint64(random.bounded(quint32(latest)));
        QProcess batch;
        batch.start(QStringLiteral(LIROVAN_PAGINATE_EXE), run_arguments(out.path()));
        // The process id is 0 until the program has started, and kill() with 0 would signal the
        // test's own process group.
        QVERIFY(batch.waitForStarted());
        QThread::msleep(quint64(after));
        ::kill(pid_t(batch.processId()), signal_number);
        // The folder is read only once the process has gone. Its exit code is not compared,
        // because a short batch may finish before the signal comes.
        QVERIFY(batch.waitForFinished(60000));

        const QString where =
            QStringLiteral("seed %1, stop %2 after %3 ms").arg(seed).arg(stop).arg(after);
        const QStringList left = entries(out.path());
        QVERIFY2(left.filter(QStringLiteral(".partial-")).isEmpty(),
                 qPrintable(where + QStringLiteral(": ") +
                            left.filter(QStringLiteral(".partial-")).join(u' ')));
        // Outputs that were never written are no failure, so only the files present are compared.
        // In the replacing row a file may hold the old bytes or the new ones, but no mixture or
        // shortened copy.
        for (const QString& name : left) {
            const QByteArray bytes = bytes_of(QDir(out.path()).filePath(name));
            QVERIFY2(bytes == output_ || (earlier_outputs && bytes == EARLIER_OUTPUT),
                     qPrintable(where + QStringLiteral(": ") + name + QStringLiteral(" is half")));
        }
    }
#endif
}

QTEST_GUILESS_MAIN(TestStoppedBatches)
#include "test_stopped_batches.moc"
