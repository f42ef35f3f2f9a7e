/*
 * Keeps the full path as the label's text and shortens it only for painting, so a new width needs
 * no new text.
 */
#include "path_label.h"

#include <QPainter>
#include <QStyle>

namespace lirovan {

void PathLabel::set_path(const QString& path) {
    setText(path);
    setToolTip(path);
}

void PathLabel::set_placeholder(const QString& text) {
    setText(text);
    setToolTip(QString());
}

QString PathLabel::shown_text() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

// Replaces QLabel's own painting, which would draw the unshortened text.
void PathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shown_text(), foregroundRole());
}

} // namespace lirovan
