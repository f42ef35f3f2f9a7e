#include "paginator.h"

#include "cleaned_table.h"
#include "line_table.h"
#include "matchers.h"
#include "page_breaks.h"
#include "shared_lines.h"
#include "transpose.h"
#include "unicode_text.h"
#include "wrapped_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lirovan {

namespace {

const char* const LINES_PER_PAGE_MESSAGE =
    "Het aantal regels per pagina moet tussen 6 en 40 liggen.";
constexpr QStringView MERGED_TOKEN_GAP = u"    ";

void check_lines_per_page(int lines_per_page) {
    if (lines_per_page < MIN_LINES_PER_PAGE || lines_per_page > MAX_LINES_PER_PAGE) {
        throw PaginationError(LINES_PER_PAGE_MESSAGE);
    }
}

// A label starts, after whitespace, with "p" or "s" in either case (or the long s). Every
// line asks, so the first letter is looked at before the line is trimmed.
bool is_page_label(QStringView line) {
    if (line.size() < 8) {
        return false; // "page 1/2" is the shortest
    }
    const qsizetype start = skip_spaces(line, 0);
    if (start == line.size()) {
        return false;
    }
    const char16_t letter = line[start].unicode();
    const char16_t first = letter | 0x20;
    if (first != u'p' && first != u's' && letter != 0x017F) {
        return false;
    }
    const QStringView text = right_trimmed(line.sliced(start));
    return text.size() >= 8 && _page_label_matches(text);
}

// Only the song's first run of chord lines becomes one line: an intro written over several
// lines would otherwise pair its last line alone. The merged line is sized once.
void merge_opening_chord_block(LineTable& table) {
    std::size_t first = 0;
    while (first < table.lines.size() && !table.is_chord(first)) {
        ++first;
    }
    if (first == table.lines.size()) {
        return;
    }
    std::size_t end = first + 1;
    while (end < table.lines.size() && table.is_chord(end)) {
        ++end;
    }
    if (end - first < 2) {
        return;
    }
    qsizetype length = 0;
    qsizetype tokens = 0;
    for (std::size_t i = first; i < end; ++i) {
        for_each_word(table.lines[i].view(), [&](QStringView token) {
            length += token.size();
            ++tokens;
        });
    }
    QString merged;
    merged.reserve(length + (tokens - 1) * MERGED_TOKEN_GAP.size());
    for (std::size_t i = first; i < end; ++i) {
        for_each_word(table.lines[i].view(), [&](QStringView token) {
            if (!merged.isEmpty()) {
                merged.append(MERGED_TOKEN_GAP);
            }
            merged.append(token);
        });
    }
    const QStringView view = table.own(std::move(merged));
    // Judged afresh rather than assumed: the merged tokens could read as a header.
    table.lines[first] = Line{view.data(), std::int32_t(view.size()),
                              std::uint8_t(is_section_line(view, table.rules) ? Line::SECTION : 0)};
    table.lines.erase(table.lines.begin() + std::ptrdiff_t(first) + 1,
                      table.lines.begin() + std::ptrdiff_t(end));
}

bool forms_chord_pair(LineTable& table, std::size_t at) {
    const std::size_t next = at + 1;
    return table.is_chord(at) && next < table.lines.size() &&
           !trimmed(table.lines[next].view()).isEmpty() && !table.is_chord(next) &&
           !table.lines[next].section();
}

// Base units, and then a header takes the empty lines under it and the next unit, so that
// it never ends a page alone; both in one walk, as a header only looks ahead.
void form_units(LineTable& table, GroupedLines& grouped) {
    const auto next_base = [&](std::size_t at) -> std::uint32_t {
        const bool pair = forms_chord_pair(table, at);
        grouped.chord_pairs += pair ? 1 : 0;
        if (grouped.parts) {
            if (pair) {
                *grouped.parts << LinePart::PairChords << LinePart::PairLyric;
            } else {
                grouped.parts->append(table.lines[at].section() ? LinePart::Header
                                                                : LinePart::Alone);
            }
        }
        return pair ? 2 : 1;
    };
    grouped.units.reserve(table.lines.size() / 2 + 1);
    if (grouped.parts) {
        grouped.parts->reserve(qsizetype(table.lines.size())); // one part per line
    }
    std::size_t at = 0;
    while (at < table.lines.size()) {
        UnitSpan unit{std::uint32_t(at), next_base(at)};
        const bool header = unit.size == 1 && table.lines[at].section();
        at += unit.size;
        if (header) {
            while (at < table.lines.size() && table.lines[at].size == 0 && next_base(at) == 1) {
                ++unit.size;
                ++at;
            }
            if (at < table.lines.size()) {
                const std::uint32_t size = next_base(at);
                unit.size += size;
                at += size;
            }
        }
        grouped.units.push_back(unit);
    }
}

// Places units one after another: a unit that does not fit in what is left of a begun page
// starts the next one, after blank lines. The place on the page is kept as it goes rather
// than taken as a remainder, which costs a division per unit.
class PagePlacement {
public:
    explicit PagePlacement(int lines_per_page) : lines_per_page_(lines_per_page) {}

    // The blank lines that go before a unit of size lines.
    qsizetype place(std::uint32_t size) {
        const qsizetype remaining = lines_per_page_ - position_;
        const qsizetype padding = position_ != 0 && size > remaining ? remaining : 0;
        position_ = padding != 0 ? 0 : position_;
        position_ += size;
        while (position_ >= lines_per_page_) {
            position_ -= lines_per_page_;
        }
        return padding;
    }

private:
    qsizetype lines_per_page_;
    qsizetype position_ = 0; // lines on the page begun, from 0
};

// Whether a line holds more than whitespace, as a non-empty trimmed form; nearly every line
// settles it at its first character.
bool has_text(QStringView line) {
    for (const QChar c : line) {
        if (!is_space(c)) {
            return true;
        }
    }
    return false;
}

// Whether any line of the unit has text; nearly always its first line tells.
bool has_text(const LineTable& table, const UnitSpan& unit) {
    for (std::uint32_t i = 0; i < unit.size; ++i) {
        if (has_text(table.lines[unit.start + i].view())) {
            return true;
        }
    }
    return false;
}

// What one walk over the placed units tells before anything is written. Only units are
// walked, not their lines: a unit nearly always shows at its first line that it has text,
// and only the last such unit is looked into for its last line with text.
struct OutputShape {
    qsizetype length = 0;        // output lines without the trailing blank ones
    qsizetype padding_lines = 0; // every padding line placed
};

// UTF-16 units of every line of the table, at least those of the output.
qsizetype units_of_lines(const LineTable& table) {
    qsizetype units = 0;
    for (const Line& line : table.lines) {
        units += line.size;
    }
    return units;
}

// The lines of a unit with text up to its last line with text.
std::uint32_t lines_to_last_text(const LineTable& table, const UnitSpan& unit) {
    std::uint32_t size = unit.size;
    while (!has_text(table.lines[unit.start + size - 1].view())) {
        --size;
    }
    return size;
}

OutputShape shape_of(const LineTable& table, const GroupedLines& grouped, int lines_per_page) {
    PagePlacement placement(lines_per_page);
    // Locals rather than the result's fields, so that they stay in registers.
    qsizetype count = 0;
    qsizetype padding_lines = 0;
    qsizetype last_start = 0; // where the last unit with text starts in the output
    const UnitSpan* last = nullptr;
    for (const UnitSpan& unit : grouped.units) {
        const qsizetype padding = placement.place(unit.size);
        padding_lines += padding;
        count += padding;
        if (has_text(table, unit)) {
            last = &unit;
            last_start = count;
        }
        count += unit.size;
    }
    OutputShape shape;
    shape.padding_lines = padding_lines;
    if (last != nullptr) {
        shape.length = last_start + lines_to_last_text(table, *last);
    }
    return shape;
}

// Calls visit(view, padding) for each output line, padding as an empty view, up to line
// length of the output.
template <typename Visit>
void for_each_output_line(const LineTable& table, const GroupedLines& grouped, int lines_per_page,
                          qsizetype length, Visit visit) {
    PagePlacement placement(lines_per_page);
    qsizetype left = length;
    for (std::size_t u = 0; u < grouped.units.size() && left > 0; ++u) {
        const UnitSpan& unit = grouped.units[u];
        const qsizetype padding = std::min(placement.place(unit.size), left);
        for (qsizetype i = 0; i < padding; ++i) {
            visit(QStringView(), true);
        }
        left -= padding;
        const Line* const lines = table.lines.data() + unit.start;
        const qsizetype size = std::min(qsizetype(unit.size), left);
        for (qsizetype i = 0; i < size; ++i) {
            visit(lines[i].view(), false);
        }
        left -= size;
    }
}

void cut_into_pages(PaginationResult& result, int lines_per_page) {
    result.pages.reserve((result.lines.size() + lines_per_page - 1) / lines_per_page);
    for (qsizetype start = 0; start < result.lines.size(); start += lines_per_page) {
        result.pages.append(result.lines.mid(start, lines_per_page));
    }
}

LineTable table_of(const QStringList& lines, const LineRules& rules) {
    LineTable table;
    table.rules = rules;
    table.keep_lines(lines);
    table.lines.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) {
        table.append(line, is_section_line(line, rules) ? Line::SECTION : 0);
    }
    return table;
}

} // namespace

void remove_page_labels(LineTable& table) {
    if (table.removed_page_labels) {
        return;
    }
    const auto labels = std::remove_if(table.lines.begin(), table.lines.end(),
                                       [](const Line& line) { return is_page_label(line.view()); });
    table.removed_page_labels = qsizetype(table.lines.end() - labels);
    table.lines.erase(labels, table.lines.end());
}

GroupedLines group_lines(LineTable& table, bool with_parts) {
    GroupedLines grouped;
    if (with_parts) {
        grouped.parts.emplace();
    }
    remove_page_labels(table);
    grouped.removed_page_labels = *table.removed_page_labels;
    merge_opening_chord_block(table);
    form_units(table, grouped);
    return grouped;
}

Units units_of(const LineTable& table, const GroupedLines& grouped) {
    Units result;
    result.chord_pairs = grouped.chord_pairs;
    result.removed_page_labels = grouped.removed_page_labels;
    if (grouped.parts) {
        result.parts = *grouped.parts;
    }
    result.units.reserve(qsizetype(grouped.units.size()));
    for (const UnitSpan& span : grouped.units) {
        QStringList unit;
        unit.reserve(span.size);
        for (std::uint32_t i = 0; i < span.size; ++i) {
            unit.append(table.lines[span.start + i].view().toString());
        }
        result.units.append(std::move(unit));
    }
    return result;
}

PaginationResult lay_out(const LineTable& table, const GroupedLines& grouped, int lines_per_page,
                         int max_characters) {
    PaginationResult result;
    const OutputShape shape = shape_of(table, grouped, lines_per_page);
    // Sized at once, padding lines staying the null strings they start as; each line is then
    // moved into its place, which costs less than appending. The lines' text is in shared blocks.
    result.lines.resize(shape.length);
    QString* const lines = result.lines.data();
    // A NUL after each line.
    SharedLines text(units_of_lines(table) + qsizetype(table.lines.size()));
    qsizetype number = 0;
    for_each_output_line(table, grouped, lines_per_page, shape.length,
                         [&](QStringView line, bool padding) {
                             if (!padding) {
                                 lines[number] = text.add(line);
                             }
                             ++number;
                             if (is_long_line(line, max_characters)) {
                                 result.long_line_numbers.append(number);
                             }
                         });
    // Padding always comes before a unit with text in it, so none is ever trailing.
    result.padding_lines = shape.padding_lines;
    result.chord_pairs = grouped.chord_pairs;
    result.removed_page_labels = grouped.removed_page_labels;
    cut_into_pages(result, lines_per_page);
    return result;
}

PaginatedOutput encode_laid_out(const LineTable& table, const GroupedLines& grouped,
                                int lines_per_page, int max_characters, const QString& encoding) {
    OutputEncoder encoder(encoding);
    const OutputShape shape = shape_of(table, grouped, lines_per_page);
    // Every unit of the table bounds those of the output without a walk over its lines; the
    // buffer's pages past what is written are never touched.
    encoder.measure(shape.length, units_of_lines(table));
    encoder.start();
    PaginatedOutput output;
    qsizetype number = 0;
    for_each_output_line(table, grouped, lines_per_page, shape.length, [&](QStringView line, bool) {
        encoder.write(line);
        ++number;
        if (is_long_line(line, max_characters)) {
            output.long_line_numbers.append(number);
        }
    });
    output.encoded = encoder.finish();
    return output;
}

const QRegularExpression& PAGE_LABEL_RE() {
    static const QRegularExpression pattern = whole_string_pattern(
        QStringLiteral(R"(\s*(?:page|pagina|p\x{E1}gina|seite)\s+\d+\s*/\s*\d+\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

Units make_units(const QStringList& lines) {
    return make_units(lines, LineRules{});
}

Units make_units(const QStringList& lines, const LineRules& rules) {
    LineTable table = table_of(lines, rules);
    const GroupedLines grouped = group_lines(table, true);
    return units_of(table, grouped);
}

namespace {

std::optional<Key> stated_key(const PaginationOptions& options) {
    if (options.stated_key.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<ChordName> chord =
        parse_chord(options.stated_key.trimmed(), options.chord_names);
    return chord ? std::optional<Key>(key_of(*chord)) : std::nullopt;
}

// Reduced first, so that no transposition a caller passes can overflow with the capo.
int semitones_of(const PaginationOptions& options, int capo) {
    return reduced_semitones(options.transpose) + (options.sounding ? capo : 0);
}

bool moves_chords(const PaginationOptions& options, int capo) {
    return reduced_semitones(semitones_of(options, capo)) != 0 ||
           options.spelling != Spelling::automatic;
}

// The chord lines of the cleaned table moved; song is the whole text, whose key line decides.
LineTable transposed(LineTable cleaned, const QString& song, const PaginationOptions& options,
                     int capo, qsizetype& moved_chords) {
    SongTransposition transposition;
    transposition.semitones = semitones_of(options, capo);
    transposition.spelling = options.spelling;
    transposition.rules = cleaned.rules;
    transposition.key = stated_key(options);
    if (!transposition.key) {
        transposition.key = read_key(song, options.chord_names);
    }
    QStringList lines;
    lines.reserve(qsizetype(cleaned.lines.size()));
    for (const Line& line : cleaned.lines) {
        lines.append(line.view().toString());
    }
    TransposedSong moved = transpose_song(lines, transposition);
    moved_chords = moved.moved_chords;
    LineTable table = table_of(moved.lines, cleaned.rules);
    // No page label is a chord line: what was taken out would have stayed as it was.
    table.removed_page_labels = cleaned.removed_page_labels;
    return table;
}

// What the options make of the cleaned table before layout: transposed chords.
LineTable prepared_table(const QString& piece, const PaginationOptions& options,
                         const QString& song, int capo, qsizetype& moved_chords) {
    LineTable table = cleaned_table(piece, LineRules{options.chord_names}, options.normalize_smart,
                                    options.show_chords,
                                    options.wrap ? TableRoom::for_cut_lines : TableRoom::exact);
    if (moves_chords(options, capo)) {
        return transposed(std::move(table), song, options, capo, moved_chords);
    }
    return table;
}

// The table and its units as they are laid out: transposed, grouped and, when asked, cut.
struct Prepared {
    LineTable table;
    GroupedLines grouped;
    qsizetype moved_chords = 0;
    qsizetype wrapped_lines = 0;
};

Prepared prepared(const QString& piece, const PaginationOptions& options, const QString& song,
                  int capo) {
    Prepared result;
    result.table = prepared_table(piece, options, song, capo, result.moved_chords);
    result.grouped = group_lines(result.table, options.wrap);
    if (options.wrap) {
        result.wrapped_lines = wrap_long_units(result.table, result.grouped, options);
    }
    return result;
}

// One run of the song between forced page breaks, or the whole song.
PaginationResult paginate_piece(const QString& piece, const PaginationOptions& options,
                                const QString& song, int capo) {
    const Prepared laid = prepared(piece, options, song, capo);
    PaginationResult result =
        lay_out(laid.table, laid.grouped, options.lines_per_page, options.max_characters);
    result.wrapped_lines = laid.wrapped_lines;
    result.moved_chords = laid.moved_chords;
    result.capo = capo;
    return result;
}

int song_capo(const QString& text, const PaginationOptions& options) {
    // Cleaning drops the capo line, so it is read first, over the whole song.
    return options.stated_capo ? *options.stated_capo : read_capo(text);
}

bool breaks_pages(const QString& text, const PaginationOptions& options) {
    return options.form_feed_breaks_page && text.contains(u'\f');
}

} // namespace

PaginationResult paginate_text(const QString& text, const PaginationOptions& options) {
    check_lines_per_page(options.lines_per_page);
    const int capo = song_capo(text, options);
    const auto piece = [&](const QString& part) {
        return paginate_piece(part, options, text, capo);
    };
    if (breaks_pages(text, options)) {
        PaginationResult result = paginate_with_page_breaks(text, options, piece);
        result.capo = capo;
        return result;
    }
    return piece(text);
}

PaginationResult paginate_text(const QString& text, int lines_per_page, int max_characters,
                               bool normalize_smart, bool show_chords) {
    return paginate_text(
        text, PaginationOptions{lines_per_page, max_characters, normalize_smart, show_chords});
}

PaginatedOutput paginate_to_output(const QString& text, const PaginationOptions& options,
                                   const QString& encoding) {
    check_lines_per_page(options.lines_per_page);
    // Forced breaks are laid out piece by piece from line lists; the rest straight from spans.
    if (breaks_pages(text, options)) {
        PaginationResult result = paginate_text(text, options);
        return {encode_output_checked(result.lines, encoding), std::move(result.long_line_numbers)};
    }
    const Prepared laid = prepared(text, options, text, song_capo(text, options));
    return encode_laid_out(laid.table, laid.grouped, options.lines_per_page, options.max_characters,
                           encoding);
}

} // namespace lirovan
