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

    // A typed number outside the range is let through while typing, and on Return or the
    // focus leaving it becomes the nearest allowed value instead of the previous one.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // After the value moved by a step; never for a typed value.
    void stepped();
    // A typed value is complete; may come more than once for the same value.
    void committed();
    // A typed value was outside the range and has been set to the nearest allowed one.
    void clamped();

private:
    QTimer pause_;
    mutable bool clamped_ = false; // set by fixup, told once the value is committed
};

} // namespace lirovan
