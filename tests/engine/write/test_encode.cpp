// The keyboard's bytes: CR LF after every line, Windows-1252 or UTF-8, and a count of what
// Windows-1252 could not hold.
#include "character_lines.h"
#include "write/encode.h"

#include <QTest>

using namespace lirovan;
using namespace character_lines;

// Holds the encoder to exact bytes, to its count of replaced characters and to the number of the
// first line that lost one. Qt Test runs each _data slot first and then calls the slot of the same
// name once per row, where QFETCH reads the columns by name. The fixed tables pin single rules,
// while the every-place test moves one character through many lines, so that a result cannot
// depend on where the character stands. The last pair ties cp1252_unencodable, which reports
// positions, to the encoder's own count, so the two cannot drift apart unnoticed.
class TestEncode : public QObject {
    Q_OBJECT
private slots:
    void encodes_lines_data();
    void encodes_lines();
    void encode_output_gives_the_checked_bytes();
    void encodes_a_character_at_every_place_data();
    void encodes_a_character_at_every_place();
    void finds_characters_cp1252_cannot_hold_data();
    void finds_characters_cp1252_cannot_hold();
};

void TestEncode::encodes_lines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    // Column types must match the QFETCH types exactly, which is why the rows write qsizetype(0)
    // and not a bare 0, an int that Qt Test would reject.
    QTest::addColumn<qsizetype>("replaced");
    // Lines are numbered from 1, so 0 is free to mean that nothing was replaced.
    QTest::addColumn<qsizetype>("first_line");

    const QString cp1252 = QStringLiteral("cp1252");
    const QString utf8 = QStringLiteral("utf-8");
    const QStringList a_and_empty{QStringLiteral("A"), QString()};
    const QString emoji = from_code_point(0x1F600);

    QTest::newRow("A and empty, cp1252")
        << a_and_empty << cp1252 << QByteArray("A\r\n\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("A and empty, utf-8")
        << a_and_empty << utf8 << QByteArray("A\r\n\r\n") << qsizetype(0) << qsizetype(0);
    // An empty list still gives one line end, not an empty output, in either encoding.
    QTest::newRow("no lines") << QStringList() << cp1252 << QByteArray("\r\n") << qsizetype(0)
                              << qsizetype(0);
    QTest::newRow("no lines, utf-8")
        << QStringList() << utf8 << QByteArray("\r\n") << qsizetype(0) << qsizetype(0);
    // The escape \xE9 ends at the backslash that follows. A hex digit straight after it would be
    // read as part of the same escape.
    QTest::newRow("e acute, cp1252") << QStringList{QStringLiteral("é")} << cp1252
                                     << QByteArray("\xE9\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("e acute, utf-8") << QStringList{QStringLiteral("é")} << utf8
                                    << QByteArray("\xC3\xA9\r\n") << qsizetype(0) << qsizetype(0);
    // U+2019 is above U+00FF yet has the single byte 0x92. A plain Latin-1 conversion would lose
    // it, so this row and the next prove that the 0x80 to 0x9F range is really mapped.
    QTest::newRow("right single quote") << QStringList{QStringLiteral("\u2019")} << cp1252
                                        << QByteArray("\x92\r\n") << qsizetype(0) << qsizetype(0);
    QTest::newRow("euro and trade mark")
        << QStringList{QStringLiteral("\u20AC\u2122")} << cp1252 << QByteArray("\x80\x99\r\n")
        << qsizetype(0) << qsizetype(0);
    QTest::newRow("CJK outside the code page")
        << QStringList{QStringLiteral("\u4E2D")} << cp1252 << QByteArray("?\r\n") << qsizetype(1)
        << qsizetype(1);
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
    // The count has to come from the replacing itself: counting "?" in the finished bytes would
    // give 1 here.
    QTest::newRow("a real question mark is not counted")
        << QStringList{QStringLiteral("Why?")} << cp1252 << QByteArray("Why?\r\n") << qsizetype(0)
        << qsizetype(0);
    QTest::newRow("count and first line")
        << QStringList{QStringLiteral("ok"), QString(), QStringLiteral("\u4E2D ") + emoji,
                       QStringLiteral("\u0100")}
        << cp1252 << QByteArray("ok\r\n\r\n? ?\r\n?\r\n") << qsizetype(3) << qsizetype(3);
    // A high surrogate with no second half is replaced alone; the "a" after it must survive and
    // not be swallowed as the missing half.
    QTest::newRow("lone surrogate, cp1252") << QStringList{QString(QChar(0xD83D)) + u'a'} << cp1252
                                            << QByteArray("?a\r\n") << qsizetype(1) << qsizetype(1);
    QTest::newRow("lone surrogate, utf-8")
        << QStringList{QStringLiteral("a"), u'b' + QString(QChar(0xDE00))} << utf8
        << QByteArray("a\r\nb?\r\n") << qsizetype(1) << qsizetype(2);
    // The encoding name is matched by exact spelling. Another spelling raises no error but yields
    // cp1252, as the single byte E9 shows where UTF-8 would give C3 A9.
    QTest::newRow("UTF-8 in capitals selects cp1252")
        << QStringList{QStringLiteral("é")} << QStringLiteral("UTF-8") << QByteArray("\xE9\r\n")
        << qsizetype(0) << qsizetype(0);
    QTest::newRow("utf8 without hyphen selects cp1252")
        << QStringList{QStringLiteral("é")} << QStringLiteral("utf8") << QByteArray("\xE9\r\n")
        << qsizetype(0) << qsizetype(0);
}

void TestEncode::encodes_lines() {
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

void TestEncode::encode_output_gives_the_checked_bytes() {
    const QStringList lines{QStringLiteral("Caf\u00E9 \u4E2D"), QStringLiteral("\u2014")};
    for (const QString& encoding : {QStringLiteral("cp1252"), QStringLiteral("utf-8")}) {
        // Agreement alone would also hold if both functions were wrong in the same way, so the
        // fixed bytes after the loop anchor the cp1252 result.
        QCOMPARE(encode_output(lines, encoding), encode_output_checked(lines, encoding).bytes);
    }
    QCOMPARE(encode_output(lines, QStringLiteral("cp1252")), QByteArray("Caf\xE9 ?\r\n\x97\r\n"));
}

void TestEncode::encodes_a_character_at_every_place_data() {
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
    // U+FF01 has its top bit set, so it would turn negative if a comparison treated the unit as a
    // signed 16-bit number and could then pass for a small one.
    QTest::newRow("above U+7FFF, utf-8") << QStringLiteral("\uFF01") << QStringLiteral("utf-8")
                                         << QByteArray("\xEF\xBC\x81") << false;
    QTest::newRow("emoji, utf-8") << from_code_point(0x1F3B8) << QStringLiteral("utf-8")
                                  << QByteArray("\xF0\x9F\x8E\xB8") << false;
}

void TestEncode::encodes_a_character_at_every_place() {
    QFETCH(QString, character);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, encoded);
    QFETCH(bool, replaced);

    const QStringList lines = lines_with(character);
    QByteArray expected;
    for (QString line : lines) {
        // Each encoded byte stands in as one Latin-1 character, so that toLatin1 gives the same
        // byte back: C3 A9 goes in as two characters and comes out as two bytes. This works only
        // while the text around the character is the same in Latin-1 and in the encoding under
        // test.
        expected += line.replace(character, QString::fromLatin1(encoded)).toLatin1() + "\r\n";
    }
    const EncodedOutput output = encode_output_checked(lines, encoding);
    QCOMPARE(output.bytes, expected);
    QCOMPARE(output.replaced, replaced ? lines.size() : 0);
    QCOMPARE(output.first_replaced_line, replaced ? 1 : 0);
}

void TestEncode::finds_characters_cp1252_cannot_hold_data() {
    QTest::addColumn<QString>("line");
    // Positions are indexes in UTF-16 units, not in characters.
    QTest::addColumn<QList<qsizetype>>("positions");
    QTest::newRow("empty") << QString() << QList<qsizetype>();
    QTest::newRow("Latin-1 and the 0x80 row fit")
        << QStringLiteral("Caf\u00E9 \u20AC \u2014 \u0178") << QList<qsizetype>();
    QTest::newRow("Greek letters") << QStringLiteral("a\u03B1\u03B2 c") << QList<qsizetype>({1, 2});
    // Index of the first half; the second half is not a character of its own.
    QTest::newRow("emoji after text") << QStringLiteral("x \U0001F3B5 y") << QList<qsizetype>({2});
    // The first pair fills units 0 and 1, so the second emoji starts at 2, not 1.
    QTest::newRow("two emoji side by side")
        << QStringLiteral("\U0001F3B5\U0001F3B6") << QList<qsizetype>({0, 2});
    QTest::newRow("lone surrogate")
        << QString(QChar(0xD800)) + QStringLiteral("a") << QList<qsizetype>({0});
    // 0x81 has no character in Windows-1252: U+0081 cannot be written either.
    QTest::newRow("C1 control without a byte") << QString(QChar(0x81)) << QList<qsizetype>({0});
}

void TestEncode::finds_characters_cp1252_cannot_hold() {
    QFETCH(QString, line);
    QFETCH(QList<qsizetype>, positions);
    // Lists compare element by element, so the positions must come in ascending order as well as
    // be complete.
    QCOMPARE(cp1252_unencodable(line), positions);
    // As many as the encoder turns into "?".
    QCOMPARE(encode_output_checked({line}, QStringLiteral("cp1252")).replaced, positions.size());
}

QTEST_GUILESS_MAIN(TestEncode)
#include "test_encode.moc"
