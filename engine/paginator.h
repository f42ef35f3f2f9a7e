#pragma once

#include "chord_rules.h"
#include "chords.h"
#include "classify.h"
#include "clean.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace lirovan {

struct PaginationResult {
    QStringList lines;        // the whole output, padding included
    QList<QStringList> pages; // lines cut into pages
    qsizetype chord_pairs = 0;
    qsizetype padding_lines = 0;
    qsizetype removed_page_labels = 0;
    QList<qsizetype> long_line_numbers; // 1-based positions in lines, ascending
    int capo = 0;                       // the fret the source's capo line states; 0 for none
    qsizetype moved_chords = 0;         // transposed chords that could not keep their column
};

// Thrown for a lines-per-page value outside 6 to 40; what() is the Dutch message in UTF-8.
class PaginationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct Units {
    QList<QStringList> units;
    qsizetype chord_pairs = 0;
    qsizetype removed_page_labels = 0;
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
    int transpose = 0; // semitones, -11 to +11, on chord lines only
    Spelling spelling = Spelling::automatic;
    ChordNames chord_names = ChordNames::letters;
    bool sounding = false; // adds the capo to transpose: the chords as they sound
};

PaginationResult paginate_text(const QString& text, const PaginationOptions& options);

PaginationResult paginate_text(const QString& text, int lines_per_page, int max_characters = 55,
                               bool normalize_smart = true, bool show_chords = true);

} // namespace lirovan
