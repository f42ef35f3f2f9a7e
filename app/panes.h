#pragma once

class QPlainTextEdit;

namespace lirovan {

// A text pane of the window: shown, never edited. Its text can be selected and copied,
// its context menu offers only that, Tab moves on to the next control, and a drop goes
// to the window instead of into the text.
QPlainTextEdit* make_pane(const char* name);

} // namespace lirovan
