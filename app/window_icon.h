#pragma once

#include <QIcon>

namespace lirovan {

// The packaged program icon in all its drawn sizes, built into the program so that the
// window and the task bar show it wherever the program runs from.
QIcon window_icon();

} // namespace lirovan
