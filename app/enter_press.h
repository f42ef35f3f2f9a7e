#pragma once

class QAbstractButton;

namespace lirovan {

// Return and Enter press the focused button, as Space does; a window, unlike a dialog,
// does not do that by itself.
void press_on_enter(QAbstractButton& button);

} // namespace lirovan
