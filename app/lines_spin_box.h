#pragma once

#include <QSpinBox>
#include <QTimer>

namespace lirovan {

// A spin box that tells a step (arrow click, arrow key, wheel) apart from typing, and says
// when a typed value is meant: Return, the focus leaving, or a short pause in the typing.
class LinesSpinBox : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int TYPING_PAUSE_MS = 700;

    explicit LinesSpinBox(QWidget* parent = nullptr);

    void stepBy(int steps) override;

signals:
    // After the value moved by a step; never for a typed value.
    void stepped();
    // A typed value is complete; may come more than once for the same value.
    void committed();

private:
    QTimer pause_;
};

} // namespace lirovan
