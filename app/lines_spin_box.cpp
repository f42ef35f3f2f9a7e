#include "lines_spin_box.h"

namespace lirovan {

void LinesSpinBox::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    emit stepped();
}

} // namespace lirovan
