/*
 * Checks what is lost when lines are written as cp1252: how a line looks with "?" for each
 * character that does not fit, how many are lost and on which line the first one stands, and the
 * question put to the user about it. The functions are called directly with lines made up here, so
 * no window, file or dialog is involved. Each table of rows feeds the test of the same name
 * without "_data".
 */
#include "cp1252_loss.h"

#include <QTest>

using namespace lirovan;

class TestCp1252Loss : public QObject {
    Q_OBJECT

private slots:
    void shows_lines_as_written_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QList<qsizetype>>("marks");
        // The euro sign and the long dash fit as well: cp1252 has them, although Latin-1 does not.
        QTest::newRow("all fits") << QStringLiteral("Caf\u00E9 \u20AC5 \u2014 ok")
                                  << QStringLiteral("Caf\u00E9 \u20AC5 \u2014 ok")
                                  << QList<qsizetype>();
        QTest::newRow("Greek word")
            << QStringLiteral("\u039A\u03B1\u03BB\u03CC song") << QStringLiteral("???? song")
            << QList<qsizetype>({0, 1, 2, 3});
        // One character, one "?": the marks count in the written text, not in UTF-16 units.
        QTest::newRow("emoji before a word")
            << QStringLiteral("\U0001F3B5\U0001F3B6 la \u4E2D") << QStringLiteral("?? la ?")
            << QList<qsizetype>({0, 1, 6});
        QTest::newRow("empty") << QString() << QString() << QList<qsizetype>();
    }

    void shows_lines_as_written() {
        QFETCH(QString, line);
        QFETCH(QString, written);
        QFETCH(QList<qsizetype>, marks);
        const Cp1252Line shown = as_cp1252(line);
        QCOMPARE(shown.text, written);
        QCOMPARE(shown.marks, marks);
    }

    void counts_what_a_save_loses_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<qsizetype>("count"); // 0: no loss
        // Counts from 1, and is not looked at in rows where nothing is lost.
        QTest::addColumn<qsizetype>("first_line");
        const QStringList greek{QStringLiteral("[Verse]"), QString(),
                                QStringLiteral("\u03B1\u03B2 \U0001F3B5"),
                                QStringLiteral("\u03B3")};
        QTest::newRow("cp1252 loses four, first on line 3")
            << greek << "cp1252" << qsizetype(4) << qsizetype(3);
        QTest::newRow("another name writes cp1252 too")
            << greek << "latin-1" << qsizetype(4) << qsizetype(3);
        QTest::newRow("utf-8 loses nothing") << greek << "utf-8" << qsizetype(0) << qsizetype(0);
        QTest::newRow("accents fit")
            << QStringList{QStringLiteral("Caf\u00E9")} << "cp1252" << qsizetype(0) << qsizetype(0);
    }

    void counts_what_a_save_loses() {
        QFETCH(QStringList, lines);
        QFETCH(QString, encoding);
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, first_line);
        const std::optional<Cp1252Loss> loss = cp1252_loss(lines, encoding);
        // No loss is an empty optional, not a record with a count of 0.
        QCOMPARE(loss.has_value(), count > 0);
        if (loss) {
            QCOMPARE(loss->count, count);
            QCOMPARE(loss->first_line, first_line);
        }
    }

    void question_places_the_first_loss_as_the_preview_does_data() {
        QTest::addColumn<qsizetype>("first_line");
        QTest::addColumn<int>("lines_per_page");
        QTest::addColumn<QString>("place");
        QTest::newRow("first page") << qsizetype(3) << 16 << "page 1, line 03";
        QTest::newRow("last line of a page") << qsizetype(16) << 16 << "page 1, line 16";
        QTest::newRow("first line of the next") << qsizetype(17) << 16 << "page 2, line 01";
        QTest::newRow("six lines a page") << qsizetype(20) << 6 << "page 4, line 02";
    }

    void question_places_the_first_loss_as_the_preview_does() {
        QFETCH(qsizetype, first_line);
        QFETCH(int, lines_per_page);
        QFETCH(QString, place);
        // Must be at least as long as the largest first_line in the rows, which is 20, because the
        // next line writes at that index.
        QStringList lines(40, QStringLiteral("plain"));
        lines[first_line - 1] = QStringLiteral("\u03B1 and %1");
        // The count is handed in as 2 although the lines hold only one lost character, so the
        // question must repeat the count it is given.
        const QString question =
            loss_question_text(Language::en, {2, first_line}, lines, lines_per_page);
        QVERIFY2(question.contains(QStringLiteral(": 2.")), qPrintable(question));
        QVERIFY2(question.contains(place), qPrintable(question));
        // The line as the keyboard gets it; a "%1" in the song stays as it is.
        QVERIFY2(question.contains(QStringLiteral("\n? and %1\n")), qPrintable(question));
    }

    void question_is_in_every_language() {
        for (Language language : all_languages()) {
            const QString question = loss_question_text(
                language, {12, 2}, {QStringLiteral("a"), QStringLiteral("\u03B1")}, 16);
            QVERIFY2(question.contains(QStringLiteral("12")), qPrintable(question));
            QVERIFY2(question.contains(QStringLiteral("02")), qPrintable(question));
            // The song lines hold no percent sign, so one found here would be a placeholder that a
            // translation left unfilled.
            QVERIFY2(!question.contains(QLatin1Char('%')), qPrintable(question));
        }
    }
};

// Runs without a graphical application, so nothing tested here may need a widget.
QTEST_GUILESS_MAIN(TestCp1252Loss)
#include "test_cp1252_loss.moc"
