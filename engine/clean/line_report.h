#pragma once

// What became of each line of a song text on its way to the keyboard, for a window that
// shows the lines it leaves out and why. Asked for on its own: the conversion itself keeps
// no such record.

#include "clean/chord_rules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace lirovan {

class LineTable;

enum class LineFate : std::uint8_t {
    kept,
    title,      // kept, as the part before "chords by"
    notice,     // inside a "please note" block of the site
    metadata,   // "Capo:", "Tuning:", "Written by" and the other listed beginnings
    tablature,  // a tablature string line ("e|--0--")
    bar_ruler,  // "|" and "-" together: tablature or a bar ruler
    riff,       // holds "riff" anywhere ("Play the riff", "Sheriff")
    remark,     // in parentheses from end to end ("(x2)")
    separator,  // four or more of - = _ # * |
    blank_run,  // a blank line after a blank line, or at either end
    chord_line, // a chord line while the chords are hidden
    page_label, // an old page label ("Page 1/2")
    capo_line,  // a capo line while the chords are shown as they sound
};

// Whether a line of that fate reaches the keyboard.
constexpr bool reaches_keyboard(LineFate fate) {
    return fate == LineFate::kept || fate == LineFate::title;
}

struct CleaningChoices {
    bool normalize_smart = true;
    bool show_chords = true;
    LineRules rules;
};

struct CleaningReport {
    // One per line of the text, split as cleaning splits it: at CR LF, CR, LF and form feed.
    QList<LineFate> fates;
    // The lines cleaning keeps, as they go on to the layout, each with the index of the
    // source line it came from.
    QStringList kept;
    QList<qsizetype> kept_from;
};

// The cleaning rules over text, telling what they do to each of its lines.
CleaningReport cleaning_report(const QString& text, const CleaningChoices& choices);

// For cleaning_report: clean_into, with the fate of each source line in fates and, for each
// line of the table, the source line it came from in sources.
void clean_into_reporting(LineTable& table, const QString& text, bool normalize_smart,
                          QList<LineFate>& fates, QList<qsizetype>& sources);

// The line as it stays once the chords are hidden, or nothing when it goes as a chord line:
// remove_chord_lines's rule for one line.
std::optional<QString> chord_free_kept(QStringView line, const LineRules& rules);

} // namespace lirovan
