#pragma once

#include "chord_rules.h"
#include "chords.h"
#include "classify.h"
#include "clean.h"
#include "codec.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace lirovan {

struct PaginationResult {
    QStringList lines;        // the whole output, padding included
    QList<QStringList> pages; // lines cut into pages
    qsizetype chord_pairs = 0;
    qsizetype padding_lines = 0;
    qsizetype removed_page_labels = 0;
    QList<qsizetype> long_line_numbers; // 1-based positions in lines, ascending
    qsizetype wrapped_lines = 0;        // source lines cut to fit (only with wrap)
    int capo = 0;                       // the fret the source's capo line states; 0 for none
    qsizetype moved_chords = 0;         // transposed chords that could not keep their column
};

// Thrown for a lines-per-page value outside 6 to 40; what() is the Dutch message in UTF-8.
class PaginationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What a line of a unit is, as make_units grouped it.
enum class LinePart { Alone, Header, PairChords, PairLyric };

struct Units {
    QList<QStringList> units;
    qsizetype chord_pairs = 0;
    qsizetype removed_page_labels = 0;
    QList<LinePart> parts; // one per line of the units, in order, so nothing is judged twice
};

constexpr int MIN_LINES_PER_PAGE = 6;
constexpr int MAX_LINES_PER_PAGE = 40;

const QRegularExpression& PAGE_LABEL_RE();

Units make_units(const QStringList& lines);
Units make_units(const QStringList& lines, const LineRules& rules);

// The choices of one conversion. New options join here with defaults that keep the output
// exactly as it was without them.
struct PaginationOptions {
    int lines_per_page = 16;
    int max_characters = 55;
    bool normalize_smart = true;
    bool show_chords = true;
    // A form feed is a forced page break rather than a line end (a converted ChordPro song).
    bool form_feed_breaks_page = false;
    bool wrap = false;   // cut over-long lines, a chord line together with its lyric
    int wrap_indent = 2; // spaces before each continuation piece
    int transpose = 0;   // semitones, -11 to +11, on chord lines only
    Spelling spelling = Spelling::automatic;
    ChordNames chord_names = ChordNames::letters;
    bool sounding = false; // adds the capo to transpose: the chords as they sound
    // A capo and key the song states elsewhere than in its text (ChordPro's {capo} and {key}),
    // taken in place of a capo or key line.
    std::optional<int> stated_capo = std::nullopt;
    QString stated_key = {};
};

PaginationResult paginate_text(const QString& text, const PaginationOptions& options);

PaginationResult paginate_text(const QString& text, int lines_per_page, int max_characters = 55,
                               bool normalize_smart = true, bool show_chords = true);

// What the converter writes: encode_output_checked of paginate_text's lines, and their
// long_line_numbers, without building the lines as a list for files far larger than a song.
struct PaginatedOutput {
    EncodedOutput encoded;
    QList<qsizetype> long_line_numbers;
};

PaginatedOutput paginate_to_output(const QString& text, const PaginationOptions& options,
                                   const QString& encoding);

} // namespace lirovan
