// Files a user may hand the converter by mistake, and outputs it cannot write. Whatever
// goes wrong, the converter names the file and the cause on one line, exits with 1,
// leaves the source as it was and writes nothing half: an earlier output stays whole.

#include "bad_inputs.h"
#include "file_links.h"
#include "privileges.h"
#include "system_words.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <cstdio>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace bad_inputs;

namespace {

struct Run {
    // These defaults describe a run that did not end by itself: a caller that compares status or
    // exit code fails on them.
    int exit_code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QString err;
};

// Waits for a started converter; one that hangs is killed and reported as crashed.
Run finished(QProcess& process, bool latin1_err = false) {
    // Ends the converter's standard input, so that a run that reads it sees the end of the data
    // and does not wait for more.
    process.closeWriteChannel();
    Run run;
    // Two minutes in milliseconds. A converter that could not be started also ends up here and
    // comes back with the defaults of Run.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process to be gone before its QProcess is destroyed by the caller.
        process.waitForFinished();
        return run;
    }
    run.exit_code = process.exitCode();
    run.status = process.exitStatus();
    run.out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    run.err = latin1_err ? QString::fromLatin1(err) : QString::fromUtf8(err);
    return run;
}

// Starts the converter directly, without a shell, so spaces or special characters in a path need
// no quoting. Names whose bytes are not UTF-8 go through convert_in_shell.
Run convert(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(LIROVAN_PAGINATE_EXE), arguments);
    return finished(process);
}

// A one-line message that starts with the program and the file it is about.
void check_message(const Run& run, const QString& file, const QString& cause) {
    // The status comes first, since an exit code means nothing after a crash. A failed check
    // returns from this helper alone: the calling test is marked as failed but goes on with its
    // next line.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exit_code, 1);
    const QString prefix = QStringLiteral("lirovan-paginate: ") + file + QStringLiteral(": ");
    QVERIFY2(run.err.startsWith(prefix), qPrintable(run.err));
    // One line feed in all, and at the very end: a second message or a missing line end both fail
    // here.
    QVERIFY2(run.err.endsWith(u'\n') && run.err.count(u'\n') == 1, qPrintable(run.err));
    // Upper and lower case count as equal, so the cause "directory" also matches a message that
    // begins the word with a capital.
    QVERIFY2(run.err.contains(cause, Qt::CaseInsensitive), qPrintable(run.err));
}

} // namespace

// Qt Test calls the private slots in turn, and a slot whose name ends in _data fills the table for
// the test of the same name. Tests that write files do so in a temporary folder of their own. Most
// refusals follow one pattern: build the files, take a snapshot, run the converter, check its
// message, and compare the folder with the snapshot. Files are set up before the snapshot, or the
// comparison would count the test's own writes as the converter's.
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
    void output_name_is_never_followed_data();
    void output_name_is_never_followed();
    void standard_output_errors_data();
    void standard_output_errors();
    void usage_messages_name_the_option_data();
    void usage_messages_name_the_option();
    void long_lines_are_reported_data();
    void long_lines_are_reported();
    void names_that_are_not_utf8_data();
    void names_that_are_not_utf8();
    void out_of_memory_data();
    void out_of_memory();
    void calibration_replaces_only_a_calibration_file_data();
    void calibration_replaces_only_a_calibration_file();
    void set_list_names_the_files_they_are_data();
    void set_list_names_the_files_they_are();
    void set_list_is_never_written_data();
    void set_list_is_never_written();
    void outputs_are_never_more_open_than_their_source_data();
    void outputs_are_never_more_open_than_their_source();
    void names_that_are_not_utf16();
};

namespace {

// False when the command fails and also when the system has no such command, for which execute
// returns a negative number. Callers then skip their row.
bool make_fifo(const QString& path) {
    return QProcess::execute(QStringLiteral("mkfifo"), {path}) == 0;
}

// Hidden partial files are ours; none may outlive a run.
QStringList partial_files(const QString& folder) {
    // Returns the paths and not just a count, so that a failed comparison with the empty list
    // prints what was left behind.
    QStringList found;
    // Hidden files have to be asked for, as a listing leaves them out by default. Subfolders are
    // searched too, because an output may go to a folder below the one given.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral(".partial-"))) {
            found.append(path);
        }
    }
    return found;
}

#ifdef Q_OS_UNIX
// Runs the converter through the shell in folder, so that arguments can be bytes that are
// not UTF-8: QProcess would re-encode them.
Run convert_in_shell(const QString& folder, const QByteArray& script) {
    QProcess process;
    // Relative names and globs in the script are resolved in this folder, and the converter prints
    // its paths relative to it as well.
    process.setWorkingDirectory(folder);
    // The argument after the script becomes the shell's $0, so a script starts the converter with
    // exec "$0". With exec the converter takes the place of the shell, and the exit status or
    // crash seen here is its own.
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                         QStringLiteral(LIROVAN_PAGINATE_EXE)});
    // Latin-1 keeps every byte of a name that is not UTF-8 visible in the message.
    return finished(process, true);
}
#endif

} // namespace

// What refused_source puts at the source path before the run. Only the kind bytes uses the row's
// bytes column; the others leave it empty.
enum class Source { missing, directory, bytes, log_100_mb, sparse_100_mb, fifo, reserved_name };

void TestBadInputs::refused_source_data() {
    QTest::addColumn<Source>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");

    // The reason comes from the system here, so the expected words are asked of system_words
    // instead of being written into the row as one fixed text.
    QTest::newRow("missing file") << Source::missing << QByteArray()
                                  << lirovan::test::system_words(
                                         lirovan::test::SystemCause::no_such_file, "No such file");
    QTest::newRow("directory") << Source::directory << QByteArray() << QStringLiteral("directory");
    QTest::newRow("binary file") << Source::bytes << binary_bytes()
                                 << QStringLiteral("not a text file");
    // The length is given because a constructor that looks for the end of the string would stop at
    // the NUL in the middle: 5 bytes before it, the NUL, and 6 after it make 12.
    QTest::newRow("NUL byte in a text")
        << Source::bytes << QByteArray("Am G\n\0Hello\n", 12) << QStringLiteral("not a text file");
    QTest::newRow("100 MB log") << Source::log_100_mb << QByteArray()
                                << QStringLiteral("too large");
    QTest::newRow("100 MB sparse file")
        << Source::sparse_100_mb << QByteArray() << QStringLiteral("too large");
    // Nobody writes to it: reading would wait for ever and hold up the whole batch.
    QTest::newRow("FIFO without a writer")
        << Source::fifo << QByteArray() << QStringLiteral("is not a regular file");
    // Windows' devices are reserved names in every folder: reading CON would wait for the keyboard.
    QTest::newRow("the reserved name CON")
        << Source::reserved_name << QByteArray() << QStringLiteral("is not a regular file");
    // The mark EF BB BF declares UTF-8. C3 then opens a sequence of two bytes, but 28 is an
    // ordinary bracket and no continuation byte.
    QTest::newRow("invalid UTF-8 after a byte-order mark")
        << Source::bytes << QByteArray("\xEF\xBB\xBFHello \xC3\x28 world\n")
        << QStringLiteral("UTF-8");
    // E2 opens a sequence of three bytes, of which the file holds two.
    QTest::newRow("truncated UTF-8 after a byte-order mark")
        << Source::bytes << QByteArray("\xEF\xBB\xBF\xE2\x82") << QStringLiteral("UTF-8");
    // After the two bytes of the mark, five remain: H and i take two each, and the exclamation
    // mark has half a code unit.
    QTest::newRow("UTF-16 with an odd number of bytes")
        << Source::bytes << QByteArray("\xFF\xFEH\0i\0!", 7) << QStringLiteral("UTF-16");
    // The bytes 00 D8 are the code unit D800 in little-endian order, the first half of a surrogate
    // pair. The letter i follows where the second half would have to be.
    QTest::newRow("UTF-16 with a lone surrogate")
        << Source::bytes << QByteArray("\xFF\xFEH\0\x00\xD8i\0", 8) << QStringLiteral("UTF-16");
}

// Puts one unfit source in place, runs the converter on it and expects the row's cause in the
// message, with the folder as it was.
void TestBadInputs::refused_source() {
    QFETCH(Source, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString source = dir.filePath(QStringLiteral("song.txt"));
    switch (kind) {
    case Source::reserved_name:
#ifndef Q_OS_WIN
        QSKIP("reserved device names are Windows'");
#endif
        source = dir.filePath(QStringLiteral("CON"));
        break;
    // Nothing is created, so the path names no file.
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
        // Lengthens the empty file to 104,857,600 bytes without writing any content, which is past
        // the converter's limit of 64 MB.
        QVERIFY(QFile::resize(source, qint64(100) * 1024 * 1024));
        break;
    case Source::fifo:
        if (!make_fifo(source)) {
            QSKIP("no mkfifo here");
        }
        break;
    }
    // An output from an earlier run lies where this run would write its own, so the snapshot also
    // shows whether a refused source costs the user that file.
    put(dir.filePath(QStringLiteral("song_YAMAHA.txt")), EARLIER_OUTPUT);
    const auto before = snapshot(dir.path());

    const Run run = convert({source});

    check_message(run, source, cause);
    // Standard output is where the converter lists the files it has written, so a refused source
    // leaves it empty.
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
    // Leaves the owner the right to write and takes away the right to read, so that opening the
    // source is what fails.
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

    // The message check holds for the whole run: the two good songs add no line to standard error,
    // and the one missing file is enough for exit status 1.
    check_message(
        run, missing,
        lirovan::test::system_words(lirovan::test::SystemCause::no_such_file, "No such file"));
    // The outputs are listed in the order of the arguments, one path per line in the system's
    // notation, with nothing in the place of the missing file.
    QCOMPARE(run.out,
             (QDir::toNativeSeparators(dir.filePath(QStringLiteral("first_YAMAHA.txt"))) + u'\n' +
              QDir::toNativeSeparators(dir.filePath(QStringLiteral("last_YAMAHA.txt"))) + u'\n')
                 .toUtf8());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("first_YAMAHA.txt"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("last_YAMAHA.txt"))));
    QCOMPARE(partial_files(dir.path()), QStringList());
}

// Standard input has no size to look at: what comes past the limit is not read.
void TestBadInputs::endless_standard_input() {
    QProcess process;
    process.start(QStringLiteral(LIROVAN_PAGINATE_EXE),
                  {QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-")});
    QVERIFY(process.waitForStarted());
    const QByteArray line("2024-05-01 12:00:00 INFO request served in 12 ms\n");
    // The line has 49 bytes. 66 MB divided by 49 gives 1,412,367 whole lines, or 69,205,983 bytes,
    // a little over the limit of 67,108,864.
    process.write(line.repeated(66 * 1024 * 1024 / line.size()));
    // Marks the end of the input once the queued bytes have been written, so a converter that did
    // read everything would still come to an end.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardOutput().isEmpty());
    // The whole text is compared: standard input is called by the "-" it was given as, and the
    // message states the limit, not the size of the input, which the converter does not know.
    QCOMPARE(
        QString::fromUtf8(process.readAllStandardError()),
        QStringLiteral("lirovan-paginate: -: is too large for a song text (more than 64 MB)\n"));
}

// The window stops at a size it can show at once; the converter takes far more.
void TestBadInputs::songbook_past_the_windows_limit_converts() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("songbook.txt"));
    // The division rounds down, so the text is a whole number of songs of just under 3 MB in all.
    const QByteArray songbook = SONG.repeated(3 * 1024 * 1024 / SONG.size());
    put(source, songbook);

    // Six lines is the smallest page the converter accepts. After the four lines of one song, two
    // are left, too few for the three lines of the next.
    const Run run = convert({QStringLiteral("--lines"), QStringLiteral("6"), source});

    QCOMPARE(run.exit_code, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QByteArray output = bytes_of(dir.filePath(QStringLiteral("songbook_YAMAHA.txt")));
    // Each song is a header with its chord pair, then a blank line: four lines of six.
    const qsizetype songs = songbook.size() / SONG.size();
    // The pattern matches only where header, chords and lyric follow each other directly. A page
    // break that put a blank line inside one song would make the count come out lower than the
    // number of songs.
    QCOMPARE(output.count("[Verse]\r\nAm        G\r\nHello there, old friend\r\n"), songs);
}

// Notepad's "Unicode" files: read as the text they hold, not as bytes of Windows-1252.
void TestBadInputs::utf16_source_is_read_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    // The literal is split after the mark because C is also a hexadecimal digit and would be read
    // as part of the escape before it. Two bytes of mark and five characters of two bytes make the
    // length of 12.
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
    // The output is Windows-1252 by default, where the accented e is the single byte E9, and the
    // line feed becomes CRLF.
    QCOMPARE(run.out, QByteArray("Caf\xE9\r\n"));
    // The text alone does not tell which byte order was recognised, so a second run asks for the
    // JSON report, which names the encoding.
    const Run json = convert({QStringLiteral("--json"), source});
    QVERIFY2(json.out.contains(("\"source_encoding\":\"" + encoding + "\"").toUtf8()),
             json.out.constData());
}

// The places refused_output sends a good song to. The first two differ in the option: a file path
// given with -o, and a folder given with -d.
enum class Output {
    inside_a_file,
    folder_inside_a_file,
    folder_a_dangling_link,
    the_source,
    link_to_source,
    directory
};

void TestBadInputs::refused_output_data() {
    QTest::addColumn<Output>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("output path below a regular file")
        << Output::inside_a_file
        << lirovan::test::system_words(lirovan::test::SystemCause::not_a_folder, "Not a directory");
    // The cause starts with the folder's own path, so the message has to name the folder that
    // cannot be made and not merely the output file below it.
    QTest::newRow("output folder below a regular file")
        << Output::folder_inside_a_file
        << QDir::toNativeSeparators(QStringLiteral("blocker/out: ")) +
               lirovan::test::system_words(lirovan::test::SystemCause::not_a_folder,
                                           "Not a directory");
    QTest::newRow("output folder a link to nothing")
        << Output::folder_a_dangling_link
        << QStringLiteral("outlink: is a symbolic link whose target is missing");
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
    // A regular file that two of the rows use as if it were a folder.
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
    case Output::folder_a_dangling_link:
        target = dir.filePath(QStringLiteral("outlink"));
        // The first argument is what the link points to, here a name that nothing has, and the
        // second is the link itself.
        LIROVAN_SYMBOLIC_LINK(dir.filePath(QStringLiteral("missing")), target);
        arguments = {QStringLiteral("-d"), target};
        break;
    case Output::the_source:
        target = source;
        arguments = {QStringLiteral("-o"), target};
        break;
    case Output::link_to_source:
        target = dir.filePath(QStringLiteral("link.txt"));
        LIROVAN_SYMBOLIC_LINK(source, target);
        arguments = {QStringLiteral("-o"), target};
        break;
    case Output::directory:
        target = dir.filePath(QStringLiteral("out.txt"));
        // A folder takes the name that -o gives for the output file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.txt")));
        arguments = {QStringLiteral("-o"), target};
        break;
    }
    const auto before = snapshot(dir.path());

    // The source is appended last, after the option and its value that the switch has chosen.
    const Run run = convert(arguments << source);

    // The message starts with the source although the target is at fault, so that in a batch the
    // user sees which song was not written.
    check_message(run, source, cause);
    // Output paths are shown in the system's notation.
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(target)), qPrintable(run.err));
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
    // Files in the folder can still be listed and read, but none can be created, renamed or
    // removed there.
    QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto before = snapshot(dir.path());

    const Run run = convert({QStringLiteral("-d"), out, source});

    // The right to write is given back before the checks, because a failed check leaves the
    // function at once and the temporary folder could then not be emptied.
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
    // The source lies in a folder outside the small disk, so that the disk's space is left to the
    // earlier output and to what the converter writes.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    QByteArray song;
    // 4000 lines of 56 bytes make 224,000 bytes, and the output is larger still, since every line
    // end becomes two bytes.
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
    // Besides the source that starts the line, the message has to name the output for which there
    // was no room.
    QVERIFY2(run.err.contains(earlier), qPrintable(run.err));
    // Checked before the snapshot, so that a partial file left on the full disk is reported by its
    // name.
    QCOMPARE(partial_files(disk.path()), QStringList());
    QCOMPARE(snapshot(disk.path()), before);
    QCOMPARE(snapshot(dir.path()), source_before);
}

// What lies under the output name, and in some rows also how the converter comes to that name: by
// -o, beside the source, in the -d folder or by --calibration.
enum class Name {
    reserved_name,
    link_to_a_file,
    dangling_link,
    link_beside_the_source,
    link_in_the_output_folder,
    fifo,
    device_node,
    calibration_link,
    calibration_fifo,
};

// What the output name holds is another file's business: a link there is not followed (not
// even one that points nowhere yet), a FIFO or device is not replaced.
void TestBadInputs::output_name_is_never_followed_data() {
    QTest::addColumn<Name>("kind");
    QTest::addColumn<QString>("cause");
    const QString link = QStringLiteral("is a symbolic link; not written");
    QTest::newRow("-o names a link to another file") << Name::link_to_a_file << link;
    QTest::newRow("-o names a dangling link") << Name::dangling_link << link;
    QTest::newRow("the output beside the source is a link") << Name::link_beside_the_source << link;
    QTest::newRow("the output in -d is a link") << Name::link_in_the_output_folder << link;
    QTest::newRow("-o names a FIFO") << Name::fifo << QStringLiteral("is not a regular file");
    QTest::newRow("-o names a device node")
        << Name::device_node << QStringLiteral("is not a regular file");
    // Windows' devices are reserved names, in every folder.
    QTest::newRow("-o names the reserved name NUL")
        << Name::reserved_name << QStringLiteral("is not a regular file");
    QTest::newRow("--calibration names a link") << Name::calibration_link << link;
    QTest::newRow("--calibration names a FIFO")
        << Name::calibration_fifo << QStringLiteral("is not a regular file");
}

void TestBadInputs::output_name_is_never_followed() {
    QFETCH(Name, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, SONG);
    const QString victim = dir.filePath(QStringLiteral("dotfile"));
    put(victim, EARLIER_OUTPUT);
    const QString beside = dir.filePath(QStringLiteral("song_YAMAHA.txt"));
    QString target = beside;
    // These are the arguments for the rows that use -o with the default target. The list holds a
    // copy of the path, so a case that changes the target also has to build the arguments anew.
    QStringList arguments{QStringLiteral("-o"), target, source};
    // The name the message has to start with. A calibration run has no source, and its messages
    // start with the option instead.
    QString subject = source;
    switch (kind) {
    case Name::link_to_a_file:
        LIROVAN_SYMBOLIC_LINK(victim, target);
        break;
    case Name::dangling_link:
        // The link points to a name that does not exist yet. Writing through it would create that
        // file, which the last check of this test looks for.
        LIROVAN_SYMBOLIC_LINK(dir.filePath(QStringLiteral("created-elsewhere")), target);
        break;
    case Name::link_beside_the_source:
        LIROVAN_SYMBOLIC_LINK(victim, target);
        // Without -o the converter works out the name song_YAMAHA.txt itself and has to meet the
        // link there all the same.
        arguments = QStringList{source};
        break;
    case Name::link_in_the_output_folder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
        target = dir.filePath(QStringLiteral("out/song_YAMAHA.txt"));
        LIROVAN_SYMBOLIC_LINK(victim, target);
        arguments = QStringList{QStringLiteral("-d"), dir.filePath(QStringLiteral("out")), source};
        break;
    case Name::fifo:
        if (!make_fifo(target)) {
            QSKIP("no mkfifo here");
        }
        break;
    case Name::device_node:
        // A null device of the test's own, in its own folder; never the system's.
        if (!privileges::running_as_root() ||
            QProcess::execute(
                QStringLiteral("mknod"),
                {target, QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("3")}) != 0) {
            QSKIP("making a device node needs root");
        }
        break;
    case Name::reserved_name:
#ifndef Q_OS_WIN
        QSKIP("reserved device names are Windows'");
#endif
        target = dir.filePath(QStringLiteral("NUL"));
        arguments = QStringList{QStringLiteral("-o"), target, source};
        break;
    case Name::calibration_link:
        target = dir.filePath(QStringLiteral("calibration.txt"));
        LIROVAN_SYMBOLIC_LINK(victim, target);
        arguments = QStringList{QStringLiteral("--calibration"), target};
        subject = QStringLiteral("--calibration");
        break;
    case Name::calibration_fifo:
        target = dir.filePath(QStringLiteral("calibration.txt"));
        if (!make_fifo(target)) {
            QSKIP("no mkfifo here");
        }
        arguments = QStringList{QStringLiteral("--calibration"), target};
        subject = QStringLiteral("--calibration");
        break;
    }
    const auto before = snapshot(dir.path());

    const Run run = convert(arguments);

    check_message(run, subject, cause);
    // Output paths are shown in the system's notation.
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(target)), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
    // The file behind the link is compared on its own as well, since it is the one that writing
    // through the link would change.
    QCOMPARE(bytes_of(victim), EARLIER_OUTPUT);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("created-elsewhere"))));
}

// A full disk behind standard output is a failure with its reason, never a silent exit 0.
void TestBadInputs::standard_output_errors_data() {
    // One row for each way of sending the result to standard output: the text, the JSON report and
    // the calibration text.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-o -") << QStringList{QStringLiteral("-o"), QStringLiteral("-")};
    QTest::newRow("--json") << QStringList{QStringLiteral("--json")};
    QTest::newRow("--calibration -")
        << QStringList{QStringLiteral("--calibration"), QStringLiteral("-")};
}

void TestBadInputs::standard_output_errors() {
    QFETCH(QStringList, arguments);
    // The device refuses every write with the error of a full disk, which needs no small disk and
    // no root. Systems without it skip the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        QSKIP("no /dev/full here");
    }
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, SONG);
    // A calibration run converts no song, so it gets no source argument.
    if (!arguments.contains(QStringLiteral("--calibration"))) {
        arguments << source;
    }
    QProcess process;
    // The redirection has to be set before the start, which is why this test handles its own
    // process instead of calling convert.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(LIROVAN_PAGINATE_EXE), arguments);
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("standard output: No space left on device")),
             qPrintable(err));
    QCOMPARE(err.count(u'\n'), 1);
}

void TestBadInputs::usage_messages_name_the_option_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // 5 is the first value below the accepted range of 6 to 40.
    QTest::newRow("lines below the range")
        << QStringList{QStringLiteral("--lines"), QStringLiteral("5")}
        << QStringLiteral("--lines must be between 6 and 40 (got 5)");
    // The value does not fit in 32 bits. The message has to repeat the digits as typed, not a
    // number cut down to fit.
    QTest::newRow("lines too large for any number")
        << QStringList{QStringLiteral("--lines"), QStringLiteral("999999999999")}
        << QStringLiteral("--lines must be between 6 and 40 (got 999999999999)");
    // Also shows that the short option -l is reported under its long name, and that a value with a
    // leading minus is taken as the value and not as another option.
    QTest::newRow("lines far below zero")
        << QStringList{QStringLiteral("-l"), QStringLiteral("-99999999999")}
        << QStringLiteral("--lines must be between 6 and 40 (got -99999999999)");
    QTest::newRow("chars too large for any number")
        << QStringList{QStringLiteral("--chars"), QStringLiteral("99999999999")}
        << QStringLiteral("--chars must be between 1 and 2147483647 (got 99999999999)");
    // Read as a floating-point number this would be 1000, but the option takes whole numbers
    // written in digits.
    QTest::newRow("lines not a number")
        << QStringList{QStringLiteral("--lines"), QStringLiteral("1e3")}
        << QStringLiteral("--lines: '1e3' is not a whole number");
    QTest::newRow("force without calibration")
        << QStringList{QStringLiteral("--force")}
        << QStringLiteral("--force applies only to --calibration");
}

// In English, as every other message of the converter, and naming the option.
void TestBadInputs::usage_messages_name_the_option() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, SONG);

    const Run run = convert(arguments << source);

    // Exit status 2 is for a wrong command line, as against 1 for a file that could not be
    // converted.
    QCOMPARE(run.exit_code, 2);
    // Only the first line is compared, so more text may follow it. The source is a good one, which
    // leaves the option as the only reason to refuse.
    QCOMPARE(run.err.section(u'\n', 0, 0), QStringLiteral("lirovan-paginate: ") + message);
    QVERIFY(run.out.isEmpty());
}

void TestBadInputs::long_lines_are_reported_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("warning");
    QTest::newRow("three long lines in a file output")
        << QStringList{QStringLiteral("--chars"), QStringLiteral("10")}
        << QStringLiteral("warning: 2 lines are longer than 10 characters (first: output line 2)");
    QTest::newRow("one long line on standard output")
        << QStringList{QStringLiteral("--chars"), QStringLiteral("12"), QStringLiteral("-o"),
                       QStringLiteral("-")}
        << QStringLiteral("warning: 1 line is longer than 12 characters (output line 3)");
    QTest::newRow("no long line, no warning")
        << QStringList{QStringLiteral("--chars"), QStringLiteral("40")} << QString();
}

// The window marks over-long lines; the converter says after writing how many and where.
void TestBadInputs::long_lines_are_reported() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("song.txt"));
    put(source, SONG);

    const Run run = convert(arguments << source);

    // A long line is a warning and no failure: the output is written and the exit status stays 0.
    QCOMPARE(run.exit_code, 0);
    // An empty warning stands for a silent run; otherwise standard error holds this one line and
    // nothing else.
    const QString expected = warning.isEmpty() ? QString()
                                               : QStringLiteral("lirovan-paginate: ") + source +
                                                     QStringLiteral(": ") + warning + u'\n';
    QCOMPARE(run.err, expected);
    const Run json =
        convert(QStringList{QStringLiteral("--json")} << arguments.mid(0, 2) << source);
    QVERIFY2(json.out.contains("\"long_line_numbers\":["), json.out.constData());
}

void TestBadInputs::names_that_are_not_utf8_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("output");
    // In UTF-8 the byte E9 would open a sequence of three bytes, but a full stop follows it, so
    // the name is not valid UTF-8.
    QTest::newRow("Latin-1 e acute")
        << QByteArray("lat\xe9.txt") << QByteArray("lat\xe9_YAMAHA.txt");
    // 80 is a continuation byte with nothing before it to continue, and FF does not occur in UTF-8
    // at all.
    QTest::newRow("stray continuation byte")
        << QByteArray("song\x80\xff.txt") << QByteArray("song\x80\xff_YAMAHA.txt");
}

// Names from an old archive: read, written and printed with the bytes they have.
void TestBadInputs::names_that_are_not_utf8() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, output);
#ifndef Q_OS_UNIX
    QSKIP("file names are bytes only on POSIX systems");
#else
    QTemporaryDir dir;
    // The path is built as bytes and opened with fopen, because a QString could not carry these
    // names through unchanged.
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    FILE* raw = std::fopen((folder + name).constData(), "wb");
    if (!raw) {
        QSKIP("the file system refuses such names");
    }
    QCOMPARE(std::fwrite(SONG.constData(), 1, std::size_t(SONG.size()), raw),
             std::size_t(SONG.size()));
    std::fclose(raw);
    // A folder of a like name gives an error message that must name it as it is.
    QCOMPARE(::mkdir((folder + name + ".d").constData(), 0700), 0);
    // The shell hands the names' bytes on unchanged; a glob keeps them out of the script,
    // which QProcess would re-encode.
    const QByteArray glob = name.left(3) + '*';

    const Run run = convert_in_shell(dir.path(), "exec \"$0\" " + glob);

    // The folder makes the run fail, while the song in the same run is still converted and listed.
    QCOMPARE(run.exit_code, 1);
    QCOMPARE(run.out, output + '\n');
    // Standard error was decoded as Latin-1, one character for each byte, so the expected text is
    // decoded in the same way to compare the exact bytes.
    QCOMPARE(run.err, QString::fromLatin1("lirovan-paginate: " + name + ".d: is a directory\n"));
    raw = std::fopen((folder + output).constData(), "rb");
    QVERIFY2(raw, "no output under the byte-exact name");
    // The buffer is larger than the expected 47 bytes, so text added at the end would be read too
    // and fail the comparison.
    QByteArray written(256, '\0');
    written.truncate(qsizetype(std::fread(written.data(), 1, std::size_t(written.size()), raw)));
    std::fclose(raw);
    QCOMPARE(written, QByteArray("[Verse]\r\nAm        G\r\nHello there, old friend\r\n"));
#endif
}

// Windows' counterpart: names are UTF-16 there, and one from an old program can hold a lone
// surrogate, which is no valid UTF-16. Read and written under exactly that name.
void TestBadInputs::names_that_are_not_utf16() {
#ifndef Q_OS_WIN
    QSKIP("file names are UTF-16 only on Windows");
#else
    QTemporaryDir dir;
    // D800 is the first half of a surrogate pair, and no second half follows it in either name.
    const QString lone = QStringLiteral("lone") + QChar(char16_t(0xD800));
    const QString source = dir.filePath(lone + QStringLiteral(".txt"));
    const QString output = dir.filePath(lone + QStringLiteral("_YAMAHA.txt"));
    const QString native_source = QDir::toNativeSeparators(source);
    // The system call takes the UTF-16 units as they are. The sharing mode of 0 keeps others from
    // opening the file while this handle is open.
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(native_source.utf16()), GENERIC_WRITE, 0,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        QSKIP(privileges::running_under_wine()
                  ? "Wine keeps names as UTF-8 on Linux, where a lone surrogate has no form"
                  : "the file system refuses such names");
    }
    DWORD written = 0;
    QVERIFY(WriteFile(file, SONG.constData(), DWORD(SONG.size()), &written, nullptr));
    // The handle has to be closed before the converter starts, or the converter could not open its
    // source.
    CloseHandle(file);

    const Run run = convert({source});

    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.err, QString());
    // Looked up under the name with the lone surrogate, so an output with a replacement character
    // in its place would not count.
    QVERIFY2(QFileInfo::exists(output), "no output under the exact name");
    QCOMPARE(bytes_of(output), QByteArray("[Verse]\r\nAm        G\r\nHello there, old friend\r\n"));
#endif
}

void TestBadInputs::out_of_memory_data() {
    QTest::addColumn<QByteArray>("line");    // repeated to 60 MB
    QTest::addColumn<QByteArray>("options"); // for the shell
    QTest::addColumn<int>("kilobytes");      // of address space, as ulimit -v takes it
    QTest::addColumn<bool>("must_fail");     // false: a run that fits may also convert it
    // Whether a second, small song follows the large one on the command line. The message then
    // also has to say that the run ends and how many files it leaves unwritten.
    QTest::addColumn<bool>("files_after");
    // Past the bytes and their text, nothing fits: the converter cannot even decode it.
    QTest::newRow("too little to decode")
        << QByteArray("a\n") << QByteArray() << 200'000 << true << false;
    // 200,000 kilobytes are about 195 MB. The file takes 60 MB and its text in UTF-16 another 120
    // MB, which leaves some 15 MB for the program itself.
    QTest::newRow("a batch ends at the file, and says that it wrote none")
        << QByteArray("a\n") << QByteArray() << 200'000 << true << true;
    // Where a copy made on write went on through a null pointer.
    QTest::newRow("transposing chord and lyric pairs")
        << QByteArray("C\na\n") << QByteArray("--transpose 3") << 2'560'000 << false << false;
    // Two bytes a line make 31,457,280 lines, so what is kept for each line weighs far more than
    // the text. The limit lets the run get past decoding and run out later, or finish.
    QTest::newRow("one-letter lines as JSON")
        << QByteArray("a\n") << QByteArray("--json") << 2'048'000 << false << false;
}

// However the memory runs out, the run ends with exit status 1 and a line that says so, the
// earlier output whole and no partial file: never a crash.
void TestBadInputs::out_of_memory() {
#if defined(__SANITIZE_ADDRESS__) || !defined(Q_OS_UNIX)
    QSKIP("a limit on the address space needs POSIX and no sanitizer's shadow memory");
#else
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, options);
    QFETCH(int, kilobytes);
    QFETCH(bool, must_fail);
    QFETCH(bool, files_after);
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("big.txt")), line.repeated(60 * 1024 * 1024 / line.size()));
    // The earlier output of the large song; a run that fails for lack of memory has to leave it
    // byte for byte as it is.
    put(dir.filePath(QStringLiteral("big_YAMAHA.txt")), EARLIER_OUTPUT);
    put(dir.filePath(QStringLiteral("after.txt")), SONG);
    const QByteArray files = files_after ? "big.txt after.txt" : "big.txt";
    // The limit is set in the shell and inherited by the converter that replaces it, so the test's
    // own process keeps its memory. Standard output is thrown away, as a run that succeeds may
    // print a very long report.
    const QByteArray script = "ulimit -v " + QByteArray::number(kilobytes) + " && exec \"$0\" " +
                              options + ' ' + files + " >/dev/null";

    const Run run = convert_in_shell(dir.path(), script);

    // Checked before the exit code, since an allocation failure that ends in a crash has to fail
    // the test even where the row lets the run succeed.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(partial_files(dir.path()), QStringList());
    // Whether such a row fits depends on the system, so a full conversion is accepted too,
    // provided that it printed no message. Rows with must_fail go on and fail at the exit code.
    if (run.exit_code == 0 && !must_fail) {
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        return;
    }
    QString expected =
        QStringLiteral("lirovan-paginate: big.txt: not enough memory to convert this file (60 MB)");
    if (files_after) {
        expected += QStringLiteral("; the run ends here and writes none of its 2 files");
    }
    QCOMPARE(run.exit_code, 1);
    QCOMPARE(run.err, expected + u'\n');
    QCOMPARE(bytes_of(dir.filePath(QStringLiteral("big_YAMAHA.txt"))), EARLIER_OUTPUT);
#endif
}

// What the file named by --calibration holds before the run. An empty file also counts as the
// user's own and is kept.
enum class AtCalibration { song, empty_file, earlier_calibration, calibration_and_more };

void TestBadInputs::calibration_replaces_only_a_calibration_file_data() {
    QTest::addColumn<AtCalibration>("there");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("a song") << AtCalibration::song << false << false;
    QTest::newRow("an empty file") << AtCalibration::empty_file << false << false;
    // The converter has to compare the whole content: a file that merely starts like a calibration
    // file may hold the user's notes.
    QTest::newRow("a calibration file with a line added")
        << AtCalibration::calibration_and_more << false << false;
    QTest::newRow("an earlier calibration file")
        << AtCalibration::earlier_calibration << false << true;
    QTest::newRow("a song, with --force") << AtCalibration::song << true << true;
}

// --calibration song.txt is a slip: what is there is replaced only when it is a calibration
// file, or when the user says so.
void TestBadInputs::calibration_replaces_only_a_calibration_file() {
    QFETCH(AtCalibration, there);
    QFETCH(bool, force);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString reference = dir.filePath(QStringLiteral("reference.txt"));
    // The converter itself writes the text to compare with, so the test needs no stored copy of
    // it. The file is then removed, and only the target is in the folder for the run under test.
    QCOMPARE(convert({QStringLiteral("--calibration"), reference}).exit_code, 0);
    const QByteArray calibration = bytes_of(reference);
    QVERIFY(calibration.startsWith("REGEL 01"));
    QVERIFY(QFile::remove(reference));
    const QString target = dir.filePath(QStringLiteral("song.txt"));
    const QByteArray before = there == AtCalibration::song                   ? SONG
                              : there == AtCalibration::empty_file           ? QByteArray()
                              : there == AtCalibration::calibration_and_more ? calibration + "x\r\n"
                                                                             : calibration;
    put(target, before);
    // An earlier calibration file holds the same bytes: only a new inode shows the write.
    const auto inode = [&]() -> quint64 {
#ifdef Q_OS_UNIX
        struct stat status {};
        return ::stat(QFile::encodeName(target).constData(), &status) == 0 ? status.st_ino : 0;
#else
        return 0;
#endif
    };
    // Has to be read before the run, while the old file is still in place.
    const quint64 inode_before = inode();
    QStringList arguments{QStringLiteral("--calibration"), target};
    if (force) {
        arguments << QStringLiteral("--force");
    }

    const Run run = convert(arguments);

    if (replaced) {
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        QCOMPARE(bytes_of(target), calibration);
        QVERIFY2(inode() != inode_before || inode_before == 0, "left as it was, not replaced");
    } else {
        // Here the line starts with the option, and the file follows as part of the cause,
        // together with the way to replace it after all.
        check_message(run, QStringLiteral("--calibration"),
                      QDir::toNativeSeparators(target) +
                          QStringLiteral(": is not a calibration file; not replaced "
                                         "(--force replaces it)"));
        QCOMPARE(bytes_of(target), before);
    }
    QCOMPARE(partial_files(dir.path()), QStringList());
}

void TestBadInputs::set_list_names_the_files_they_are_data() {
    QTest::addColumn<QByteArray>("set_list");
    QTest::addColumn<QByteArray>("meant"); // the file the set list names
    QTest::addColumn<QByteArray>("other"); // a file of a like name; empty for none
    // Both files are there. Trimming the line first would pick the wrong one.
    QTest::newRow("a name that starts with a space")
        << QByteArray(" lead.txt\n") << QByteArray(" lead.txt") << QByteArray("lead.txt");
    // No file has the line's exact name, so the spaces, the tab and the line end are taken off.
    // The other file has one space on either side, which is close to the line but not equal to it.
    QTest::newRow("spaces around a name that no file has")
        << QByteArray("  lead.txt \t\r\n") << QByteArray("lead.txt") << QByteArray(" lead.txt ");
    // E9 before a full stop is no valid UTF-8, so the list is taken as Windows-1252, yet the file
    // on disk has that same single byte in its name.
    QTest::newRow("a Windows-1252 set list naming a Latin-1 file name")
        << QByteArray("lat\xe9.txt\r\n") << QByteArray("lat\xe9.txt") << QByteArray();
    // The list's byte E9 is an accented e in Windows-1252, and the name on disk spells that letter
    // as C3 A9. This name is found because no file has the byte itself.
    QTest::newRow("a Windows-1252 set list naming a UTF-8 file name")
        << QByteArray("lat\xe9.txt\r\n") << QByteArray("lat\xc3\xa9.txt") << QByteArray();
    // 93 and 94 are curly quotation marks in Windows-1252. The literal is split because the E of
    // Encore would be read as a digit of the escape. The line that starts with # names no song, so
    // one output is expected.
    QTest::newRow("both in a Windows-1252 set list: the bytes' own name first")
        << QByteArray("# \x93"
                      "Encore\x94\r\nlat\xe9.txt\r\n")
        << QByteArray("lat\xe9.txt") << QByteArray("lat\xc3\xa9.txt");
}

// A set list names files as they are: a space that starts a name is part of it when such a
// file is there, and an old set list's bytes are the file name they were written as.
void TestBadInputs::set_list_names_the_files_they_are() {
    QFETCH(QByteArray, set_list);
    QFETCH(QByteArray, meant);
    QFETCH(QByteArray, other);
#ifndef Q_OS_UNIX
    QSKIP("file names are bytes only on POSIX systems");
#else
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // Writes a file under the exact bytes given as its name, which may be no valid UTF-8.
    const auto put_raw = [&](const QByteArray& name, const QByteArray& bytes) {
        FILE* raw = std::fopen((folder + name).constData(), "wb");
        QVERIFY2(raw, name.constData());
        QCOMPARE(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), raw),
                 std::size_t(bytes.size()));
        std::fclose(raw);
    };
    // The two songs hold different texts, so the output shows which of the files was read.
    put_raw(meant, "The one the set list means\n");
    if (!other.isEmpty()) {
        put_raw(other, "Another song of a like name\n");
    }
    put_raw("gig.txt", set_list);

    // The folder out does not exist yet; the converter has to make it.
    const Run run = convert_in_shell(dir.path(), "exec \"$0\" --set gig.txt -d out");

    QVERIFY2(run.exit_code == 0, qPrintable(run.err));
    // The one output, by the name the converter printed: its bytes may be no UTF-8.
    QCOMPARE(run.out.count('\n'), 1);
    // The printed path without its line feed, relative to the folder the converter ran in.
    FILE* raw = std::fopen((folder + run.out.chopped(1)).constData(), "rb");
    QVERIFY2(raw, run.out.constData());
    QByteArray written(256, '\0');
    written.truncate(qsizetype(std::fread(written.data(), 1, std::size_t(written.size()), raw)));
    std::fclose(raw);
    QCOMPARE(written, QByteArray("The one the set list means\r\n"));
    // QTemporaryDir cannot remove names that are no UTF-8.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});
#endif
}

void TestBadInputs::set_list_is_never_written_data() {
    QTest::addColumn<QString>("set_name");
    QTest::addColumn<QStringList>("options");
    // The path in the refusal, or empty for a row in which the run succeeds and the set list
    // merely has to stay.
    QTest::addColumn<QString>("target");
    // Its song's output would be the set list's own name: beside the song, or numbered in -d.
    QTest::newRow("named as its song's output")
        << QStringLiteral("a_YAMAHA.txt") << QStringList() << QStringLiteral("a_YAMAHA.txt");
    // The first song of a set gets the number 01, so a.txt becomes "01 a_YAMAHA.txt" in the folder
    // of the set list itself.
    QTest::newRow("named as its song's numbered output in -d")
        << QStringLiteral("01 a_YAMAHA.txt")
        << QStringList{QStringLiteral("--number"), QStringLiteral("-d"), QStringLiteral(".")}
        << QStringLiteral("./01 a_YAMAHA.txt");
    // Named as an earlier numbered output of its song: never taken for one and removed.
    QTest::newRow("named as an earlier numbered output, with --replace-numbered")
        << QStringLiteral("07 a_YAMAHA.txt")
        << QStringList{QStringLiteral("--number"), QStringLiteral("--replace-numbered"),
                       QStringLiteral("-d"), QStringLiteral(".")}
        << QString();
}

// A set list is read as a source is, and as little overwritten by what it names.
void TestBadInputs::set_list_is_never_written() {
    QFETCH(QString, set_name);
    QFETCH(QStringList, options);
    QFETCH(QString, target);
    QTemporaryDir dir;
    put(dir.filePath(QStringLiteral("a.txt")), SONG);
    const QString set = dir.filePath(set_name);
    put(set, "a.txt\n");
    const auto before = snapshot(dir.path());

    // Runs inside the folder with relative names, because the expected message gives the song, the
    // target and the set list just as they were named.
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(LIROVAN_PAGINATE_EXE),
                  QStringList{QStringLiteral("--set"), set_name} + options);
    const Run run = finished(process);

    // The run writes "01 a_YAMAHA.txt". The set list has the form of an older output of the same
    // song under number 07, which --replace-numbered would otherwise remove.
    if (target.isEmpty()) {
        QVERIFY2(run.exit_code == 0, qPrintable(run.err));
        QCOMPARE(bytes_of(set), QByteArray("a.txt\n"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("01 a_YAMAHA.txt"))));
        return;
    }
    check_message(run, QStringLiteral("a.txt"),
                  QStringLiteral("refusing to write %1: it is the set list %2, which is never "
                                 "written")
                      .arg(QDir::toNativeSeparators(target), set_name));
    QCOMPARE(snapshot(dir.path()), before);
}

// Where the output goes and what is there before the run; the mode of the source comes from the
// row.
enum class Opened { beside, output_folder, set_list, set_id_output_of_another_user };

void TestBadInputs::outputs_are_never_more_open_than_their_source_data() {
    QTest::addColumn<Opened>("kind");
    QTest::addColumn<int>("source_mode");
    QTest::addColumn<int>("expected");
    // 0600 lets the owner alone read and write, and the output has to come out with the same mode.
    QTest::newRow("a private source, its output beside it") << Opened::beside << 0600 << 0600;
    QTest::newRow("a private source, its output in -d") << Opened::output_folder << 0600 << 0600;
    // A set list may name any path; what it copies onto the stick keeps its privacy.
    QTest::newRow("a private song of a set list") << Opened::set_list << 0600 << 0600;
    // The old output has mode 06755 and another owner. The new one takes 0644 from its source,
    // without the set-ID bits and the right to execute.
    QTest::newRow("a set-ID output of another user replaced")
        << Opened::set_id_output_of_another_user << 0644 << 0644;
}

void TestBadInputs::outputs_are_never_more_open_than_their_source() {
#ifndef Q_OS_UNIX
    QSKIP("POSIX permission bits only");
#else
    QFETCH(Opened, kind);
    QFETCH(int, source_mode);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("private/song.txt"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("private")));
    put(source, SONG);
    // The mode is set explicitly, since a newly made file takes its mode from the umask of whoever
    // runs the test.
    QCOMPARE(::chmod(QFile::encodeName(source).constData(), mode_t(source_mode)), 0);
    const QString stick = dir.filePath(QStringLiteral("stick"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("stick")));
    QStringList arguments{QStringLiteral("-d"), stick, source};
    QString output = stick + QStringLiteral("/song_YAMAHA.txt");
    switch (kind) {
    case Opened::beside:
        arguments = QStringList{source};
        output = dir.filePath(QStringLiteral("private/song_YAMAHA.txt"));
        break;
    case Opened::output_folder:
        break;
    case Opened::set_list: {
        const QString set = dir.filePath(QStringLiteral("gig.txt"));
        // The path in the list is relative to the folder of the set list, in which the private
        // folder lies.
        put(set, "private/song.txt\n");
        arguments = QStringList{QStringLiteral("--set"), set, QStringLiteral("-d"), stick};
        output = stick + QStringLiteral("/song_YAMAHA.txt");
        break;
    }
    case Opened::set_id_output_of_another_user:
        if (!privileges::running_as_root()) {
            QSKIP("giving a file to another user needs root");
        }
        put(output, EARLIER_OUTPUT);
        // The owner is changed before the mode, because chown may clear the set-ID bits that the
        // next line sets.
        QCOMPARE(::chown(QFile::encodeName(output).constData(), 4242, 4242), 0);
        QCOMPARE(::chmod(QFile::encodeName(output).constData(), 06755), 0);
        break;
    }
    // The converter inherits this umask. On its own it would give a new file 0644, so a result of
    // 0600 shows that the mode was taken from the source. The old value is put back right after
    // the run, before a check can leave the function.
    const mode_t previous = ::umask(022);

    const Run run = convert(arguments);

    ::umask(previous);
    QVERIFY2(run.exit_code == 0, qPrintable(run.err));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(output).constData(), &status), 0);
    // The mask keeps the set-ID and sticky bits besides the nine permission bits, so a set-ID bit
    // carried over from the old output would show.
    QCOMPARE(int(status.st_mode & 07777), expected);
    QCOMPARE(bytes_of(output), QByteArray("[Verse]\r\nAm        G\r\nHello there, old friend\r\n"));
#endif
}

// The converter is a separate process and the test has no widgets, so a main without a GUI
// application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestBadInputs)
#include "test_bad_inputs.moc"
