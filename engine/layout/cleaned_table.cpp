#include "layout/cleaned_table.h"

#include "chords/chords.h"
#include "clean/clean.h"
#include "clean/page_labels.h"
#include "text/text_blocks.h"

#include <algorithm>

namespace lirovan {

namespace {

// Lines that hold anything at all: those that start with something other than a line feed.
std::size_t filled_lines(QStringView text) {
    std::size_t filled = 0;
    bool at_start = true;
    for (const QChar c : text) {
        filled += at_start && c != u'\n' ? 1 : 0;
        at_start = c == u'\n';
    }
    return filled;
}

// The most lines a text can give: one after each line feed, and one more; and as blank lines
// are compacted to one between two others, at most two for each line that holds anything, so
// that a text of line feeds alone makes room for almost nothing.
std::size_t most_lines(QStringView text) {
    const auto feeds = std::size_t(blocks::count_unit(text.utf16(), text.size(), u'\n'));
    return std::min(feeds + 1, 2 * filled_lines(text) + 1);
}

// How many lines a table makes room for per line it holds: a cut line becomes two or more.
std::size_t room_factor(const PaginationOptions& options) {
    return options.wrap ? 2 : 1;
}

} // namespace

// The capo is in the chords already; a line that says it would have the player add it again.
void remove_capo_lines(LineTable& table) {
    const auto capo = std::remove_if(table.lines.begin(), table.lines.end(), [&](const Line& line) {
        return states_capo(table.view(line));
    });
    table.lines.erase(capo, table.lines.end());
}

LineTable cleaned_table(const QString& text, const PaginationOptions& options) {
    LineTable table;
    table.rules = LineRules{options.chord_names};
    // Room for every line the text can give, so that the table is not copied as it grows. A
    // text whose lines end in carriage returns alone lets the table grow as it must.
    table.lines.reserve(room_factor(options) * most_lines(text));
    if (options.stated_lines) {
        take_stated_lines(table, text, options.normalize_smart, options.show_comments);
        table.removed_page_labels = 0; // a label line of a stated song is the song's own
    } else {
        clean_into(table, text, options.normalize_smart);
    }
    if (!options.show_chords) {
        drop_chord_lines(table);
    }
    remove_page_labels(table);
    if (options.sounding) {
        remove_capo_lines(table);
    }
    return table;
}

} // namespace lirovan
