/*
 * Paints the list as usual, then a frame on top while it has the focus.
 */
#include "focus_combo_box.h"

#include "colours.h"

#include <QPainter>
#include <QPen>

namespace lirovan {

void FocusComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    constexpr int WIDTH = 2;
    QPainter painter(this);
    painter.setPen(QPen(QColor(colours::GOLD), WIDTH));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so insetting by half its width keeps both pixels inside.
    painter.drawRect(rect().adjusted(WIDTH / 2, WIDTH / 2, -WIDTH / 2, -WIDTH / 2));
}

} // namespace lirovan
