#include "panes.h"

#include "colours.h"
#include "theme.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace lirovan {

namespace {

// The inner padding is 10 on every side: a 2-pixel border, invisible on the pane's own
// colour until the pane has the focus, and 8 of document margin.
constexpr int FOCUS_BORDER = 2;
constexpr int INNER_PADDING = 10;

} // namespace

QPlainTextEdit* make_pane(const char* name) {
    auto* pane = new QPlainTextEdit;
    pane->setObjectName(QString::fromLatin1(name));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setFont(mono_font(11));
    pane->document()->setDocumentMargin(INNER_PADDING - FOCUS_BORDER);
    // Nothing typed into a pane would reach the saved file, so nothing can be typed.
    pane->setReadOnly(true);
    pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    pane->setTabChangesFocus(true);
    pane->setAcceptDrops(false);
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, QColor(colours::CARD));
    palette.setColor(QPalette::Text, QColor(colours::FG));
    pane->setPalette(palette);
    pane->setStyleSheet(pane_style_sheet());
    return pane;
}

} // namespace lirovan
