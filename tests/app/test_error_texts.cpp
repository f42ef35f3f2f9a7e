// How the window words a failure: a file's own cause, a failed allocation and anything else.

#include "error_texts.h"
#include "system/file_error.h"
#include "texts.h"

#include <QDir>
#include <QTest>
#include <new>
#include <stdexcept>

using namespace lirovan;

namespace {

// Selects what worded() throws, because a table row can hold a value but not a throw statement.
enum class Failure { out_of_memory, directory, other };

// Thrown and caught as the window's commands catch it.
QString worded(Failure failure, Language language) {
    // The handler takes a std::exception reference, so failure_text gets the base type and has to
    // tell the kinds apart at run time.
    try {
        switch (failure) {
        case Failure::out_of_memory:
            throw std::bad_alloc();
        case Failure::directory:
            // No break follows because this call leaves by an exception; if it returned, control
            // would run into the next case.
            throw_file_error(FileFault::is_directory, QStringLiteral("songs/Gig"));
        case Failure::other:
            throw std::runtime_error("the list was cut short");
        }
    } catch (const std::exception& caught) {
        return failure_text(language, caught);
    }
    // Reached only if the value is none of the enumerators; the empty text would then fail the
    // comparison.
    return {};
}

} // namespace

class TestErrorTexts : public QObject {
    Q_OBJECT

private slots:
    void failures_in_words_data() {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        // An allocation's own text would be "std::bad_alloc", which says nothing to a player.
        QTest::newRow("a failed allocation, in Dutch")
            << Failure::out_of_memory << Language::nl << text(Language::nl, TextKey::out_of_memory);
        // The expected words come from the same text table the window uses, so rewording a
        // translation does not break these rows.
        QTest::newRow("a failed allocation, in Portuguese")
            << Failure::out_of_memory << Language::pt_BR
            << text(Language::pt_BR, TextKey::out_of_memory);
        // The path is expected in the platform's own form, so on Windows the text starts with
        // songs\Gig followed by a colon and the German cause.
        QTest::newRow("a file's cause after its name")
            << Failure::directory << Language::de
            << QDir::toNativeSeparators(QStringLiteral("songs/Gig")) + QStringLiteral(": ") +
                   text(Language::de, TextKey::cause_is_directory);
        // The exception's own message is expected unchanged, with nothing added before or after
        // it.
        QTest::newRow("any other failure as it says itself")
            << Failure::other << Language::en << QStringLiteral("the list was cut short");
    }

    void failures_in_words() {
        QFETCH(Failure, failure);
        QFETCH(Language, language);
        QFETCH(QString, expected);
        QCOMPARE(worded(failure, language), expected);
    }
};

QTEST_GUILESS_MAIN(TestErrorTexts)
#include "test_error_texts.moc"
