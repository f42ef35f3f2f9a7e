#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

namespace lirovan {

// "Segoe UI" where Windows has it, a sans-serif family elsewhere.
QFont ui_font(int point_size, bool bold = false);

// "Consolas" where Windows has it, a monospace family elsewhere.
QFont mono_font(int point_size, bool bold = false);

QPalette dark_palette();

// Fusion draws the dark palette faithfully, spin arrows included, on every platform.
void apply_theme();

// The flat look of the window's buttons: gold primary, grey secondary.
QString button_style_sheet(bool secondary);

// The text panes: a border in the pane's own colour that turns gold with the focus.
QString pane_style_sheet();

// The check box: Fusion's focus mark is barely visible on the dark card; a gold frame is.
QString check_box_style_sheet();

// One widget's text colour, leaving the rest of its palette alone.
void set_text_colour(QWidget& widget, const QColor& colour);

// Paints a frame's own background in place of its parent's.
void fill_background(QWidget& widget, const QColor& colour);

} // namespace lirovan
