#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QWidget>

namespace lirovan::bench {

// Window benchmarks run without a display and never touch the user's settings file.
class QuietDesktop {
public:
    QuietDesktop() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("LOCALAPPDATA", settings_folder_.path().toLocal8Bit());
    }

private:
    QTemporaryDir settings_folder_;
};

// Shows the window and handles events until the platform has put it on screen and it
// has been painted once.
void show_and_wait_until_exposed(QWidget& window);

} // namespace lirovan::bench
