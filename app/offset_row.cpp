#include "offset_row.h"

#include <QEvent>
#include <algorithm>

namespace lirovan {

namespace {

// The size a layout would give the widget: its hint within its own minimum and maximum.
QSize size_of(const QWidget& widget) {
    return widget.sizeHint().expandedTo(widget.minimumSize()).boundedTo(widget.maximumSize());
}

} // namespace

OffsetRow::OffsetRow(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OffsetRow::add(QWidget* widget, int offset) {
    widget->setParent(this);
    items_.append({widget, offset});
    updateGeometry();
    place();
}

QList<int> OffsetRow::positions() const {
    QList<int> result;
    int free_from = 0;
    for (const Item& item : items_) {
        const int x = std::max(item.offset, free_from);
        result.append(x);
        free_from = x + size_of(*item.widget).width() + MIN_GAP;
    }
    return result;
}

QSize OffsetRow::sizeHint() const {
    const QList<int> xs = positions();
    int width = 0;
    int height = 0;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QSize hint = size_of(*items_[i].widget);
        width = std::max(width, xs[i] + hint.width());
        height = std::max(height, hint.height());
    }
    return {width, height};
}

QSize OffsetRow::minimumSizeHint() const {
    return sizeHint();
}

void OffsetRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void OffsetRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    place();
}

bool OffsetRow::event(QEvent* event) {
    // A child's new text or font changes its width and so the places of those after it.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void OffsetRow::place() {
    const QList<int> xs = positions();
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QSize hint = size_of(*items_[i].widget);
        items_[i].widget->setGeometry(xs[i], (height() - hint.height()) / 2, hint.width(),
                                      hint.height());
    }
}

} // namespace lirovan
