// The converter does its work on the thread it starts on, whatever its input: a long song and
// every option set start no thread at all. A library preloaded into the process sees every
// thread it starts; a small program that starts one shows that it does.

#include "generated_songs.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace lirovan::test;

namespace {

struct Probed {
    int exit_code = -1;
    QByteArray threads; // a line for each thread the program started
};

// program run with arguments in folder, the thread probe preloaded.
Probed run_probed(const QString& program, const QStringList& arguments, const QString& folder) {
    const QString log = folder + QStringLiteral("/threads.log");
    QFile::remove(log);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(LIROVAN_THREAD_PROBE));
    environment.insert(QStringLiteral("LIROVAN_THREAD_LOG"), log);
    // Under the address sanitizer the probe comes before its runtime in the load order.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? u""_qs : u":"_qs) +
                           u"verify_asan_link_order=0"_qs);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000) ||
        process.exitStatus() != QProcess::NormalExit) {
        qFatal("%s did not run to its end", qPrintable(program));
    }
    Probed probed;
    probed.exit_code = process.exitCode();
    QFile file(log);
    if (file.open(QIODevice::ReadOnly)) {
        probed.threads = file.readAll();
    }
    return probed;
}

// Generated songs one after another up to size characters.
QByteArray long_song(qsizetype size) {
    QString text;
    for (quint64 seed = 0; text.size() < size; ++seed) {
        text += generated_song(0x7EADull + seed) + u'\n';
    }
    return text.toUtf8();
}

} // namespace

class TestThreads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void the_probe_sees_a_thread();
    void the_converter_starts_no_thread_data();
    void the_converter_starts_no_thread();

private:
    QTemporaryDir folder_;
};

void TestThreads::initTestCase() {
    QVERIFY(folder_.isValid());
    QFile song(folder_.filePath(QStringLiteral("long.txt")));
    QVERIFY(song.open(QIODevice::WriteOnly));
    QVERIFY(song.write(long_song(10 * 1024 * 1024)) > 0);
    QFile short_song(folder_.filePath(QStringLiteral("short.txt")));
    QVERIFY(short_song.open(QIODevice::WriteOnly));
    QVERIFY(short_song.write(generated_song(0x5407ull).toUtf8() + "\n") > 0);
}

void TestThreads::the_probe_sees_a_thread() {
    const Probed probed = run_probed(QStringLiteral(LIROVAN_STARTS_A_THREAD), {}, folder_.path());
    QCOMPARE(probed.exit_code, 0);
    QCOMPARE(probed.threads, QByteArray("thread\n"));
}

void TestThreads::the_converter_starts_no_thread_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a short song") << QStringList{u"short.txt"_qs};
    QTest::newRow("a 10 MB song") << QStringList{u"long.txt"_qs};
    QTest::newRow("a 10 MB song in UTF-8, chords hidden")
        << QStringList{u"-e"_qs, u"utf-8"_qs, u"--hide-chords"_qs, u"long.txt"_qs};
    QTest::newRow("a 10 MB song cut and moved") << QStringList{
        u"--wrap"_qs, u"--chars"_qs, u"30"_qs, u"--transpose"_qs, u"3"_qs, u"long.txt"_qs};
    QTest::newRow("a 10 MB song as JSON") << QStringList{u"--json"_qs, u"long.txt"_qs};
    QTest::newRow("a batch") << QStringList{u"-d"_qs, u"out"_qs, u"short.txt"_qs, u"long.txt"_qs};
}

void TestThreads::the_converter_starts_no_thread() {
    QFETCH(QStringList, arguments);
    const Probed probed =
        run_probed(QStringLiteral(LIROVAN_PAGINATE_EXE), arguments, folder_.path());
    QCOMPARE(probed.exit_code, 0);
    QCOMPARE(probed.threads, QByteArray());
}

QTEST_GUILESS_MAIN(TestThreads)
#include "test_threads.moc"
