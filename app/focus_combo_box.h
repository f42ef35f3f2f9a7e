#pragma once

#include <QComboBox>

namespace lirovan {

// A drop-down list that shows the focus: Fusion marks a focused list that cannot be typed
// into by almost nothing, so this one draws a gold frame over its own edge.
class FocusComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lirovan
