/*
 * Pins down how raw file bytes become text, how lines become bytes again, and how an output path
 * is derived from a source path. Qt Test runs a slot once for each row that the slot of the same
 * name plus `_data` fills in, and fetches the columns by name. One table of broken UTF-8 feeds two
 * tests, because the same bytes must raise an error after a byte order mark and fall back to
 * Windows-1252 without one. Hand-written rows give exact results, while the generated inputs
 * further down move one character or fault through every position of a longer text.
 */
#include "codec.h"

#include <QTest>

using namespace lirovan;

namespace {

// For a code point above U+FFFF the result holds two UTF-16 units, a surrogate pair, so its size()
// is 2. A single QChar cannot hold such a character, which is why the emoji rows are built this
// way.
QString from_code_point(char32_t code_point) {
    return QString::fromUcs4(&code_point, 1);
}

// The labels are compared whole with DecodedText::encoding. UTF8_LABEL is a prefix of this one, so
// a mere substring check could not tell text with a mark from text without.
const QString UTF8_BOM_LABEL = QStringLiteral("UTF-8 met BOM");
const QString UTF8_LABEL = QStringLiteral("UTF-8");
const QString CP1252_LABEL = QStringLiteral("Windows-1252");
const QString UTF16LE_LABEL = QStringLiteral("UTF-16 LE");
const QString UTF16BE_LABEL = QStringLiteral("UTF-16 BE");

// Sequences that strict UTF-8 rejects, with the offset of the offending sequence
// counted from the first byte given here and a word of the reason. None holds a byte
// that Windows-1252 leaves undefined, so each reads back byte for byte without a mark.
void add_invalid_utf8_columns() {
    // The columns must exist before the first row is added. Each streamed value must have exactly
    // its column's type, hence the explicit qsizetype(1) where a bare 1 would be an int.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<QString>("reason");

    // The payload bits of C0 AF give 0x2F, a slash, which fits in one byte, so the two-byte form
    // is forbidden. The "a" in front moves the expected offset to 1.
    QTest::newRow("overlong two-byte slash")
        << QByteArray("a\xC0\xAF") << qsizetype(1) << QStringLiteral("overlong");
    QTest::newRow("overlong two-byte NUL")
        << QByteArray("\xC1\x80", 2) << qsizetype(0) << QStringLiteral("overlong");
    QTest::newRow("overlong three-byte")
        << QByteArray("ab\xE0\x80\xAF") << qsizetype(2) << QStringLiteral("overlong");
    QTest::newRow("overlong four-byte")
        << QByteArray("\xF0\x80\x80\xAF") << qsizetype(0) << QStringLiteral("overlong");
    // ED A0 80 works out as 0xD000 + (0x20 << 6) = 0xD800, the first surrogate; ED BF BF in the
    // next row gives U+DFFF, the last. Both ends of the forbidden range are covered.
    QTest::newRow("encoded high surrogate")
        << QByteArray("x\xED\xA0\x80") << qsizetype(1) << QStringLiteral("surrogate U+D800");
    QTest::newRow("encoded low surrogate")
        << QByteArray("\xED\xBF\xBF") << qsizetype(0) << QStringLiteral("surrogate U+DFFF");
    // F4 is a legal lead byte as long as the second byte stays at or below 8F. With A0 the value
    // is 0x100000 + 0x20000 = 0x120000, beyond the last code point. F5 in the next row is too high
    // whatever follows.
    QTest::newRow("above U+10FFFF from F4")
        << QByteArray("\xF4\xA0\x80\x80") << qsizetype(0) << QStringLiteral("above U+10FFFF");
    QTest::newRow("above U+10FFFF from F5")
        << QByteArray("ok\xF5\x80\x80\x80") << qsizetype(2) << QStringLiteral("above U+10FFFF");
    QTest::newRow("byte FF") << QByteArray("abc\xFF") << qsizetype(3)
                             << QStringLiteral("invalid byte 0xFF");
    // E2 announces three bytes and only two are there. The offset names the lead byte at 3, not
    // the end of the data at 5.
    QTest::newRow("truncated at the end")
        << QByteArray("abc\xE2\x82") << qsizetype(3) << QStringLiteral("truncated");
    // The literal is split because a hex escape takes as many hex digits as follow: "\x82A" would
    // be read as one escape. The expected offset is again that of the lead byte, not of the "A"
    // that interrupts the sequence.
    QTest::newRow("truncated by an ASCII byte") << QByteArray("\xE2\x82"
                                                              "A")
                                                << qsizetype(0) << QStringLiteral("truncated");
    QTest::newRow("four-byte cut after three")
        << QByteArray("\xF0\x9F\x98") << qsizetype(0) << QStringLiteral("truncated");
    QTest::newRow("stray continuation byte")
        << QByteArray("Hi\x80") << qsizetype(2) << QStringLiteral("continuation");
    // Offsets count bytes, not characters: é takes bytes 0 and 1, the euro sign bytes 2 to 4, so
    // the fault is at 5 although only two characters precede it.
    QTest::newRow("fault after valid multibyte")
        << QByteArray("\xC3\xA9\xE2\x82\xAC\xC0\x80") << qsizetype(5) << QStringLiteral("overlong");
}

// Sequences of every length, so that a fault can stand next to each of their bytes.
QByteArray mixed_sequences(int times) {
    // One round is 1 + 2 + 3 + 4 + 1 = 11 bytes, so twelve rounds give 132.
    QByteArray bytes;
    for (int i = 0; i < times; ++i) {
        bytes += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8 ";
    }
    return bytes;
}

} // namespace

// Private slots are run in the order declared here. Slots ending in `_data` are not tests
// themselves; a renamed test loses its rows unless its partner is renamed with it.
class TestCodec : public QObject {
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
    void encodes_lines_data();
    void encodes_lines();
    void encode_output_gives_the_checked_bytes();
    void encodes_a_character_at_every_place_data();
    void encodes_a_character_at_every_place();
    void decodes_a_character_at_every_place_data();
    void decodes_a_character_at_every_place();
    void proposes_output_path_data();
    void proposes_output_path();
    void finds_characters_cp1252_cannot_hold_data();
    void finds_characters_cp1252_cannot_hold();
};

void TestCodec::decodes_bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("mark then Hi") << QByteArray("\xEF\xBB\xBFHi") << QStringLiteral("Hi")
                                  << UTF8_BOM_LABEL;
    QTest::newRow("plain ASCII") << QByteArray("Hi") << QStringLiteral("Hi") << UTF8_LABEL;
    // Empty input is valid UTF-8 without a mark, so it gets the plain label and not the fallback.
    QTest::newRow("empty file") << QByteArray() << QString() << UTF8_LABEL;
    QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << QString() << UTF8_BOM_LABEL;
    // Only the first mark is removed. The second one is content and stays in the text as U+FEFF.
    QTest::newRow("two marks keep the second")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Chorus]")
        << QString(QChar(0xFEFF)) + QStringLiteral("[Chorus]") << UTF8_BOM_LABEL;
    // E9 opens a three-byte sequence in UTF-8 and nothing follows it, so the whole input is read
    // again as Windows-1252, where E9 is é.
    QTest::newRow("single E9") << QByteArray("\xE9") << QStringLiteral("é") << CP1252_LABEL;
    QTest::newRow("undefined 81") << QByteArray("\x81") << QString(QChar(0xFFFD)) << CP1252_LABEL;
    // Each undefined byte gives one U+FFFD of its own. Merging neighbours into one would break the
    // rule that the fallback yields one character per byte.
    QTest::newRow("all five undefined bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QString(5, QChar(0xFFFD)) << CP1252_LABEL;
    // From 80 to 9F the code page differs from Unicode numbering, for example 93 is U+201C and 9F
    // is U+0178. From A0 upwards byte and code point are equal, as A0 and FF show.
    QTest::newRow("cp1252 quotes and euro")
        << QByteArray("\x93Hi\x94 \x80 \x85 \x9F \xA0\xFF")
        << QStringLiteral("\u201CHi\u201D \u20AC \u2026 \u0178 \u00A0\u00FF") << CP1252_LABEL;
    QTest::newRow("line ends left as they are")
        << QByteArray("a\r\nb\rc\n") << QStringLiteral("a\r\nb\rc\n") << UTF8_LABEL;
    // The length has to be given, since the constructor without it stops at the first NUL and
    // would pass only "a".
    QTest::newRow("NUL is valid UTF-8")
        << QByteArray("a\0b", 3) << QStringLiteral("a") + QChar(0) + u'b' << UTF8_LABEL;
    // These are the lowest and highest code points of each sequence length: 7F, 80 to 7FF, 800 to
    // FFFF, and 10000 to 10FFFF. An off-by-one in the overlong or upper limit check would reject
    // one of them. U+FFFF, though a noncharacter, must be accepted.
    QTest::newRow("UTF-8 range edges")
        << QByteArray(
               "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF")
        << QStringLiteral("\u007F\u0080\u07FF\u0800\uFFFF") + from_code_point(0x10000) +
               from_code_point(0x10FFFF)
        << UTF8_LABEL;
    // U+D7FF and U+E000 are the direct neighbours of the surrogate range and must pass, while the
    // values between them are rejected by the shared table of faults.
    QTest::newRow("UTF-8 just below surrogates and after")
        << QByteArray("\xED\x9F\xBF\xEE\x80\x80") << QStringLiteral("\uD7FF\uE000") << UTF8_LABEL;
    QTest::newRow("UTF-8 emoji after mark")
        << QByteArray("\xEF\xBB\xBF\xF0\x9F\x8E\xB8 \xC3\xA9")
        << from_code_point(0x1F3B8) + QStringLiteral(" é") << UTF8_BOM_LABEL;
    // The last four bytes are the units D83C and DFB8, which combine to 0x10000 + (0x3C << 10) +
    // 0x3B8 = 0x1F3B8. The literal is split so that the "A" does not become part of the \xFE
    // escape, and the length 14 keeps the NUL bytes in.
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

void TestCodec::decodes_bytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);

    const DecodedText decoded = decode_text(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
}

void TestCodec::rejects_invalid_utf8_after_mark_data() {
    add_invalid_utf8_columns();
}

void TestCodec::rejects_invalid_utf8_after_mark() {
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, offset);
    QFETCH(QString, reason);

    try {
        // The mark commits the input to UTF-8, so there is no fallback and decoding has to throw.
        // A normal return runs on into the QFAIL below.
        decode_text("\xEF\xBB\xBF" + bytes);
        QFAIL("no DecodeError");
    } catch (const DecodeError& error) {
        const QString message = QString::fromUtf8(error.what());
        // The offset counts from the start of the file, the mark included.
        QVERIFY2(message.contains(QStringLiteral("UTF-8")), qPrintable(message));
        // Table offsets leave out the three mark bytes: a fault listed at 5 must be reported as
        // "byte offset 8:". The colon is part of the search so that 8 does not also match 80.
        QVERIFY2(message.contains(QStringLiteral("byte offset %1:").arg(offset + 3)),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

// The rows also carry offset and reason, which this test does not fetch, because the fallback
// reports no fault.
void TestCodec::reads_invalid_utf8_without_mark_as_cp1252_data() {
    add_invalid_utf8_columns();
}

void TestCodec::reads_invalid_utf8_without_mark_as_cp1252() {
    QFETCH(QByteArray, bytes);

    const DecodedText decoded = decode_text(bytes);
    QCOMPARE(decoded.encoding, CP1252_LABEL);
    // One character for each byte shows that the whole input was reread, including parts that were
    // valid UTF-8: C3 A9 in the last row becomes two characters here, not é.
    QCOMPARE(decoded.text.size(), bytes.size());
    // The encoder ends the single line with CR LF, so that pair is added to the original bytes
    // before comparing.
    QCOMPARE(encode_output({decoded.text}, QStringLiteral("cp1252")), bytes + "\r\n");
}

void TestCodec::rejects_invalid_utf16_after_mark_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<QString>("reason");

    // Offsets in this table include the two mark bytes, unlike those in the UTF-8 table, so the
    // test adds nothing to them. Here bytes 2 and 3 form the "A" and the unpaired byte 4 is
    // reported.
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
    // The unit D83D at 2 needs a low surrogate next and meets 0041. The report names the
    // surrogate, not the letter that follows.
    QTest::newRow("LE high surrogate before a letter")
        << QByteArray("\xFF\xFE\x3D\xD8"
                      "A\0",
                      6)
        << UTF16LE_LABEL << qsizetype(2) << QStringLiteral("high surrogate");
    // The second D83D forms a valid pair with DFB8, so only the first one is at fault. Expecting
    // offset 2 rules out a decoder that blames the second.
    QTest::newRow("BE two high surrogates")
        << QByteArray("\xFE\xFF\xD8\x3D\xD8\x3D\xDF\xB8", 8) << UTF16BE_LABEL << qsizetype(2)
        << QStringLiteral("high surrogate");
    QTest::newRow("BE lone low surrogate") << QByteArray("\xFE\xFF\0A\xDF\xB8", 6) << UTF16BE_LABEL
                                           << qsizetype(4) << QStringLiteral("low surrogate");
}

void TestCodec::rejects_invalid_utf16_after_mark() {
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

void TestCodec::every_cp1252_byte_survives_a_round_trip() {
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D");
    // The counter is an int because an 8-bit unsigned one could never exceed 0xFF and the loop
    // would not end.
    for (int value = 0x80; value <= 0xFF; ++value) {
        // A lone byte of 0x80 or more is never valid UTF-8, so it is read as Windows-1252.
        const QByteArray byte(1, char(value));
        const DecodedText decoded = decode_text(byte);
        QCOMPARE(decoded.encoding, CP1252_LABEL);
        QCOMPARE(decoded.text.size(), 1);
        // Undefined bytes are the one loss: 81 is read as U+FFFD, which the code page cannot hold,
        // and so is written as "?". All others return unchanged, for example 80 by way of the euro
        // sign.
        const QByteArray expected = undefined.contains(byte) ? QByteArray("?") : byte;
        QCOMPARE(encode_output({decoded.text}, QStringLiteral("cp1252")), expected + "\r\n");
    }
}

void TestCodec::encodes_lines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("replaced");
    // Line numbers start at 1, and 0 means that nothing was replaced.
    QTest::addColumn<qsizetype>("first_line");

    const QString cp1252 = QStringLiteral("cp1252");
    const QString utf8 = QStringLiteral("utf-8");
    const QStringList a_and_empty{QStringLiteral("A"), QString()};
    const QString emoji = from_code_point(0x1F600);

    // Every line gets its own CR LF, the last one too, so an empty last line shows up as a second
    // CR LF.
    QTest::newRow("A and empty, cp1252")
        << a_and_empty << cp1252 << QByteArray("A\r\n\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("A and empty, utf-8")
        << a_and_empty << utf8 << QByteArray("A\r\n\r\n") << qsizetype(0) << qsizetype(0);
    // An empty list still produces one line end rather than an empty result.
    QTest::newRow("no lines") << QStringList() << cp1252 << QByteArray("\r\n") << qsizetype(0)
                              << qsizetype(0);
    QTest::newRow("no lines, utf-8")
        << QStringList() << utf8 << QByteArray("\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("e acute, cp1252") << QStringList{QStringLiteral("é")} << cp1252
                                     << QByteArray("\xE9\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("e acute, utf-8") << QStringList{QStringLiteral("é")} << utf8
                                    << QByteArray("\xC3\xA9\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("right single quote") << QStringList{QStringLiteral("\u2019")} << cp1252
                                        << QByteArray("\x92\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("euro and trade mark")
        << QStringList{QStringLiteral("\u20AC\u2122")} << cp1252 << QByteArray("\x80\x99\r\n")
        << qsizetype(0) << qsizetype(0);
    QTest::newRow("CJK outside the code page")
        << QStringList{QStringLiteral("\u4E2D")} << cp1252 << QByteArray("?\r\n") << qsizetype(1)
        << qsizetype(1);
    // The emoji is two UTF-16 units but one character, so it gives one "?" and counts once.
    QTest::newRow("emoji is one question mark")
        << QStringList{QStringLiteral("x") + emoji + u'y'} << cp1252 << QByteArray("x?y\r\n")
        << qsizetype(1) << qsizetype(1);
    QTest::newRow("emoji in utf-8")
        << QStringList{emoji} << utf8 << QByteArray("\xF0\x9F\x98\x80\r\n") << qsizetype(0)
        << qsizetype(0);
    QTest::newRow("replacement character") << QStringList{QString(QChar(0xFFFD))} << cp1252
                                           << QByteArray("?\r\n") << qsizetype(1) << qsizetype(1);
    QTest::newRow("C1 control 0081 is not in the code page")
        << QStringList{QString(QChar(0x81))} << cp1252 << QByteArray("?\r\n") << qsizetype(1)
        << qsizetype(1);
    // The count has to come from the replacing itself; counting "?" in the output would wrongly
    // give 1 here.
    QTest::newRow("a real question mark is not counted")
        << QStringList{QStringLiteral("Why?")} << cp1252 << QByteArray("Why?\r\n") << qsizetype(0)
        << qsizetype(0);
    QTest::newRow("count and first line")
        << QStringList{QStringLiteral("ok"), QString(), QStringLiteral("\u4E2D ") + emoji,
                       QStringLiteral("\u0100")}
        << cp1252 << QByteArray("ok\r\n\r\n? ?\r\n?\r\n") << qsizetype(3) << qsizetype(3);
    QTest::newRow("lone surrogate, cp1252") << QStringList{QString(QChar(0xD83D)) + u'a'} << cp1252
                                            << QByteArray("?a\r\n") << qsizetype(1) << qsizetype(1);
    // UTF-8 can hold every real character but not half a pair, so this replacement is possible
    // there too. It is written as "?", not as the three bytes of U+FFFD.
    QTest::newRow("lone surrogate, utf-8")
        << QStringList{QStringLiteral("a"), u'b' + QString(QChar(0xDE00))} << utf8
        << QByteArray("a\r\nb?\r\n") << qsizetype(1) << qsizetype(2);
    // Only the exact spelling "utf-8" selects UTF-8. This row and the next fix that any other
    // tried spelling gives the single byte E9, not C3 A9.
    QTest::newRow("UTF-8 in capitals selects cp1252")
        << QStringList{QStringLiteral("é")} << QStringLiteral("UTF-8") << QByteArray("\xE9\r\n")
        << qsizetype(0) << qsizetype(0);
    QTest::newRow("utf8 without hyphen selects cp1252")
        << QStringList{QStringLiteral("é")} << QStringLiteral("utf8") << QByteArray("\xE9\r\n")
        << qsizetype(0) << qsizetype(0);
}

void TestCodec::encodes_lines() {
    QFETCH(QStringList, lines);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, replaced);
    QFETCH(qsizetype, first_line);

    const EncodedOutput output = encode_output_checked(lines, encoding);
    QCOMPARE(output.bytes, bytes);
    QCOMPARE(output.replaced, replaced);
    QCOMPARE(output.first_replaced_line, first_line);
}

void TestCodec::encode_output_gives_the_checked_bytes() {
    const QStringList lines{QStringLiteral("Caf\u00E9 \u4E2D"), QStringLiteral("\u2014")};
    for (const QString& encoding : {QStringLiteral("cp1252"), QStringLiteral("utf-8")}) {
        QCOMPARE(encode_output(lines, encoding), encode_output_checked(lines, encoding).bytes);
    }
    // The loop above only proves that the two functions agree with each other. These literal bytes
    // also catch an error they share: é is E9, the Chinese character "?" and the dash 97.
    QCOMPARE(encode_output(lines, QStringLiteral("cp1252")), QByteArray("Caf\xE9 ?\r\n\x97\r\n"));
}

namespace {

// Lines of every length up to 40 with the character at each place in turn: the ASCII
// around it is copied in blocks, so every start and end of a block is met.
QStringList lines_with(const QString& character) {
    // The number of lines is 1 + 2 + ... + 40 = 820, each holding the character exactly once.
    QStringList lines;
    for (qsizetype length = 1; length <= 40; ++length) {
        for (qsizetype at = 0; at < length; ++at) {
            QString line;
            for (qsizetype i = 0; i < length; ++i) {
                // The filler runs through the alphabet, so a byte that is dropped, doubled or
                // shifted changes the line visibly. The tested character may not be a lowercase
                // ASCII letter, or it would occur more than once.
                line += i == at ? character : QString(QChar(char16_t(u'a' + i % 26)));
            }
            lines.append(line);
        }
    }
    return lines;
}

} // namespace

void TestCodec::encodes_a_character_at_every_place_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("encoded"); // the character's bytes
    QTest::addColumn<bool>("replaced");

    QTest::newRow("e acute, cp1252")
        << QStringLiteral("é") << QStringLiteral("cp1252") << QByteArray("\xE9") << false;
    QTest::newRow("e acute, utf-8")
        << QStringLiteral("é") << QStringLiteral("utf-8") << QByteArray("\xC3\xA9") << false;
    QTest::newRow("CJK, cp1252") << QStringLiteral("\u4E2D") << QStringLiteral("cp1252")
                                 << QByteArray("?") << true;
    // The unit FF01 has its top bit set, so a signed 16-bit comparison would see it as negative
    // and could mistake it for a small value.
    QTest::newRow("above U+7FFF, utf-8") << QStringLiteral("\uFF01") << QStringLiteral("utf-8")
                                         << QByteArray("\xEF\xBC\x81") << false;
    QTest::newRow("emoji, utf-8") << from_code_point(0x1F3B8) << QStringLiteral("utf-8")
                                  << QByteArray("\xF0\x9F\x8E\xB8") << false;
}

void TestCodec::encodes_a_character_at_every_place() {
    QFETCH(QString, character);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, encoded);
    QFETCH(bool, replaced);

    const QStringList lines = lines_with(character);
    QByteArray expected;
    // The copy is deliberate, since replace() changes the string in place and the original lines
    // are still needed for the encoder.
    for (QString line : lines) {
        // Latin-1 maps each byte to the character of the same number and back, so bytes can travel
        // through a QString: C3 A9 becomes two characters and then C3 A9 again. This builds the
        // expected output without using the encoder under test.
        expected += line.replace(character, QString::fromLatin1(encoded)).toLatin1() + "\r\n";
    }
    const EncodedOutput output = encode_output_checked(lines, encoding);
    QCOMPARE(output.bytes, expected);
    QCOMPARE(output.replaced, replaced ? lines.size() : 0);
    QCOMPARE(output.first_replaced_line, replaced ? 1 : 0);
}

void TestCodec::decodes_a_character_at_every_place_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("e acute, UTF-8") << QStringLiteral("é") << UTF8_LABEL;
    QTest::newRow("emoji, UTF-8") << from_code_point(0x1F3B8) << UTF8_LABEL;
    QTest::newRow("e acute, Windows-1252") << QStringLiteral("é") << CP1252_LABEL;
}

void TestCodec::decodes_a_character_at_every_place() {
    QFETCH(QString, character);
    QFETCH(QString, encoding);

    const QString text = lines_with(character).join(u'\n');
    // toLatin1() may stand in for Windows-1252 only because é has the same byte, E9, in both. A
    // row with a character from the 80 to 9F range, such as the euro sign, would need other bytes.
    const QByteArray bytes = encoding == CP1252_LABEL ? text.toLatin1() : text.toUtf8();
    const DecodedText decoded = decode_text(bytes);
    // The fallback is certain for the E9 bytes, as each is followed by an ASCII letter, a line
    // feed or the end, and never by a continuation byte.
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, text);
}

// Wherever it stands: without a mark the whole text falls back to Windows-1252, byte for
// character; after one it is an error, named no earlier than the sequence it breaks.
void TestCodec::a_fault_at_any_place_is_found() {
    const QByteArray mixed = mixed_sequences(12);
    // The upper bound is inclusive so that the fault is also placed after the last byte, where
    // mid(at) is empty.
    for (qsizetype at = 0; at <= mixed.size(); ++at) {
        // FF occurs nowhere in UTF-8, 80 is one continuation byte too many, and C3 is a lead byte
        // that interrupts a sequence or lacks its own second byte.
        for (const char* fault : {"\xFF", "\x80", "\xC3"}) {
            const QByteArray bytes = mixed.left(at) + fault + mixed.mid(at);
            const DecodedText decoded = decode_text(bytes);
            QCOMPARE(decoded.encoding, CP1252_LABEL);
            QCOMPARE(decoded.text.size(), bytes.size());
            try {
                decode_text("\xEF\xBB\xBF" + bytes);
                QFAIL("a fault after the mark was read");
            } catch (const DecodeError& error) {
                // The 3 stands for the mark. C3 placed before the last byte of a four-byte
                // sequence breaks a sequence that began three bytes earlier, hence at - 3, held at
                // 0 near the start. The report can also come later: 80 after E2 completes E2 80
                // 82, and the leftover AC two bytes on is the fault. So the upper limit is only
                // the end of the data.
                QVERIFY2(
                    error.offset() >= 3 + std::max<qsizetype>(0, at - 3) &&
                        error.offset() < 3 + bytes.size(),
                    qPrintable(
                        QStringLiteral("fault at %1, named at %2").arg(at).arg(error.offset())));
            }
        }
    }
}

void TestCodec::proposes_output_path_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("proposed");

    const auto row = [](const char* name, const char* source, const char* proposed) {
        QTest::newRow(name) << QString::fromUtf8(source) << QString::fromUtf8(proposed);
    };
    row("plain", "song.txt", "song_YAMAHA.txt");
    row("two dots", "my.song.txt", "my.song_YAMAHA.txt");
    // Only the part after the last dot counts as extension, so ".txt" stays in the name.
    row("last extension only", "song.txt.bak", "song.txt_YAMAHA.bak");
    row("no extension", "song", "song_YAMAHA");
    row("extension case kept", "song.TXT", "song_YAMAHA.TXT");
    row("leading dot only", ".txt", ".txt_YAMAHA");
    // All leading dots belong to the name. Taking the last one as the start of an extension would
    // give "._YAMAHA.txt".
    row("two leading dots", "..txt", "..txt_YAMAHA");
    row("hidden name with extension", ".song.txt", ".song_YAMAHA.txt");
    // A final dot is treated as an empty extension, so the suffix goes before it.
    row("trailing dot", "song.", "song_YAMAHA.");
    row("non-ASCII name", "Liedje é.txt", "Liedje é_YAMAHA.txt");
    row("Windows path", "C:\\Songs\\song.txt", "C:\\Songs\\song_YAMAHA.txt");
    // The only dot is in the folder. A search for the last dot in the whole path would give
    // "C:\\My_YAMAHA.Songs\\song".
    row("Windows folder with a dot", "C:\\My.Songs\\song", "C:\\My.Songs\\song_YAMAHA");
    row("Windows hidden name", "C:\\Songs\\.txt", "C:\\Songs\\.txt_YAMAHA");
    row("Windows UNC path", "\\\\server\\share\\a.b.txt", "\\\\server\\share\\a.b_YAMAHA.txt");
    // The drive colon ends the folder part just as a separator does, so the name is ".txt" with a
    // leading dot and no extension.
    row("Windows drive without separator", "C:.txt", "C:.txt_YAMAHA");
    row("Windows forward slashes", "C:/Songs/song.txt", "C:/Songs/song_YAMAHA.txt");
    row("mixed separators kept", "C:\\Songs/Sub\\song.txt", "C:\\Songs/Sub\\song_YAMAHA.txt");
    row("POSIX path", "/home/user/songs/song.txt", "/home/user/songs/song_YAMAHA.txt");
    row("POSIX folder with a dot", "/home/user/v1.2/song", "/home/user/v1.2/song_YAMAHA");
    row("POSIX hidden name", "/tmp/.txt", "/tmp/.txt_YAMAHA");
    // The folder part is copied as written: neither the doubled slash nor ".." is resolved.
    row("folder spelling kept", "./a//b/../song.txt", "./a//b/../song_YAMAHA.txt");
    row("relative path", "songs/Hey Jude.txt", "songs/Hey Jude_YAMAHA.txt");
}

void TestCodec::proposes_output_path() {
    QFETCH(QString, source);
    QFETCH(QString, proposed);

    QCOMPARE(default_output_path(source), proposed);
}

void TestCodec::finds_characters_cp1252_cannot_hold_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<qsizetype>>("positions");
    QTest::newRow("empty") << QString() << QList<qsizetype>();
    QTest::newRow("Latin-1 and the 0x80 row fit")
        << QStringLiteral("Caf\u00E9 \u20AC \u2014 \u0178") << QList<qsizetype>();
    QTest::newRow("Greek letters") << QStringLiteral("a\u03B1\u03B2 c") << QList<qsizetype>({1, 2});
    // Index of the first half; the second half is not a character of its own.
    QTest::newRow("emoji after text") << QStringLiteral("x \U0001F3B5 y") << QList<qsizetype>({2});
    // Positions are UTF-16 indexes: the first emoji fills 0 and 1, so the second starts at 2.
    QTest::newRow("two emoji side by side")
        << QStringLiteral("\U0001F3B5\U0001F3B6") << QList<qsizetype>({0, 2});
    QTest::newRow("lone surrogate")
        << QString(QChar(0xD800)) + QStringLiteral("a") << QList<qsizetype>({0});
    // 0x81 has no character in Windows-1252: U+0081 cannot be written either.
    QTest::newRow("C1 control without a byte") << QString(QChar(0x81)) << QList<qsizetype>({0});
}

// Besides the positions, this ties the search to the encoder: if one side changed its view of what
// fits in the code page, the two counts would part.
void TestCodec::finds_characters_cp1252_cannot_hold() {
    QFETCH(QString, line);
    QFETCH(QList<qsizetype>, positions);
    QCOMPARE(cp1252_unencodable(line), positions);
    // As many as the encoder turns into "?".
    QCOMPARE(encode_output_checked({line}, QStringLiteral("cp1252")).replaced, positions.size());
}

// The guiless main starts only a core application, so the tests need no display. The moc include
// below must stay, because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
