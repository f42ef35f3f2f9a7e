/*
 * Checks a label that keeps the whole path as its text and tooltip, while shown_text gives a form
 * cut in the middle to fit the current width. The label is resized directly and never shown.
 */
#include "path_label.h"

#include <QApplication>
#include <QTest>

using namespace lirovan;

class TestPathLabel : public QObject {
    Q_OBJECT

private slots:
    void shortens_in_the_middle_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("room for all") << 2000 << false;
        // The path has 76 characters, so 240 pixels leave about 3 for each, while 2000 leave about
        // 26.
        QTest::newRow("narrow") << 240 << true;
    }

    void shortens_in_the_middle() {
        QFETCH(int, width);
        QFETCH(bool, shortened);
        const QString path = QStringLiteral("C:\\Users\\Someone\\Music\\Songs for Sunday\\"
                                            "Old favourites\\2024\\Morning Road.txt");
        PathLabel label;
        label.set_path(path);
        label.resize(width, 30);
        const QString shown = label.shown_text();
        QCOMPARE(label.text(), path);
        QCOMPARE(label.toolTip(), path);
        QCOMPARE(shown != path, shortened);
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= width);
        if (shortened) {
            // U+2026 is the ellipsis; the drive and the end of the file name must survive around
            // it.
            QVERIFY(shown.contains(QChar(0x2026)));
            QVERIFY(shown.startsWith(QStringLiteral("C:\\")));
            QVERIFY(shown.endsWith(QStringLiteral("Road.txt")));
        }
    }

    void placeholder_has_no_tooltip() {
        PathLabel label;
        // A path comes first, so that a tooltip left over from it would be noticed.
        label.set_path(QStringLiteral("/songs/a.txt"));
        label.set_placeholder(QStringLiteral("No file selected"));
        QCOMPARE(label.text(), QStringLiteral("No file selected"));
        QVERIFY(label.toolTip().isEmpty());
    }
};

QTEST_MAIN(TestPathLabel)
#include "test_path_label.moc"
