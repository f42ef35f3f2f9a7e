#pragma once

#include <QList>
#include <QWidget>

namespace lirovan {

// Widgets side by side, each at a fixed distance from the row's left edge and centred
// vertically; a widget is pushed right rather than drawn over a wider neighbour. A row
// given less than that needs closes its gaps down to a small one, never hiding a widget.
class OffsetRow : public QWidget {
    Q_OBJECT
public:
    explicit OffsetRow(QWidget* parent = nullptr);

    void add(QWidget* widget, int offset);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Item {
        QWidget* widget;
        int offset;
    };

    static constexpr int MIN_GAP = 6;

    // At the given distances, or with every widget as far left as it can be.
    QList<int> positions(bool compact = false) const;
    static int width_at(const QList<int>& xs, const QList<Item>& items);
    void place();

    QList<Item> items_;
};

} // namespace lirovan
