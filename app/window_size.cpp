#include "window_size.h"

#include <QGridLayout>
#include <QLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

namespace lirovan {

QGridLayout* smallest_size_layout(QWidget& central) {
    auto* grid = new QGridLayout(&central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Shares the content's cell: the cell's minimum is the larger of the two.
    grid->addItem(new QSpacerItem(SMALLEST_WINDOW.width(), SMALLEST_WINDOW.height(),
                                  QSizePolicy::Minimum, QSizePolicy::Minimum),
                  0, 0);
    return grid;
}

QSize first_window_size(const QSize& available, const QSize& minimum) {
    return FIRST_WINDOW.boundedTo(available - FRAME_ALLOWANCE).expandedTo(minimum);
}

void set_first_size(QWidget& window) {
    if (QLayout* layout = window.layout()) {
        layout->activate(); // sets the minimum the first size must respect
    }
    const QScreen* screen = window.screen();
    const QSize available = screen ? screen->availableGeometry().size() : FIRST_WINDOW;
    window.resize(first_window_size(available, window.minimumSize()));
}

} // namespace lirovan
