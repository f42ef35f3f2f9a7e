/*
 * Passes a fixed identifier and the starting state to card_check_box().
 */
#include "wrap_check.h"

#include "flat_controls.h"

namespace lirovan {

QCheckBox* wrap_check_box(bool checked) {
    return card_check_box(QStringLiteral("wrap_check"), checked);
}

} // namespace lirovan
