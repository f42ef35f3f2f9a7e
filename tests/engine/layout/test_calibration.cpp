/*
 * Pins the calibration text down twice: first as forty lines of 44 characters from
 * calibration_lines, then as the bytes encode_output makes of the same lines in cp1252, with CR LF
 * after each, the last included.
 */
#include "layout/calibration.h"
#include "write/encode.h"

#include <QTest>

using namespace lirovan;

class TestCalibration : public QObject {
    Q_OBJECT
private slots:
    void forty_numbered_dutch_lines();
    void file_is_1840_bytes_of_cp1252();
};

void TestCalibration::forty_numbered_dutch_lines() {
    const QStringList lines = calibration_lines();
    QCOMPARE(lines.size(), 40);
    QCOMPARE(lines.first(), QStringLiteral("REGEL 01 - noteer laatste regel van pagina 1"));
    QCOMPARE(lines.at(8), QStringLiteral("REGEL 09 - noteer laatste regel van pagina 1"));
    QCOMPARE(lines.last(), QStringLiteral("REGEL 40 - noteer laatste regel van pagina 1"));
    for (const QString& line : lines) {
        QCOMPARE(line.size(), 44);
    }
}

void TestCalibration::file_is_1840_bytes_of_cp1252() {
    const QByteArray bytes = encode_output(calibration_lines(), QStringLiteral("cp1252"));
    // 40 lines of 44 characters, one byte each in cp1252, plus two for CR LF: 40 * 46 = 1840.
    QCOMPARE(bytes.size(), 1840);
    QVERIFY(bytes.startsWith("REGEL 01 - noteer laatste regel van pagina 1\r\nREGEL 02"));
    QVERIFY(bytes.endsWith("REGEL 40 - noteer laatste regel van pagina 1\r\n"));
}

QTEST_GUILESS_MAIN(TestCalibration)
#include "test_calibration.moc"
