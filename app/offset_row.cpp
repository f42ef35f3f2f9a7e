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

QList<int> OffsetRow::positions(bool compact) const {
    QList<int> result;
    int free_from = 0;
    for (const Item& item : items_) {
        const int x = compact ? free_from : std::max(item.offset, free_from);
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

int OffsetRow::width_at(const QList<int>& xs, const QList<Item>& items) {
    int width = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        width = std::max(width, xs[i] + size_of(*items[i].widget).width());
    }
    return width;
}

QSize OffsetRow::minimumSizeHint() const {
    return {width_at(positions(true), items_), sizeHint().height()};
}

void OffsetRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void OffsetRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Children of a hidden row change size without a word to it (a language chosen before
    // the window is shown): the layout around must ask again.
    updateGeometry();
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
    QList<int> xs = positions();
    const int full = width_at(xs, items_);
    if (width() < full) {
        // Between the two layouts, in proportion: both keep every gap, and so does a blend.
        const QList<int> tight = positions(true);
        const int least = width_at(tight, items_);
        const int room = std::max(width() - least, 0);
        for (qsizetype i = 0; i < xs.size(); ++i) {
            xs[i] = tight[i] + (xs[i] - tight[i]) * room / std::max(full - least, 1);
        }
    }
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QSize hint = size_of(*items_[i].widget);
        items_[i].widget->setGeometry(xs[i], (height() - hint.height()) / 2, hint.width(),
                                      hint.height());
    }
}

} // namespace lirovan
