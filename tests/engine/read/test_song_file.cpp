/*
 * Reads song files and checks what is refused before or after decoding: too many bytes, NUL
 * characters and broken encodings. read_song_file works on a path and can judge the size first;
 * decode_song_bytes gets bytes already in memory and a name to use in its message. The tests that
 * need a file write one song.txt through put, each replacing the one before, and failure_of turns
 * an exception into text so that a table can hold the expected outcome.
 */
#include "read/song_file.h"
#include "system/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirovan;

class TestSongFile : public QObject {
    Q_OBJECT
private slots:
    void reads_a_song();
    void size_limit_data();
    void size_limit();
    void refused_bytes_data();
    void refused_bytes();
    void bytes_from_a_stream_are_bounded_too();

private:
    QString put(const QByteArray& bytes);

    QTemporaryDir dir_;
};

namespace {

// The message of whatever the call threw; empty when it threw nothing.
template <typename Call> QString failure_of(Call call) {
    // The type is put in front of the message, so a comparison also checks which exception it was.
    // It also keeps a failure from ever looking like the empty string that means success.
    // Exceptions of other types are not caught here.
    try {
        call();
    } catch (const FileError& error) {
        return QStringLiteral("FileError: ") + QString::fromUtf8(error.what());
    } catch (const DecodeError& error) {
        return QStringLiteral("DecodeError: ") + QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

QString TestSongFile::put(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("song.txt"));
    QFile file(path);
    // Opening with WriteOnly empties the file first, so nothing of a larger fixture from an
    // earlier row is left behind.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the fixture");
    }
    return path;
}

void TestSongFile::reads_a_song() {
    // The mark is gone from the text and remains only in the label, while the CR LF line ends are
    // kept.
    const DecodedText decoded = read_song_file(put("\xEF\xBB\xBF[Chorus]\r\nCaf\xC3\xA9\r\n"));
    QCOMPARE(decoded.text, QStringLiteral("[Chorus]\r\nCaf\u00e9\r\n"));
    QCOMPARE(decoded.encoding, QStringLiteral("UTF-8 met BOM"));
}

void TestSongFile::size_limit_data() {
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("failure");
    // The limit itself is still allowed; the next row is the first size refused.
    QTest::newRow("at the limit") << MAX_SONG_FILE_BYTES << MAX_SONG_FILE_BYTES << QString();
    QTest::newRow("one byte more")
        << MAX_SONG_FILE_BYTES << MAX_SONG_FILE_BYTES + 1
        << QStringLiteral("is too large for a song text (1,048,577 bytes; the limit is "
                          "1,048,576 bytes)");
    // Close enough to read as the limit in megabytes: told in bytes, so it cannot read equal.
    QTest::newRow("40 KB more")
        << MAX_SONG_FILE_BYTES << MAX_SONG_FILE_BYTES + 40 * 1024
        << QStringLiteral("is too large for a song text (1,089,536 bytes; the limit is "
                          "1,048,576 bytes)");
    // 1,258,292 / 1,048,576 is just over 1.2, far enough from the limit to be told in megabytes
    // with one decimal.
    QTest::newRow("a fifth more")
        << MAX_SONG_FILE_BYTES << qint64(1258292)
        << QStringLiteral("is too large for a song text (1.2 MB; the limit is 1 MB)");
    QTest::newRow("100 MB") << MAX_SONG_FILE_BYTES << qint64(100) * 1024 * 1024
                            << QStringLiteral("is too large for a song text (100.0 MB; "
                                              "the limit is 1 MB)");
    // The limit is an argument, so a file of twice the usual size is accepted when the caller
    // passes the larger one.
    QTest::newRow("converter takes 2 MB")
        << MAX_CONVERTED_FILE_BYTES << 2 * MAX_SONG_FILE_BYTES << QString();
    QTest::newRow("converter refuses 100 MB")
        << MAX_CONVERTED_FILE_BYTES << qint64(100) * 1024 * 1024
        << QStringLiteral("is too large for a song text (100.0 MB; the limit is 64 MB)");
}

// Large files are sparse: the size is what counts, and a refused file is never read.
void TestSongFile::size_limit() {
    QFETCH(qint64, limit);
    QFETCH(qint64, size);
    QFETCH(QString, failure);
    // Only files that must be refused are sparse. The part added by resize reads as zero bytes, so
    // a sparse file within the limit would be refused for its NUL characters instead of being
    // accepted.
    const bool sparse = size > limit;
    const QString path = put(sparse ? QByteArray() : QByteArray(size, 'a'));
    if (sparse) {
        QVERIFY(QFile::resize(path, size));
    }

    const QString message = failure_of([&] { read_song_file(path, limit); });

    if (failure.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
    } else {
        QCOMPARE(message,
                 QStringLiteral("FileError: ") + QDir::toNativeSeparators(path) + ": " + failure);
    }
}

void TestSongFile::refused_bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");
    // The %1 is filled in with the path and a colon by the test, since the temporary folder is not
    // known here.
    QTest::newRow("NUL in plain text")
        << QByteArray("Am G\n\0la", 8)
        << QStringLiteral("FileError: %1is not a text file (it holds NUL characters)");
    // After the mark come H and then a unit of two zero bytes, which is a real U+0000.
    QTest::newRow("NUL in UTF-16")
        << QByteArray("\xFF\xFEH\0\0\0", 6)
        << QStringLiteral("FileError: %1is not a text file (it holds NUL characters)");
    QTest::newRow("NUL after the UTF-8 mark")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9\0", 6)
        << QStringLiteral("FileError: %1is not a text file (it holds NUL characters)");
    QTest::newRow("NUL in Windows-1252 text")
        << QByteArray("caf\xE9\0", 5)
        << QStringLiteral("FileError: %1is not a text file (it holds NUL characters)");
    // C3 needs a continuation byte and 28 is a bracket. The expected prefix is FileError:
    // read_song_file must not let the DecodeError itself through.
    QTest::newRow("invalid UTF-8 after the mark")
        << QByteArray("\xEF\xBB\xBF\xC3\x28")
        << QStringLiteral("FileError: %1invalid UTF-8 after the byte-order mark");
    // Code points, not NUL bytes: Notepad's UTF-16 is full of zero bytes and still text.
    QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFEH\0i\0", 6) << QString();
}

void TestSongFile::refused_bytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    const QString path = put(bytes);

    const QString message = failure_of([&] { read_song_file(path); });

    if (failure.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
    } else {
        const QString expected = failure.arg(QDir::toNativeSeparators(path) + ": ");
        // Only the start is compared, because the message about invalid UTF-8 goes on after the
        // part given in the table.
        QVERIFY2(message.startsWith(expected), qPrintable(message));
    }
}

// Standard input has no size to look at before reading; the bytes read are checked.
void TestSongFile::bytes_from_a_stream_are_bounded_too() {
    const QByteArray bytes(MAX_SONG_FILE_BYTES + 1, 'a');
    // The name is used as it is given. The message says "more than 1 MB" and gives no exact size,
    // unlike the one for a file.
    QCOMPARE(failure_of([&] { decode_song_bytes(bytes, QStringLiteral("-")); }),
             QStringLiteral("FileError: -: is too large for a song text (more than 1 MB)"));
    // Exactly the limit is accepted, and each ASCII byte gives one character, so the sizes match.
    QCOMPARE(decode_song_bytes(bytes.left(MAX_SONG_FILE_BYTES), QStringLiteral("-")).text.size(),
             MAX_SONG_FILE_BYTES);
}

QTEST_GUILESS_MAIN(TestSongFile)
#include "test_song_file.moc"
