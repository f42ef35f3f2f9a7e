// The window works on its one thread: opening a long song and refreshing it under every
// control starts no thread beside the ones Qt itself runs, counted from the process's own
// list of threads before and after.

#include "app.h"
#include "fake_dialogs.h"
#include "generated_songs.h"
#include "lines_spin_box.h"
#include "system/file_io.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace lirovan;

namespace {

// The threads of this process now, as the system lists them.
qsizetype thread_count() {
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// Generated songs one after another, up to just under the window's limit.
QByteArray long_song() {
    QString text;
    for (quint64 seed = 0; text.size() < 900'000; ++seed) {
        text += test::generated_song(0x71E4Dull + seed) + u'\n';
    }
    return text.toUtf8();
}

} // namespace

class TestWindowThreads : public QObject {
    Q_OBJECT
private slots:
    void the_window_starts_no_thread_of_its_own();
};

void TestWindowThreads::the_window_starts_no_thread_of_its_own() {
#ifndef Q_OS_LINUX
    QSKIP("the process's list of threads is read from Linux's /proc");
#endif
    QTemporaryDir home;
    QVERIFY(home.isValid());
    qputenv("LOCALAPPDATA", home.path().toLocal8Bit());
    const QString short_path = home.filePath(QStringLiteral("short.txt"));
    const QString long_path = home.filePath(QStringLiteral("long.txt"));
    write_file_atomic(short_path, test::generated_song(0x5407ull).toUtf8());
    write_file_atomic(long_path, long_song());
    FakeDialogs dialogs;
    auto window = std::make_unique<LirovanApp>(dialogs);
    window->show();
    // A first song, so that whatever Qt starts for itself on a first paint is running.
    dialogs.answers.push_back(short_path);
    window->open_button->click();
    QApplication::processEvents();
    const qsizetype before = thread_count();
    QVERIFY(before >= 1);

    dialogs.answers.push_back(long_path);
    window->open_button->click();
    window->lines_spin->setValue(12);
    window->chars_spin->setValue(30);
    window->wrap_check->setChecked(true);
    window->chords.transpose_spin->setValue(3);
    window->toggle_button->click();
    QApplication::processEvents();
    QVERIFY2(window->preview->toPlainText().size() > 100'000, "the long song is not shown");
    QCOMPARE(thread_count(), before);
}

QTEST_MAIN(TestWindowThreads)
#include "test_window_threads.moc"
