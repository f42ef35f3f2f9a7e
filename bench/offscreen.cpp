#include "offscreen.h"

#include <QCoreApplication>
#include <QWindow>

namespace lirovan::bench {

void show_and_wait_until_exposed(QWidget& window) {
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents(); // the first paint follows the exposure
}

} // namespace lirovan::bench
