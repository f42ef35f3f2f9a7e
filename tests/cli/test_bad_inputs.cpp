// Files a user may hand the converter by mistake, and outputs it cannot write. Whatever
// goes wrong, the converter names the file and the cause on one line, exits with 1,
// leaves the source as it was and writes nothing half: an earlier output stays whole.

#include "bad_inputs.h"
#include "privileges.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace bad_inputs;

namespace {

struct Run {
    int exit_code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QString err;
};

Run convert(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(LIROVAN_PAGINATE_EXE), arguments);
    process.closeWriteChannel();
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit_code = process.exitCode();
    run.status = process.exitStatus();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A one-line message that starts with the program and the file it is about.
void check_message(const Run& run, const QString& file, const QString& cause) {
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exit_code, 1);
    const QString prefix = QStringLiteral("lirovan-paginate: ") + file + QStringLiteral(": ");
    QVERIFY2(run.err.startsWith(prefix), qPrintable(run.err));
    QVERIFY2(run.err.endsWith(u'\n') && run.err.count(u'\n') == 1, qPrintable(run.err));
    QVERIFY2(run.err.contains(cause, Qt::CaseInsensitive), qPrintable(run.err));
}

} // namespace

class TestBadInputs : public QObject {
    Q_OBJECT
private slots:
    void refused_source_data();
    void refused_source();
    void unreadable_source();
    void bad_file_among_good_ones();
    void endless_standard_input();
    void songbook_past_the_windows_limit_converts();
    void utf16_source_is_read_data();
    void utf16_source_is_read();
    void refused_output_data();
    void refused_output();
    void output_folder_without_write_permission();
    void full_disk_keeps_the_earlier_output();
};

enum class Source { missing, directory, bytes, log_100_mb, sparse_100_mb };

void TestBadInputs::refused_source_data() {
    QTest::addColumn<Source>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    QTest::newRow("missing file") << Source::missing << QByteArray()
                                  << QStringLiteral("No such file");
    QTest::newRow("directory") << Source::directory << QByteArray() << QStringLiteral("directory");
    QTest::newRow("binary file") << Source::bytes << binary_bytes()
                                 << QStringLiteral("not a text file");
    QTest::newRow("NUL byte in a text")
        << Source::bytes << QByteArray("Am G\n\0Hello\n", 12) << QStringLiteral("not a text file");
    QTest::newRow("100 MB log") << Source::log_100_mb << QByteArray()
                                << QStringLiteral("too large");
    QTest::newRow("100 MB sparse file")
        << Source::sparse_100_mb << QByteArray() << QStringLiteral("too large");
    QTest::newRow("invalid UTF-8 after a byte-order mark")
        << Source::bytes << QByteArray("\xEF\xBB\xBFHello \xC3\x28 world\n")
        << QStringLiteral("UTF-8");
    QTest::newRow("truncated UTF-8 after a byte-order mark")
        << Source::bytes << QByteArray("\xEF\xBB\xBF\xE2\x82") << QStringLiteral("UTF-8");
    QTest::newRow("UTF-16 with an odd number of bytes")
        << Source::bytes << QByteArray("\xFF\xFEH\0i\0!", 7) << QStringLiteral("UTF-16");
    QTest::newRow("UTF-16 with a lone surrogate")
        << Source::bytes << QByteArray("\xFF\xFEH\0\x00\xD8i\0", 8) << QStringLiteral("UTF-16");
}

void TestBadInputs::refused_source() {
    QFETCH(Source, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    switch (kind) {
    case Source::missing:
        break;
    case Source::directory:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("song.txt")));
        break;
    case Source::bytes:
        put(source, bytes);
        break;
    case Source::log_100_mb:
        put_log(source, 100);
        break;
    case Source::sparse_100_mb:
        put(source, {});
        QVERIFY(QFile::resize(source, qint64(100) * 1024 * 1024));
        break;
    }
    put(dir.filePath(QStringLiteral("song_YAMAHA.txt")), EARLIER_OUTPUT);
    const auto before = snapshot(dir.path());

    const Run run = convert({source});

    check_message(run, source, cause);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

void TestBadInputs::unreadable_source() {
    if (!privileges::permission_bits_apply()) {
        QSKIP("permission bits do not stop this user (root, or a Windows folder)");
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, SONG);
    QVERIFY(QFile::setPermissions(source, QFileDevice::WriteOwner));
    const auto before = snapshot(dir.path());

    const Run run = convert({source});

    check_message(run, source, QStringLiteral("Permission denied"));
    QCOMPARE(snapshot(dir.path()), before);
}

// One bad file must not cost the user the others in the same run.
void TestBadInputs::bad_file_among_good_ones() {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.txt"));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString last = dir.filePath(QStringLiteral("last.txt"));
    put(first, SONG);
    put(last, SONG);

    const Run run = convert({first, missing, last});

    check_message(run, missing, QStringLiteral("No such file"));
    QCOMPARE(run.out, (dir.filePath(QStringLiteral("first_YAMAHA.txt")) + u'\n' +
                       dir.filePath(QStringLiteral("last_YAMAHA.txt")) + u'\n')
                          .toUtf8());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("first_YAMAHA.txt"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("last_YAMAHA.txt"))));
}

// Standard input has no size to look at: what comes past the limit is not read.
void TestBadInputs::endless_standard_input() {
    QProcess process;
    process.start(QStringLiteral(LIROVAN_PAGINATE_EXE),
                  {QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-")});
    QVERIFY(process.waitForStarted());
    const QByteArray line("2024-05-01 12:00:00 INFO request served in 12 ms\n");
    process.write(line.repeated(66 * 1024 * 1024 / line.size()));
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QCOMPARE(
        QString::fromUtf8(process.readAllStandardError()),
        QStringLiteral("lirovan-paginate: -: is too large for a song text (more than 64 MB)\n"));
}

// The window stops at a size it can show at once; the converter takes far more.
void TestBadInputs::songbook_past_the_windows_limit_converts() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("songbook.txt"));
    const QByteArray songbook = SONG.repeated(3 * 1024 * 1024 / SONG.size());
    put(source, songbook);

    const Run run = convert({QStringLiteral("--lines"), QStringLiteral("6"), source});

    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QByteArray output = bytes_of(dir.filePath(QStringLiteral("songbook_YAMAHA.txt")));
    // Each song is a header with its chord pair, then a blank line: four lines of six.
    const qsizetype songs = songbook.size() / SONG.size();
    QCOMPARE(output.count("[Verse]\r\nAm        G\r\nHello there, old friend\r\n"), songs);
}

// Notepad's "Unicode" files: read as the text they hold, not as bytes of Windows-1252.
void TestBadInputs::utf16_source_is_read_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("little-endian") << QByteArray("\xFF\xFE"
                                                 "C\0a\0f\0\xE9\0\n\0",
                                                 12)
                                   << QStringLiteral("UTF-16 LE");
    QTest::newRow("big-endian") << QByteArray("\xFE\xFF\0C\0a\0f\0\xE9\0\n", 12)
                                << QStringLiteral("UTF-16 BE");
}

void TestBadInputs::utf16_source_is_read() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, bytes);

    const Run run = convert({QStringLiteral("-o"), QStringLiteral("-"), source});

    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.out, QByteArray("Caf\xE9\r\n"));
    const Run json = convert({QStringLiteral("--json"), source});
    QVERIFY2(json.out.contains(("\"source_encoding\":\"" + encoding + "\"").toUtf8()),
             json.out.constData());
}

enum class Output { inside_a_file, folder_inside_a_file, the_source, link_to_source, directory };

void TestBadInputs::refused_output_data() {
    QTest::addColumn<Output>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("output path below a regular file")
        << Output::inside_a_file << QStringLiteral("Not a directory");
    QTest::newRow("output folder below a regular file")
        << Output::folder_inside_a_file << QStringLiteral("blocker/out: Not a directory");
    QTest::newRow("output path equal to the source")
        << Output::the_source << QStringLiteral("source");
    QTest::newRow("output path a link to the source")
        << Output::link_to_source << QStringLiteral("source");
    QTest::newRow("output path a directory") << Output::directory << QStringLiteral("directory");
}

// A song that would convert fine, sent to a place that cannot take it.
void TestBadInputs::refused_output() {
    QFETCH(Output, kind);
    QFETCH(QString, cause);

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, SONG);
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    put(blocker, EARLIER_OUTPUT);
    QStringList arguments;
    QString target;
    switch (kind) {
    case Output::inside_a_file:
        target = blocker + QStringLiteral("/song_YAMAHA.txt");
        arguments = {QStringLiteral("-o"), target};
        break;
    case Output::folder_inside_a_file:
        target = blocker + QStringLiteral("/out");
        arguments = {QStringLiteral("-d"), target};
        break;
    case Output::the_source:
        target = source;
        arguments = {QStringLiteral("-o"), target};
        break;
    case Output::link_to_source:
        target = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(source, target));
        arguments = {QStringLiteral("-o"), target};
        break;
    case Output::directory:
        target = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.txt")));
        arguments = {QStringLiteral("-o"), target};
        break;
    }
    const auto before = snapshot(dir.path());

    const Run run = convert(arguments << source);

    check_message(run, source, cause);
    QVERIFY2(run.err.contains(target), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

void TestBadInputs::output_folder_without_write_permission() {
    if (!privileges::permission_bits_apply()) {
        QSKIP("permission bits do not stop this user (root, or a Windows folder)");
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, SONG);
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    put(out + QStringLiteral("/song_YAMAHA.txt"), EARLIER_OUTPUT);
    QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto before = snapshot(dir.path());

    const Run run = convert({QStringLiteral("-d"), out, source});

    QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner));
    check_message(run, source, QStringLiteral("Permission denied"));
    QCOMPARE(snapshot(dir.path()), before);
}

// A disk that fills up half-way through the write: the earlier output must survive.
void TestBadInputs::full_disk_keeps_the_earlier_output() {
    SmallDisk disk;
    if (!disk.mounted()) {
        QSKIP("needs root and the right to mount a tmpfs");
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    QByteArray song;
    for (int i = 0; i < 4000; ++i) {
        song += "A long enough lyric line to fill the small disk quickly\n";
    }
    put(source, song);
    const QString earlier = disk.path() + QStringLiteral("/song_YAMAHA.txt");
    put(earlier, EARLIER_OUTPUT);
    const auto before = snapshot(disk.path());
    const auto source_before = snapshot(dir.path());

    const Run run = convert({QStringLiteral("-d"), disk.path(), source});

    check_message(run, source, QStringLiteral("No space left on device"));
    QVERIFY2(run.err.contains(earlier), qPrintable(run.err));
    QCOMPARE(snapshot(disk.path()), before);
    QCOMPARE(snapshot(dir.path()), source_before);
}

QTEST_GUILESS_MAIN(TestBadInputs)
#include "test_bad_inputs.moc"
