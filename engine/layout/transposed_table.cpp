#include "layout/transposed_table.h"

#include "chords/transpose.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace lirovan {

namespace {

std::optional<Key> stated_key(const PaginationOptions& options) {
    if (options.stated_key.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<ChordName> chord =
        parse_chord(options.stated_key.trimmed(), options.chord_names);
    return chord ? std::optional<Key>(key_of(*chord)) : std::nullopt;
}

// The looser letter grammar, under which every token that read_chord reads counts as a
// chord: what a bracketed chord, a chord by the song's word, is read by.
ChordNames looser_names(ChordNames names) {
    return names == ChordNames::letters ? ChordNames::letters_extended : names;
}

SongTransposition transposition_of(const PaginationOptions& options, int capo, ChordNames names) {
    SongTransposition transposition;
    transposition.semitones = semitones_of(options, capo);
    transposition.spelling = options.spelling;
    transposition.chord_names = names;
    transposition.written = options.write_chords;
    transposition.key = stated_key(options);
    return transposition;
}

// Moves chord lines in place; the moved text is copied into the table's blocks, so that a
// song of many chord lines does not cost a string each.
class ChordLineMover {
public:
    ChordLineMover(LineTable& table, int semitones, const ChordWriting& writing, ChordNames names)
        : table_(table), semitones_(semitones), writing_(writing), names_(names) {}

    void move(Line& line, qsizetype& moved_chords) {
        const TransposedLine moved =
            move_chord_line(table_.view(line), semitones_, writing_, names_);
        moved_chords += moved.moved_chords;
        table_.set_text(line, table_.own_copy(moved.text));
    }

private:
    LineTable& table_;
    int semitones_;
    const ChordWriting& writing_;
    ChordNames names_;
};

bool has_key_header(const LineTable& table) {
    return std::any_of(table.lines.begin(), table.lines.end(),
                       [&](const Line& line) { return is_key_header(table.view(line)); });
}

void insert_header(LineTable& table, QString text, std::uint8_t flags) {
    const QStringView header = table.own(std::move(text));
    table.lines.insert(table.lines.begin(), table.line(header, flags));
}

// Which lines the song's line rule takes for chord lines, with the chords of those tallied.
std::vector<bool> chord_lines_of(const LineTable& table, ChordNames names, ChordTally& chords) {
    std::vector<bool> chord(table.lines.size());
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const QStringView line = table.view(i);
        chord[i] = is_chord_line(line, table.rules);
        if (chord[i]) {
            tally_line(chords, line, names);
        }
    }
    return chord;
}

} // namespace

// Reduced first, so that no transposition a caller passes can overflow with the capo.
int semitones_of(const PaginationOptions& options, int capo) {
    return reduced_semitones(options.transpose) + (options.sounding ? capo : 0);
}

bool moves_chords(const PaginationOptions& options, int capo) {
    return reduced_semitones(semitones_of(options, capo)) != 0 ||
           options.spelling != Spelling::automatic ||
           options.write_chords != WrittenChords::as_read;
}

void transpose_table(LineTable& table, const QString& song, const PaginationOptions& options,
                     int capo, qsizetype& moved_chords) {
    SongTransposition transposition = transposition_of(options, capo, table.rules.chord_names);
    if (!transposition.key) {
        transposition.key = read_key(song, options.chord_names);
    }
    ChordTally chords;
    const std::vector<bool> chord = chord_lines_of(table, transposition.chord_names, chords);
    const ChordWriting writing = resolved_writing(chords, transposition);
    const int semitones = reduced_semitones(transposition.semitones);
    const bool header =
        writing.written == WrittenChords::nashville && !chords.empty() && !has_key_header(table);
    const LineRules readable{looser_names(table.rules.chord_names)};
    ChordLineMover mover(table, semitones, writing, transposition.chord_names);
    moved_chords = 0;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        Line& line = table.lines[i];
        // A line keeps the class it had before its chords moved: written in another notation
        // (Do Re Mi, Nashville numbers) it need not read as a chord line under the song's rule.
        auto flags = std::uint8_t(Line::CLASSIFIED | (table.is_chord(i) ? Line::CHORD : 0));
        if (chord[i]) {
            mover.move(line, moved_chords);
        } else if (is_chord_line(table.view(line), readable)) {
            flags |= Line::UNMOVED;
        }
        // The header class is judged again on the moved text.
        const bool section = is_section_line(table.view(line), table.rules);
        line.set_flags(std::uint8_t(flags | (section ? Line::SECTION : 0)));
    }
    if (header) {
        QString text = key_header(writing.key);
        const bool section = is_section_line(text, table.rules);
        insert_header(table, std::move(text),
                      section ? std::uint8_t(Line::SECTION) : std::uint8_t(0));
    }
}

void transpose_stated_table(LineTable& table, const PaginationOptions& options, int capo,
                            bool first_piece, qsizetype& moved_chords) {
    const SongTransposition transposition =
        transposition_of(options, capo, looser_names(table.rules.chord_names));
    ChordTally chords;
    bool any_chord_line = false;
    for (const Line& line : table.lines) {
        if ((line.flags() & Line::CHORD) != 0) {
            tally_line(chords, table.view(line), transposition.chord_names);
            any_chord_line = true;
        }
    }
    const ChordWriting writing = resolved_writing(chords, transposition);
    ChordLineMover mover(table, reduced_semitones(transposition.semitones), writing,
                         transposition.chord_names);
    for (Line& line : table.lines) {
        if ((line.flags() & Line::CHORD) != 0) {
            mover.move(line, moved_chords);
        }
    }
    // Nashville numbers need their key: a "[Key G]" header before the first line of the song,
    // unless it names its key in a header already.
    if (first_piece && any_chord_line && writing.written == WrittenChords::nashville &&
        !has_key_header(table)) {
        insert_header(table, key_header(writing.key), Line::CLASSIFIED | Line::SECTION);
    }
}

} // namespace lirovan
