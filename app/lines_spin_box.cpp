#include "lines_spin_box.h"

#include <QLineEdit>

namespace lirovan {

LinesSpinBox::LinesSpinBox(QWidget* parent) : QSpinBox(parent) {
    pause_.setSingleShot(true);
    pause_.setInterval(TYPING_PAUSE_MS);
    // Only the user's typing starts the pause: a value set by the program is no commitment.
    connect(lineEdit(), &QLineEdit::textEdited, &pause_, qOverload<>(&QTimer::start));
    connect(&pause_, &QTimer::timeout, this, &LinesSpinBox::committed);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        pause_.stop();
        emit committed();
    });
}

void LinesSpinBox::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    emit stepped();
}

} // namespace lirovan
