/*
 * Words a number range and makes, fills, shows and announces the note that carries it.
 */
#include "range_note.h"

#include "announce.h"
#include "colours.h"
#include "theme.h"

#include <QLabel>

namespace lirovan {

QString range_text(Language language, TextKey key, int minimum, int maximum) {
    // The first arg fills the lowest-numbered marker, so a translation needs %1 for the minimum
    // and %2 for the maximum.
    return text(language, key).arg(minimum).arg(maximum);
}

QLabel* make_range_note() {
    auto* note = new QLabel;
    note->setObjectName(QStringLiteral("range_note"));
    note->setFont(ui_font(10));
    set_text_colour(*note, QColor(colours::GOLD));
    note->setContentsMargins(0, 6, 0, 0);
    note->hide();
    return note;
}

void show_range_note(QLabel& note, const QString& text) {
    note.setText(text);
    note.setAccessibleName(text);
    note.show();
    announce(note);
}

} // namespace lirovan
