/*
 * Checks the real toolkit dialogs behind WidgetDialogs: their button words in four languages, and
 * the answer each way of closing the loss question gives. A dialog call blocks until its dialog
 * closes, so a test first queues a callback with when_shown and then makes the call. The callback
 * runs inside the dialog's own event loop, copies what it sees into locals of the test and closes
 * the dialog. The comparisons come after the call has returned.
 */
#include "qt_translations.h"
#include "texts.h"
#include "widget_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace lirovan;

namespace {

// Runs look on the modal dialog once it is up, then lets it go with finish; exec() returns.
void when_shown(const std::function<void(QWidget&)>& look) {
    // A zero timer fires only when an event loop runs, and the next one is the dialog's own. So
    // when_shown has to come before the blocking call. The lambda copies look because when_shown
    // has returned by then.
    QTimer::singleShot(0, [look] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        look(*dialog);
    });
}

// Takes out the mark of the keyboard shortcut, so "&Open" compares equal to "Open". The parameter
// is a copy; the button keeps its text.
QString plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

// Hidden buttons and those with only an icon are left out, so the list holds the words a user can
// read.
QStringList button_texts(const QWidget& dialog) {
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            texts.append(plain(button->text()));
        }
    }
    return texts;
}

} // namespace

class TestWidgetDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt's own dialogs, the ones its translations word; a desktop's would be its own.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    // Qt Test calls this before the test of the same name without _data, and runs that test once
    // per row.
    void toolkit_texts_in_the_language_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("open");
        QTest::newRow("nl") << "nl"
                            << "Annuleren"
                            << "Openen";
        QTest::newRow("de") << "de"
                            << "Abbrechen"
                            << "Öffnen";
        QTest::newRow("fr") << "fr"
                            << "Annuler"
                            << "Ouvrir";
        QTest::newRow("en") << "en"
                            << "Cancel"
                            << "Open";
    }

    // The open dialog and a message box, real widgets, carry Qt's words of the language.
    void toolkit_texts_in_the_language() {
        QFETCH(QString, code);
        QFETCH(QString, cancel);
        QFETCH(QString, open);
        QtTranslations translations;
        // Another language first: the swap must drop its words.
        QVERIFY(translations.use(code == "de" ? Language::fr : Language::de));
        // The result is dereferenced unchecked, so each code in the table must be one
        // language_from_code knows. The row "nl" loads German first, then Dutch.
        QVERIFY(translations.use(*language_from_code(code)));

        WidgetDialogs dialogs;
        QStringList file_buttons;
        when_shown([&](QWidget& dialog) {
            QVERIFY(qobject_cast<QFileDialog*>(&dialog));
            auto* box = dialog.findChild<QDialogButtonBox*>();
            QVERIFY(box);
            // Cancel goes in first, whatever order the platform gives the buttons, so first()
            // below is the Cancel text. The loop adds it a second time, which contains() does not
            // mind.
            file_buttons = {plain(box->button(QDialogButtonBox::Cancel)->text())};
            for (QAbstractButton* button : box->buttons()) {
                file_buttons.append(plain(button->text()));
            }
            box->button(QDialogButtonBox::Cancel)->click();
        });
        FileRequest request;
        request.title = QStringLiteral("song");
        QCOMPARE(dialogs.open_file_name(nullptr, request), std::nullopt);
        // first() needs a list that is not empty, and an empty one means the callback never got to
        // the buttons.
        QVERIFY(!file_buttons.isEmpty());
        QCOMPARE(file_buttons.first(), cancel);
        QVERIFY2(file_buttons.contains(open), qPrintable(file_buttons.join(", ")));

        QStringList box_buttons;
        when_shown([&](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            // Read before the click: once the box closes, its buttons are no longer visible and
            // the list would be empty.
            box_buttons = button_texts(*box);
            box->button(QMessageBox::Cancel)->click();
        });
        const LossQuestion question{QStringLiteral("title"), QStringLiteral("question"),
                                    QStringLiteral("as UTF-8"), QStringLiteral("with ?")};
        QCOMPARE(dialogs.ask_loss(nullptr, question), LossChoice::cancel);
        // Only Cancel is looked up, as the other two answers carry the labels given in the
        // question, not Qt's words.
        QVERIFY2(box_buttons.contains(cancel), qPrintable(box_buttons.join(", ")));
    }

    // The column pressed holds a button's label or one of the words cancel, escape and enter,
    // which the test turns into a click on the standard button or a key press.
    void loss_question_answers_data() {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<LossChoice>("choice");
        QTest::newRow("UTF-8 instead") << "as UTF-8" << LossChoice::save_utf8;
        QTest::newRow("with question marks") << "with ?" << LossChoice::save_replaced;
        QTest::newRow("cancel") << "cancel" << LossChoice::cancel;
        QTest::newRow("closed by Escape") << "escape" << LossChoice::cancel;
        // The default keeps the keyboard's format: Enter must not switch a gig's songs to UTF-8.
        QTest::newRow("Enter") << "enter" << LossChoice::save_replaced;
    }

    void loss_question_answers() {
        QFETCH(QString, pressed);
        QFETCH(LossChoice, choice);
        WidgetDialogs dialogs;
        QString shown;
        when_shown([&](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            // Read ahead of the branches, since each of them closes the box.
            shown = box->text();
            if (pressed == "escape") {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            if (pressed == "enter") {
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            if (pressed == "cancel") {
                box->button(QMessageBox::Cancel)->click();
                return;
            }
            // The two labels from the question have no standard button to ask for, so they are
            // found by their exact text.
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == pressed) {
                    button->click();
                    return;
                }
            }
            QFAIL("no such button");
        });
        const LossQuestion question{QStringLiteral("title"), QStringLiteral("Nine characters"),
                                    QStringLiteral("as UTF-8"), QStringLiteral("with ?")};
        QCOMPARE(dialogs.ask_loss(nullptr, question), choice);
        // Also shows that the callback ran: without it shown would still be empty.
        QCOMPARE(shown, question.text);
    }
};

QTEST_MAIN(TestWidgetDialogs)
#include "test_widget_dialogs.moc"
