#pragma once

#include <QCheckBox>

namespace lirovan {

// The check box that has over-long lines cut to the display width, chord lines with their
// lyrics. The indent of the continuations is the engine's default: one choice fewer for
// the player, and the converter offers it for whoever needs another.
QCheckBox* wrap_check_box(bool checked);

} // namespace lirovan
