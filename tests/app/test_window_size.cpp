/*
 * Checks first_window_size() against a table of screen areas and minimum sizes, with plain values
 * and no window.
 */
#include "window_size.h"

#include <QTest>

using namespace lirovan;

class TestWindowSize : public QObject {
    Q_OBJECT

private slots:
    void first_size_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("first");
        QTest::newRow("1920 by 1080 minus a task bar")
            << QSize(1920, 1040) << QSize(900, 650) << QSize(1180, 780);
        // The expected 1008 by 680 is the area less 16 in width and 48 in height. With 680 high
        // the same margin would leave 632, so the next row expects the minimum, 650.
        QTest::newRow("1024 by 768 minus a task bar")
            << QSize(1024, 728) << QSize(900, 650) << QSize(1008, 680);
        QTest::newRow("1920 by 1080 at 150 %")
            << QSize(1280, 680) << QSize(900, 650) << QSize(1180, 650);
        // Smaller than the controls need: they stay whole, the screen cannot hold it all.
        QTest::newRow("screen below the minimum")
            << QSize(800, 600) << QSize(900, 650) << QSize(900, 650);
    }

    void first_size() {
        QFETCH(QSize, available);
        QFETCH(QSize, minimum);
        QFETCH(QSize, first);
        QCOMPARE(first_window_size(available, minimum), first);
    }
};

QTEST_APPLESS_MAIN(TestWindowSize)
#include "test_window_size.moc"
