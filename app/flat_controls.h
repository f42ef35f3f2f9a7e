#pragma once

#include <QString>

class QCheckBox;
class QPushButton;

namespace lirovan {

// The window's flat button, gold (primary) or grey (secondary); Return and Enter press it
// when it has the focus, as they do every button of the window.
QPushButton* flat_button(const QString& object_name, bool secondary);

// The window's check box on the dark card, with the gold frame that shows its focus.
QCheckBox* card_check_box(const QString& object_name, bool checked);

} // namespace lirovan
