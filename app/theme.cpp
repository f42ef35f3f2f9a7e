/*
 * Gives the interface its fonts, dark colours and style sheets. apply_theme() sets the style and
 * palette for the whole application, while the style sheet functions return strings that take
 * effect only once set on a widget. set_text_colour() and fill_background() change the palette of
 * a single widget. Colour values come from the constants in colours.h.
 */
#include "theme.h"

#include "colours.h"

#include <QApplication>
#include <QStringList>
#include <QStyleFactory>
#include <QWidget>

namespace lirovan {

namespace {

// Qt tries the families in order; the style hint guides its choice when none is installed. The
// point size must be above zero.
QFont font_of(const QStringList& families, QFont::StyleHint hint, int point_size, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSize(point_size);
    font.setBold(bold);
    return font;
}

} // namespace

QFont ui_font(int point_size, bool bold) {
    return font_of({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")}, QFont::SansSerif,
                   point_size, bold);
}

QFont mono_font(int point_size, bool bold) {
    QFont font = font_of({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono")},
                         QFont::Monospace, point_size, bold);
    font.setFixedPitch(true);
    return font;
}

QPalette dark_palette() {
    const QColor bg(colours::BG);
    const QColor field(colours::FIELD);
    const QColor fg(colours::FG);
    const QColor muted(colours::MUTED);
    QPalette palette;
    palette.setColor(QPalette::Window, bg);
    palette.setColor(QPalette::WindowText, fg);
    palette.setColor(QPalette::Base, field);
    palette.setColor(QPalette::AlternateBase, QColor(colours::CARD));
    palette.setColor(QPalette::Text, fg);
    palette.setColor(QPalette::Button, field);
    palette.setColor(QPalette::ButtonText, fg);
    palette.setColor(QPalette::BrightText, QColor(colours::GOLD_HOVER));
    palette.setColor(QPalette::Highlight, QColor(colours::GOLD));
    palette.setColor(QPalette::HighlightedText, QColor(colours::PRIMARY_TEXT));
    palette.setColor(QPalette::ToolTipBase, QColor(colours::CARD));
    palette.setColor(QPalette::ToolTipText, fg);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Link, QColor(colours::GOLD));
    // Has to follow the calls above: setColor() without a group also writes the Disabled one.
    // darker(140) divides the brightness by 1.4, so 140 becomes 100.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted.darker(140));
    }
    return palette;
}

void apply_theme() {
    // The application takes ownership of the style. The palette follows, so that it replaces the
    // style's standard one.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(dark_palette());
}

// The focus rule sets only border and padding, so a focused button still takes the hover colours.
// Its ring is gold on a secondary button but uses the text colour FG on a primary one, where gold
// would vanish into the background.
QString button_style_sheet(bool secondary) {
    const QString background = QString::fromLatin1(secondary ? colours::FIELD : colours::GOLD);
    const QString text = QString::fromLatin1(secondary ? colours::FG : colours::PRIMARY_TEXT);
    const QString active =
        QString::fromLatin1(secondary ? colours::SECONDARY_HOVER : colours::GOLD_HOVER);
    // The focus ring takes 2 pixels of the padding, so a focused button keeps its size.
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                          " padding: 9px 16px; }"
                          " QPushButton:hover, QPushButton:pressed { background-color: %3;"
                          " color: %2; }"
                          " QPushButton:focus { border: 2px solid %4; padding: 7px 14px; }")
        .arg(background, text, active,
             QString::fromLatin1(secondary ? colours::GOLD : colours::FG));
}

// Both states have a border of 2 pixels, so gaining focus changes the colour without moving the
// layout.
QString check_box_style_sheet() {
    return QStringLiteral("QCheckBox { border: 2px solid %1; padding: 2px 4px 2px 0px; }"
                          " QCheckBox:focus { border: 2px solid %2; }")
        .arg(QString::fromLatin1(colours::CARD), QString::fromLatin1(colours::GOLD));
}

QString pane_style_sheet() {
    return QStringLiteral("QPlainTextEdit { border: 2px solid %1; }"
                          " QPlainTextEdit:focus { border: 2px solid %2; }")
        .arg(QString::fromLatin1(colours::CARD), QString::fromLatin1(colours::GOLD));
}

// Sets two roles because labels draw with WindowText and text editors with Text. The colour goes
// to every group, so the widget no longer dims when disabled.
void set_text_colour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

void fill_background(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without this a child widget leaves its Window colour unpainted and its parent shows through.
    widget.setAutoFillBackground(true);
}

} // namespace lirovan
