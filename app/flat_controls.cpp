/*
 * Makes the window's styled button and check box. Both come back without a parent or text, so the
 * caller has to put them into a layout or under a parent, which then owns them, and set the text.
 */
#include "flat_controls.h"

#include "colours.h"
#include "enter_press.h"
#include "theme.h"

#include <QCheckBox>
#include <QColor>
#include <QPushButton>

namespace lirovan {

QPushButton* flat_button(const QString& object_name, bool secondary) {
    auto* button = new QPushButton;
    button->setObjectName(object_name);
    button->setFlat(true);
    button->setFont(ui_font(10, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(button_style_sheet(secondary));
    // Installed here, so callers need not add the key handling themselves.
    press_on_enter(*button);
    return button;
}

QCheckBox* card_check_box(const QString& object_name, bool checked) {
    auto* check = new QCheckBox;
    check->setObjectName(object_name);
    check->setFont(ui_font(10));
    set_text_colour(*check, QColor(colours::FG));
    check->setChecked(checked);
    check->setStyleSheet(check_box_style_sheet());
    return check;
}

} // namespace lirovan
