#pragma once

#include "classify.h"
#include "clean.h"
#include "codec.h"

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

// The choices of one conversion. New options join here with defaults that keep the output
// exactly as it was without them.
struct PaginationOptions {
    int lines_per_page = 16;
    int max_characters = 55;
    bool normalize_smart = true;
    bool show_chords = true;
};

PaginationResult paginate_text(const QString& text, const PaginationOptions& options);

PaginationResult paginate_text(const QString& text, int lines_per_page, int max_characters = 55,
                               bool normalize_smart = true, bool show_chords = true);

// What encode_output_checked gives for paginate_text's lines, without building them as a
// list: the converter's way, for files far larger than a song.
EncodedOutput paginate_to_output(const QString& text, const PaginationOptions& options,
                                 const QString& encoding);

} // namespace lirovan
