#pragma once

#include "texts.h"

#include <QString>

class QLabel;

namespace lirovan {

// "6 to 40 lines per page" for the key's text and the range.
QString range_text(Language language, TextKey key, int minimum, int maximum);

// The short note under the number boxes that says why a typed value was changed; hidden
// until one is.
QLabel* make_range_note();

// Shows the note with this text and has a screen reader read it out.
void show_range_note(QLabel& note, const QString& text);

} // namespace lirovan
