// A cause as a kind plus values: the converter's English wording, and sizes that never read
// as equal to the limit they are past.

#include "file_error.h"

#include <QLocale>
#include <QTest>

using namespace lirovan;

// Table-driven checks that a file problem turns into the right English text, and that a size past
// its limit never reads the same as the limit. Qt Test runs each `_data` slot first, then the slot
// of the same name once per row, which fetches the columns by name. FileProblem travels through
// such a table inside a QVariant, so it needs this declaration, which has to stand outside any
// namespace.
Q_DECLARE_METATYPE(lirovan::FileProblem)

class TestFileError : public QObject {
    Q_OBJECT
private slots:
    void sizes_apart_data();
    void sizes_apart();
    void english_cause_data();
    void english_cause();
};

constexpr qint64 MB = 1024 * 1024;

void TestFileError::sizes_apart_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("size_text");
    QTest::addColumn<QString>("limit_text");
    QTest::addColumn<bool>("in_bytes");
    // 1258292 bytes is just over 1.2 * 1048576, so one decimal is enough to part the size from the
    // limit, which is shown as a whole number.
    QTest::newRow("a fifth past, English") << qint64(1258292) << MB << QStringLiteral("en_US")
                                           << QStringLiteral("1.2") << QStringLiteral("1") << false;
    QTest::newRow("a fifth past, Dutch") << qint64(1258292) << MB << QStringLiteral("nl")
                                         << QStringLiteral("1,2") << QStringLiteral("1") << false;
    // "1.0 MB; the limit is 1 MB" reads as a contradiction.
    QTest::newRow("one byte past")
        << MB + 1 << MB << QStringLiteral("en_US") << QStringLiteral("1,048,577")
        << QStringLiteral("1,048,576") << true;
    QTest::newRow("one byte past, German")
        << MB + 1 << MB << QStringLiteral("de") << QStringLiteral("1.048.577")
        << QStringLiteral("1.048.576") << true;
    // 51200 / 1048576 is about 0.049, so the size would round to 1.0 beside a limit of 1; both
    // texts switch to bytes.
    QTest::newRow("five percent past, still 1.0 in megabytes")
        << MB + 50 * 1024 << MB << QStringLiteral("en_US") << QStringLiteral("1,099,776")
        << QStringLiteral("1,048,576") << true;
    // 102400 / 1048576 is about 0.098, which rounds up to 1.1, so megabytes are enough again.
    QTest::newRow("a tenth past reads apart in megabytes")
        << MB + 100 * 1024 << MB << QStringLiteral("en_US") << QStringLiteral("1.1")
        << QStringLiteral("1") << false;
    QTest::newRow("far past a 64 MB limit")
        << 100 * MB << 64 * MB << QStringLiteral("en_US") << QStringLiteral("100.0")
        << QStringLiteral("64") << false;
    // A limit this far below a megabyte would round to 0 there, so both texts stay in bytes.
    QTest::newRow("a limit of some bytes") << qint64(20) << qint64(16) << QStringLiteral("en_US")
                                           << QStringLiteral("20") << QStringLiteral("16") << true;
}

void TestFileError::sizes_apart() {
    QFETCH(qint64, size);
    QFETCH(qint64, limit);
    QFETCH(QString, locale);
    QFETCH(QString, size_text);
    QFETCH(QString, limit_text);
    QFETCH(bool, in_bytes);
    // The qualifier is needed: inside the class the bare name finds the test slot, which takes no
    // arguments.
    const SizeTexts texts = lirovan::sizes_apart(size, limit, QLocale(locale));
    QCOMPARE(texts.size, size_text);
    QCOMPARE(texts.limit, limit_text);
    QCOMPARE(texts.in_bytes, in_bytes);
}

void TestFileError::english_cause_data() {
    QTest::addColumn<FileProblem>("problem");
    QTest::addColumn<QString>("cause");
    QTest::newRow("the system's reason as it is")
        << FileProblem{FileFault::os_error,
                       QStringLiteral("a"),
                       QStringLiteral("Permission denied"),
                       0,
                       0,
                       {}}
        << QStringLiteral("Permission denied");
    QTest::newRow("link")
        << FileProblem{FileFault::symbolic_link, QStringLiteral("a"), {}, 0, 0, {}}
        << QStringLiteral("is a symbolic link; not written");
    QTest::newRow("not regular")
        << FileProblem{FileFault::not_regular, QStringLiteral("a"), {}, 0, 0, {}}
        << QStringLiteral("is not a regular file");
    QTest::newRow("too large")
        << FileProblem{FileFault::too_large, QStringLiteral("a"), {}, qint64(1258292), MB, {}}
        << QStringLiteral("is too large for a song text (1.2 MB; the limit "
                          "is 1 MB)");
    // The size is 0 here, and the wording gives only the limit, not a size that would read as "0.0
    // MB".
    QTest::newRow("a stream too large")
        << FileProblem{FileFault::too_large_stream, QStringLiteral("-"), {}, 0, 64 * MB, {}}
        << QStringLiteral("is too large for a song text (more than 64 MB)");
}

void TestFileError::english_cause() {
    QFETCH(FileProblem, problem);
    QFETCH(QString, cause);
    QCOMPARE(lirovan::english_cause(problem), cause);
    // The exception's text is UTF-8 and puts the path before the cause, as in "a: is not a regular
    // file".
    QCOMPARE(QString::fromUtf8(FileError(problem).what()),
             problem.path + QStringLiteral(": ") + cause);
}

QTEST_GUILESS_MAIN(TestFileError)
#include "test_file_error.moc"
