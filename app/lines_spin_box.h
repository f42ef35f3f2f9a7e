#pragma once

#include <QSpinBox>

namespace lirovan {

// A spin box that tells a step (arrow click, arrow key, wheel) apart from typing.
class LinesSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    void stepBy(int steps) override;

signals:
    // After the value moved by a step; never for a typed value.
    void stepped();
};

} // namespace lirovan
