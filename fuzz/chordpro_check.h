#pragma once

#include <QString>

namespace lirovan::fuzz {

// Recognises and converts the text as a ChordPro song and lays the result out with forced
// page breaks; checks that a plain text is never changed by either step, and that the
// converted song keeps the layout's promises.
void check_chordpro(const QString& text, int lines_per_page, int max_characters,
                    bool normalize_smart, bool show_chords);

} // namespace lirovan::fuzz
