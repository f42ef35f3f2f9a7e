#include "wrap_check.h"

#include "colours.h"
#include "theme.h"

namespace lirovan {

QCheckBox* wrap_check_box(bool checked) {
    auto* check = new QCheckBox;
    check->setObjectName(QStringLiteral("wrap_check"));
    check->setFont(ui_font(10));
    set_text_colour(*check, QColor(colours::FG));
    check->setChecked(checked);
    return check;
}

} // namespace lirovan
