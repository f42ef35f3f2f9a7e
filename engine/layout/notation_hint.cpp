/*
 * Runs the song through the cleaning stage once per notation and compares the chord lines found.
 * The letter rule is tried first, so a song with chord lines under it costs one pass, and another
 * chosen notation costs none.
 */
#include "layout/notation_hint.h"

#include "layout/cleaned_table.h"

namespace lirovan {

namespace {

constexpr qsizetype FEWEST_CHORD_LINES = 2;

qsizetype chord_lines_under(const QString& text, PaginationOptions options, ChordNames names) {
    options.chord_names = names;
    // Hidden chord lines would be dropped from the table before they could be counted.
    options.show_chords = true;
    // Nothing is cut here, so the table needs no spare room.
    options.wrap = false;
    LineTable table = cleaned_table(text, options);
    qsizetype count = 0;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        count += table.is_chord(i) ? 1 : 0;
    }
    return count;
}

} // namespace

std::optional<ChordNames> notation_hint(const QString& text, const PaginationOptions& options) {
    if (options.chord_names != ChordNames::letters ||
        chord_lines_under(text, options, ChordNames::letters) > 0) {
        return std::nullopt;
    }
    const qsizetype latin = chord_lines_under(text, options, ChordNames::latin);
    const qsizetype german = chord_lines_under(text, options, ChordNames::german);
    if (std::max(latin, german) < FEWEST_CHORD_LINES) {
        return std::nullopt;
    }
    return latin >= german ? ChordNames::latin : ChordNames::german;
}

} // namespace lirovan
