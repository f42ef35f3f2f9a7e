// The window as a user sees it: on a real X server (Xvfb) of 1024 by 768 with a window
// manager, which frames the window and holds it to the screen as a desktop does. The
// offscreen platform lays widgets out alike but has no frame, no screen edge and no
// manager that may refuse a size. Without Xvfb or the window manager the test is skipped,
// with the reason; ./dev test installs both.

#include "app.h"
#include "fake_dialogs.h"
#include "lines_spin_box.h"
#include "set_list_fold.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "texts.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace lirovan;
using namespace lirovan::test;

namespace {

// CTest takes this exit status for a skipped test.
constexpr int SKIPPED = 77;
constexpr int SERVER_WAIT_MS = 20000;

std::string find_program(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        const std::size_t to = std::min(folders.find(':', from), folders.size());
        const std::string candidate = folders.substr(from, to - from) + "/" + name;
        if (to > from && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        from = to + 1;
    }
    return {};
}

pid_t spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* files) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], files, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

void stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// An X server of its own on the first free display, which it names on a pipe once ready.
pid_t start_server(const std::string& xvfb, std::string& display) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclose(&files, ready[0]);
    const pid_t pid = spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0",
                             "1024x768x24", "-nolisten", "tcp", "-noreset"},
                            &files);
    posix_spawn_file_actions_destroy(&files);
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && poll(&wait, 1, SERVER_WAIT_MS) > 0 && read(ready[0], &c, 1) == 1 &&
           c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        stop(pid);
        return -1;
    }
    display = ":" + number;
    return pid;
}

// The window manager, started with a command that marks it ready.
pid_t start_window_manager(const std::string& manager, const std::string& ready_file) {
    const pid_t pid = spawn({manager, "--sm-disable", "--startup", "touch " + ready_file}, nullptr);
    struct stat seen {};
    for (int waited = 0; pid > 0 && waited < SERVER_WAIT_MS; waited += 50) {
        if (stat(ready_file.c_str(), &seen) == 0) {
            return pid;
        }
        usleep(50 * 1000);
    }
    stop(pid);
    return -1;
}

bool at_minimum(QWidget& window) {
    if (window.size() != window.minimumSize()) {
        window.resize(window.minimumSize());
    }
    return window.size() == window.minimumSize();
}

bool is_captioned(QWidget* control, const LirovanApp& window) {
    return qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
           qobject_cast<QSpinBox*>(control) ||
           (qobject_cast<QLabel*>(control) && control != window.file_label);
}

} // namespace

class TestWindowOnX : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home_;
    FakeDialogs dialogs_;

    QString copy_fixture(const QString& name) {
        const QString path = QDir(home_->path()).filePath(name);
        write_file_atomic(path, data_bytes(name));
        return path;
    }

    // What a user sees of every control: on the screen, inside the window, not cut by a
    // frame it sits in, and as wide as its caption needs.
    static void check_nothing_clipped(LirovanApp& window) {
        const QRect screen = window.screen()->geometry();
        QVERIFY2(screen.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        int checked = 0;
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (!is_captioned(control, window) || !control->isVisible() ||
                control->objectName().isEmpty()) {
                continue;
            }
            const QByteArray name = control->objectName().toUtf8();
            const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
            QVERIFY2(window.rect().contains(area), name);
            for (QWidget* frame = control->parentWidget(); frame != &window;
                 frame = frame->parentWidget()) {
                const QRect in_frame(control->mapTo(frame, QPoint(0, 0)), control->size());
                QVERIFY2(frame->rect().contains(in_frame), name);
            }
            QVERIFY2(control->width() >= control->minimumSizeHint().width(), name);
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)) {
                QVERIFY2(control->width() >= control->sizeHint().width(), name);
            }
            ++checked;
        }
        QVERIFY(checked >= 20);
    }

    // The preview shows a whole display line and its line number without scrolling.
    static void check_preview_width(const LirovanApp& window) {
        const QPlainTextEdit& preview = *window.preview;
        const int room =
            preview.viewport()->width() - 2 * int(preview.document()->documentMargin());
        const int needed = preview.fontMetrics().horizontalAdvance(
            QString(window.chars_var() + 4, QLatin1Char('M')));
        QVERIFY2(room >= needed, qPrintable(QStringLiteral("%1 < %2").arg(room).arg(needed)));
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("LOCALAPPDATA", home_->path().toLocal8Bit());
        dialogs_ = FakeDialogs();
    }

    void the_window_fits_as_seen_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("smallest");
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("set_list");
        for (Language language : language_list_order()) {
            const QString code = language_code(language);
            const QByteArray tag = code.toUtf8();
            QTest::newRow(tag + ", 1024 by 768") << code << false << 55 << false;
            QTest::newRow(tag + ", smallest") << code << true << 55 << false;
            QTest::newRow(tag + ", 1024 by 768, set list at 40 characters")
                << code << false << 40 << true;
            QTest::newRow(tag + ", smallest, set list at 40 characters")
                << code << true << 40 << true;
        }
    }

    void the_window_fits_as_seen() {
        QFETCH(QString, code);
        QFETCH(bool, smallest);
        QFETCH(int, characters);
        QFETCH(bool, set_list);
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
        auto window = std::make_unique<LirovanApp>(dialogs_);
        choose(window->language_combo, window->language_combo->findText(code));
        window->chars_spin->setValue(characters);
        if (set_list) {
            dialogs_.file_lists.push_back(
                {copy_fixture(u"harbour_lights.txt"_qs), copy_fixture(u"morning_road.txt"_qs)});
        } else {
            dialogs_.answers.push_back(copy_fixture(u"harbour_lights.txt"_qs));
        }
        window->open_file();
        QVERIFY(window->result);
        QCOMPARE(window->set_list_panel->isVisibleTo(window.get()), set_list);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (smallest) {
            // The minimum may still grow while the layouts settle; ask again until it holds.
            QTRY_VERIFY_WITH_TIMEOUT(at_minimum(*window), 10000);
        } else {
            // The first size the window takes on this screen.
            QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().width() <= 1024, 10000);
            QVERIFY(window->frameGeometry().height() <= 768);
        }
        // A busy machine may deliver the manager's placement and the last layout pass late;
        // the window must come to fit the screen all the same.
        QTRY_VERIFY_WITH_TIMEOUT(window->screen()->geometry().contains(window->frameGeometry()),
                                 10000);
        QApplication::processEvents();
        check_nothing_clipped(*window);
        check_preview_width(*window);
    }
};

int main(int argc, char* argv[]) {
    const std::string xvfb = find_program("Xvfb");
    const std::string manager = find_program("openbox");
    if (xvfb.empty() || manager.empty()) {
        std::printf("SKIP: no %s here; the packages xvfb and openbox provide them (./dev test "
                    "installs both)\n",
                    xvfb.empty() ? "X server binary (Xvfb)" : "window manager (openbox)");
        return SKIPPED;
    }
    QTemporaryDir scratch;
    std::string display;
    const pid_t server = start_server(xvfb, display);
    if (server < 0) {
        std::printf("FAIL: Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    const std::string ready = QDir(scratch.path()).filePath(u"manager_ready"_qs).toStdString();
    const pid_t wm = start_window_manager(manager, ready);
    if (wm < 0) {
        stop(server);
        std::printf("FAIL: the window manager did not start\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication application(argc, argv);
        TestWindowOnX test;
        status = QTest::qExec(&test, argc, argv);
    }
    stop(wm);
    stop(server);
    return status;
}

#include "test_window_on_x.moc"
