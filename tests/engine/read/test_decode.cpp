// Song file bytes to text: the byte-order mark's promise, strict UTF-8, and the fall back to
// Windows-1252 for everything else.
#include "character_lines.h"
#include "read/decode.h"
#include "write/encode.h"

#include <QTest>

using namespace lirovan;
using namespace character_lines;

namespace {

// The tests compare these with DecodedText::encoding as whole strings, so a change in the wording
// that decode_text returns has to be made here too. The two UTF-16 labels are also looked for
// inside the error messages.
const QString UTF8_BOM_LABEL = QStringLiteral("UTF-8 met BOM");
const QString UTF8_LABEL = QStringLiteral("UTF-8");
const QString CP1252_LABEL = QStringLiteral("Windows-1252");
const QString UTF16LE_LABEL = QStringLiteral("UTF-16 LE");
const QString UTF16BE_LABEL = QStringLiteral("UTF-16 BE");

// Sequences that strict UTF-8 rejects, with the offset of the offending sequence
// counted from the first byte given here and a word of the reason. None holds a byte
// that Windows-1252 leaves undefined, so each reads back byte for byte without a mark.
void add_invalid_utf8_columns() {
    // Two tests share these rows. After a mark each row must fail at the given offset and for the
    // given reason; without one, only the bytes matter.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<QString>("reason");

    // C0 AF carries the bits of 0x2F, a slash, which fits in one byte. Strict UTF-8 accepts only
    // the shortest form.
    QTest::newRow("overlong two-byte slash")
        << QByteArray("a\xC0\xAF") << qsizetype(1) << QStringLiteral("overlong");
    QTest::newRow("overlong two-byte NUL")
        << QByteArray("\xC1\x80", 2) << qsizetype(0) << QStringLiteral("overlong");
    // E0 needs a second byte of A0 or more, since anything lower encodes a value below U+0800 that
    // fits in two bytes. Here the value is again 0x2F.
    QTest::newRow("overlong three-byte")
        << QByteArray("ab\xE0\x80\xAF") << qsizetype(2) << QStringLiteral("overlong");
    QTest::newRow("overlong four-byte")
        << QByteArray("\xF0\x80\x80\xAF") << qsizetype(0) << QStringLiteral("overlong");
    // ED A0 80 works out as 0xD000 + (0x20 << 6) = 0xD800. Surrogates belong to UTF-16 pairs and
    // have no UTF-8 form.
    QTest::newRow("encoded high surrogate")
        << QByteArray("x\xED\xA0\x80") << qsizetype(1) << QStringLiteral("surrogate U+D800");
    QTest::newRow("encoded low surrogate")
        << QByteArray("\xED\xBF\xBF") << qsizetype(0) << QStringLiteral("surrogate U+DFFF");
    // F4 A0 gives 0x100000 + (0x20 << 12) = 0x120000. F4 is a valid lead byte only with a second
    // byte up to 8F.
    QTest::newRow("above U+10FFFF from F4")
        << QByteArray("\xF4\xA0\x80\x80") << qsizetype(0) << QStringLiteral("above U+10FFFF");
    // F5 starts at 5 << 18 = 0x140000, so it is out of range whatever follows.
    QTest::newRow("above U+10FFFF from F5")
        << QByteArray("ok\xF5\x80\x80\x80") << qsizetype(2) << QStringLiteral("above U+10FFFF");
    QTest::newRow("byte FF") << QByteArray("abc\xFF") << qsizetype(3)
                             << QStringLiteral("invalid byte 0xFF");
    // E2 announces three bytes and the text stops after two. The offset names the lead byte at 3,
    // not the end at 5.
    QTest::newRow("truncated at the end")
        << QByteArray("abc\xE2\x82") << qsizetype(3) << QStringLiteral("truncated");
    // The literal is split because "\x82A" would be read as a single hex escape. The letter A is
    // no continuation byte, so the sequence breaks off before it.
    QTest::newRow("truncated by an ASCII byte") << QByteArray("\xE2\x82"
                                                              "A")
                                                << qsizetype(0) << QStringLiteral("truncated");
    QTest::newRow("four-byte cut after three")
        << QByteArray("\xF0\x9F\x98") << qsizetype(0) << QStringLiteral("truncated");
    QTest::newRow("stray continuation byte")
        << QByteArray("Hi\x80") << qsizetype(2) << QStringLiteral("continuation");
    // The valid é takes two bytes and the euro sign three, so the offset counts bytes (5) and not
    // characters (2).
    QTest::newRow("fault after valid multibyte")
        << QByteArray("\xC3\xA9\xE2\x82\xAC\xC0\x80") << qsizetype(5) << QStringLiteral("overlong");
}

// Sequences of every length, so that a fault can stand next to each of their bytes.
QByteArray mixed_sequences(int times) {
    // One round holds sequences of one, two, three, four and one bytes: 11 bytes in all, so 12
    // rounds give 132. All of it is valid UTF-8, which leaves an inserted byte as the sole cause
    // of a failure.
    QByteArray bytes;
    for (int i = 0; i < times; ++i) {
        bytes += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8 ";
    }
    return bytes;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot with the same
// name plus _data, so such a pair has to be renamed together.
class TestDecode : public QObject {
    Q_OBJECT
private slots:
    void decodes_bytes_data();
    void decodes_bytes();
    void a_fault_at_any_place_is_found();
    void rejects_invalid_utf8_after_mark_data();
    void rejects_invalid_utf8_after_mark();
    void reads_invalid_utf8_without_mark_as_cp1252_data();
    void reads_invalid_utf8_without_mark_as_cp1252();
    void rejects_invalid_utf16_after_mark_data();
    void rejects_invalid_utf16_after_mark();
    void every_cp1252_byte_survives_a_round_trip();
    void decodes_a_character_at_every_place_data();
    void decodes_a_character_at_every_place();
};

void TestDecode::decodes_bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("mark then Hi") << QByteArray("\xEF\xBB\xBFHi") << QStringLiteral("Hi")
                                  << UTF8_BOM_LABEL;
    QTest::newRow("plain ASCII") << QByteArray("Hi") << QStringLiteral("Hi") << UTF8_LABEL;
    // No bytes are valid UTF-8, so an empty file does not fall back to Windows-1252.
    QTest::newRow("empty file") << QByteArray() << QString() << UTF8_LABEL;
    // The text is empty, as in the row above, and only the label still tells that a mark was
    // there.
    QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << QString() << UTF8_BOM_LABEL;
    // Only the first mark is taken off. A second one is an ordinary U+FEFF character and stays in
    // the text.
    QTest::newRow("two marks keep the second")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Chorus]")
        << QString(QChar(0xFEFF)) + QStringLiteral("[Chorus]") << UTF8_BOM_LABEL;
    // E9 is a UTF-8 lead byte for three bytes. With nothing behind it the text is not UTF-8, and
    // Windows-1252 reads it as é.
    QTest::newRow("single E9") << QByteArray("\xE9") << QStringLiteral("é") << CP1252_LABEL;
    QTest::newRow("undefined 81") << QByteArray("\x81") << QString(QChar(0xFFFD)) << CP1252_LABEL;
    // Each undefined byte becomes its own U+FFFD, so the text keeps one character per byte.
    QTest::newRow("all five undefined bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QString(5, QChar(0xFFFD)) << CP1252_LABEL;
    // Bytes 80 to 9F are where Windows-1252 differs from Latin-1: 80 is U+20AC here, not U+0080.
    // From A0 up the two agree, as A0 and FF show.
    QTest::newRow("cp1252 quotes and euro")
        << QByteArray("\x93Hi\x94 \x80 \x85 \x9F \xA0\xFF")
        << QStringLiteral("\u201CHi\u201D \u20AC \u2026 \u0178 \u00A0\u00FF") << CP1252_LABEL;
    QTest::newRow("line ends left as they are")
        << QByteArray("a\r\nb\rc\n") << QStringLiteral("a\r\nb\rc\n") << UTF8_LABEL;
    // The length is given because a QByteArray made from a bare literal stops at the first NUL.
    // Decoding lets the character through; it is the song and set file readers that refuse it.
    QTest::newRow("NUL is valid UTF-8")
        << QByteArray("a\0b", 3) << QStringLiteral("a") + QChar(0) + u'b' << UTF8_LABEL;
    // The lowest and highest values of the sequence lengths: 7F for one byte, 80 and 7FF for two,
    // 800 and FFFF for three, 10000 and 10FFFF for four. A range check that is off by one fails
    // here.
    QTest::newRow("UTF-8 range edges")
        << QByteArray(
               "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF")
        << QStringLiteral("\u007F\u0080\u07FF\u0800\uFFFF") + from_code_point(0x10000) +
               from_code_point(0x10FFFF)
        << UTF8_LABEL;
    QTest::newRow("UTF-8 just below surrogates and after")
        << QByteArray("\xED\x9F\xBF\xEE\x80\x80") << QStringLiteral("\uD7FF\uE000") << UTF8_LABEL;
    QTest::newRow("UTF-8 emoji after mark")
        << QByteArray("\xEF\xBB\xBF\xF0\x9F\x8E\xB8 \xC3\xA9")
        << from_code_point(0x1F3B8) + QStringLiteral(" é") << UTF8_BOM_LABEL;
    // The last two units are D83C and DFB8, low byte first. They form one character: 0x10000 +
    // (0x3C << 10) + 0x3B8 = 0x1F3B8.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "A\0\xE9\0\r\0\n\0\x3C\xD8\xB8\xDF",
                                             14)
                               << QStringLiteral("Aé\r\n") + from_code_point(0x1F3B8)
                               << UTF16LE_LABEL;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0A\0\xE9\x20\x19\xD8\x3C\xDF\xB8", 12)
                               << QStringLiteral("Aé\u2019") + from_code_point(0x1F3B8)
                               << UTF16BE_LABEL;
    QTest::newRow("UTF-16 LE mark only") << QByteArray("\xFF\xFE") << QString() << UTF16LE_LABEL;
    QTest::newRow("UTF-16 keeps a second mark") << QByteArray("\xFF\xFE\xFF\xFE"
                                                              "A\0",
                                                              6)
                                                << QString(QChar(0xFEFF)) + u'A' << UTF16LE_LABEL;
}

void TestDecode::decodes_bytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);

    const DecodedText decoded = decode_text(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
}

// Wherever it stands: without a mark the whole text falls back to Windows-1252, byte for
// character; after one it is an error, named no earlier than the sequence it breaks.
void TestDecode::a_fault_at_any_place_is_found() {
    const QByteArray mixed = mixed_sequences(12);
    // The loop includes mixed.size(), so the fault also stands after the last byte. That is 133
    // places with three faults each.
    for (qsizetype at = 0; at <= mixed.size(); ++at) {
        // A byte that UTF-8 never uses, a continuation byte too many, and a lead byte without its
        // continuation.
        for (const char* fault : {"\xFF", "\x80", "\xC3"}) {
            const QByteArray bytes = mixed.left(at) + fault + mixed.mid(at);
            const DecodedText decoded = decode_text(bytes);
            QCOMPARE(decoded.encoding, CP1252_LABEL);
            // Windows-1252 gives one UTF-16 unit per byte, so equal sizes show that nothing was
            // merged or dropped.
            QCOMPARE(decoded.text.size(), bytes.size());
            try {
                decode_text("\xEF\xBB\xBF" + bytes);
                QFAIL("a fault after the mark was read");
            } catch (const DecodeError& error) {
                // The first 3 is the mark. A fault inside a four-byte sequence may be named at its
                // lead byte, up to three bytes back: FF put in at 9 breaks the sequence that
                // starts at 6, which is offset 9 in the file. It may also be named later, as an
                // inserted 80 can complete a sequence and leave the next byte stray.
                QVERIFY2(
                    error.offset() >= 3 + std::max<qsizetype>(0, at - 3) &&
                        error.offset() < 3 + bytes.size(),
                    qPrintable(
                        QStringLiteral("fault at %1, named at %2").arg(at).arg(error.offset())));
            }
        }
    }
}

void TestDecode::rejects_invalid_utf8_after_mark_data() {
    add_invalid_utf8_columns();
}

void TestDecode::rejects_invalid_utf8_after_mark() {
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, offset);
    QFETCH(QString, reason);

    try {
        decode_text("\xEF\xBB\xBF" + bytes);
        QFAIL("no DecodeError");
    } catch (const DecodeError& error) {
        const QString message = QString::fromUtf8(error.what());
        // The offset counts from the start of the file, the mark included.
        QVERIFY2(message.contains(QStringLiteral("UTF-8")), qPrintable(message));
        // The colon closes the number, so that offset 6 is not found in a message about offset 60.
        QVERIFY2(message.contains(QStringLiteral("byte offset %1:").arg(offset + 3)),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

void TestDecode::reads_invalid_utf8_without_mark_as_cp1252_data() {
    add_invalid_utf8_columns();
}

void TestDecode::reads_invalid_utf8_without_mark_as_cp1252() {
    QFETCH(QByteArray, bytes);

    const DecodedText decoded = decode_text(bytes);
    QCOMPARE(decoded.encoding, CP1252_LABEL);
    QCOMPARE(decoded.text.size(), bytes.size());
    // encode_output ends the line with CR LF. No row holds a line break, so the one line given
    // must return the original bytes and that ending.
    QCOMPARE(encode_output({decoded.text}, QStringLiteral("cp1252")), bytes + "\r\n");
}

void TestDecode::rejects_invalid_utf16_after_mark_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<QString>("reason");

    // These offsets already include the two-byte mark, unlike the UTF-8 rows. Here A takes bytes 2
    // and 3, and the byte left over is at 4.
    QTest::newRow("LE odd byte count")
        << QByteArray("\xFF\xFE"
                      "A\0B",
                      5)
        << UTF16LE_LABEL << qsizetype(4) << QStringLiteral("odd number of bytes");
    QTest::newRow("BE odd byte count") << QByteArray("\xFE\xFF\0", 3) << UTF16BE_LABEL
                                       << qsizetype(2) << QStringLiteral("odd number of bytes");
    QTest::newRow("LE high surrogate at the end")
        << QByteArray("\xFF\xFE"
                      "A\0\x3D\xD8",
                      6)
        << UTF16LE_LABEL << qsizetype(4) << QStringLiteral("high surrogate");
    // The error is named at the high surrogate, at 2, and not at the letter that fails to complete
    // it.
    QTest::newRow("LE high surrogate before a letter")
        << QByteArray("\xFF\xFE\x3D\xD8"
                      "A\0",
                      6)
        << UTF16LE_LABEL << qsizetype(2) << QStringLiteral("high surrogate");
    // The second and third units form a valid pair, so only the first high surrogate is alone. A
    // decoder that skipped two units after a high surrogate would name the wrong place.
    QTest::newRow("BE two high surrogates")
        << QByteArray("\xFE\xFF\xD8\x3D\xD8\x3D\xDF\xB8", 8) << UTF16BE_LABEL << qsizetype(2)
        << QStringLiteral("high surrogate");
    QTest::newRow("BE lone low surrogate") << QByteArray("\xFE\xFF\0A\xDF\xB8", 6) << UTF16BE_LABEL
                                           << qsizetype(4) << QStringLiteral("low surrogate");
}

void TestDecode::rejects_invalid_utf16_after_mark() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, label);
    QFETCH(qsizetype, offset);
    QFETCH(QString, reason);

    try {
        decode_text(bytes);
        QFAIL("no DecodeError");
    } catch (const DecodeError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(label), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("byte offset %1:").arg(offset)),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

void TestDecode::every_cp1252_byte_survives_a_round_trip() {
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D");
    // The counter is an int because an unsigned char could never pass 0xFF and end the loop.
    for (int value = 0x80; value <= 0xFF; ++value) {
        // A lone byte of 0x80 or more is never valid UTF-8, so it is read as Windows-1252.
        const QByteArray byte(1, char(value));
        const DecodedText decoded = decode_text(byte);
        QCOMPARE(decoded.encoding, CP1252_LABEL);
        QCOMPARE(decoded.text.size(), 1);
        // The five undefined bytes are read as U+FFFD, which Windows-1252 cannot hold, so they are
        // written as a question mark and do not come back.
        const QByteArray expected = undefined.contains(byte) ? QByteArray("?") : byte;
        QCOMPARE(encode_output({decoded.text}, QStringLiteral("cp1252")), expected + "\r\n");
    }
}

void TestDecode::decodes_a_character_at_every_place_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("e acute, UTF-8") << QStringLiteral("é") << UTF8_LABEL;
    QTest::newRow("emoji, UTF-8") << from_code_point(0x1F3B8) << UTF8_LABEL;
    QTest::newRow("e acute, Windows-1252") << QStringLiteral("é") << CP1252_LABEL;
}

void TestDecode::decodes_a_character_at_every_place() {
    QFETCH(QString, character);
    QFETCH(QString, encoding);

    const QString text = lines_with(character).join(u'\n');
    // toLatin1 can stand in for Windows-1252 only while the characters have the same byte in both,
    // as é has with E9. A row with the euro sign would need another way to make its bytes.
    const QByteArray bytes = encoding == CP1252_LABEL ? text.toLatin1() : text.toUtf8();
    const DecodedText decoded = decode_text(bytes);
    // For the Windows-1252 row this also shows that the character is really in the bytes, since
    // pure ASCII would be labelled UTF-8.
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, text);
}

// Runs the tests without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDecode)
#include "test_decode.moc"
