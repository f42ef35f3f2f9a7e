#include "window_size.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace lirovan {

QSize minimum_window_size(const QSize& layout_needs) {
    return layout_needs.expandedTo(SMALLEST_WINDOW);
}

QSize first_window_size(const QSize& available, const QSize& minimum) {
    return FIRST_WINDOW.boundedTo(available - FRAME_ALLOWANCE).expandedTo(minimum);
}

void fit_minimum_size(QWidget& window) {
    QSize needs = window.minimumSizeHint();
    if (QLayout* layout = window.layout()) {
        layout->activate();
        needs = needs.expandedTo(layout->totalMinimumSize());
    }
    window.setMinimumSize(minimum_window_size(needs));
}

void set_first_size(QWidget& window) {
    const QScreen* screen = window.screen();
    const QSize available = screen ? screen->availableGeometry().size() : FIRST_WINDOW;
    window.resize(first_window_size(available, window.minimumSize()));
}

} // namespace lirovan
