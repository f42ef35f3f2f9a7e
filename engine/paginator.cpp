#include "paginator.h"

#include "cleaned_table.h"
#include "line_table.h"
#include "matchers.h"
#include "page_breaks.h"
#include "parallel.h"
#include "platform.h"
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

// The last unit with text, looked for from the end, where it nearly always is.
std::optional<std::size_t> last_unit_with_text(const LineTable& table,
                                               const GroupedLines& grouped) {
    for (std::size_t u = grouped.units.size(); u > 0; --u) {
        if (has_text(table, grouped.units[u - 1])) {
            return u - 1;
        }
    }
    return std::nullopt;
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

// Where a walk over the placed units starts: at a unit, with the page position before it
// and the output lines before it.
struct WalkStart {
    std::size_t unit;
    PagePlacement placement;
    qsizetype line;
};

// Calls visit(view, padding) for each output line of the units from start.unit to
// end_unit, padding as an empty view, up to line length of the output.
template <typename Visit>
void for_each_output_line(const LineTable& table, const GroupedLines& grouped, WalkStart start,
                          std::size_t end_unit, qsizetype length, Visit visit) {
    qsizetype left = length - start.line;
    for (std::size_t u = start.unit; u < end_unit && left > 0; ++u) {
        const UnitSpan& unit = grouped.units[u];
        const qsizetype padding = std::min(start.placement.place(unit.size), left);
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

// The same over the whole output.
template <typename Visit>
void for_each_output_line(const LineTable& table, const GroupedLines& grouped, int lines_per_page,
                          qsizetype length, Visit visit) {
    for_each_output_line(table, grouped, WalkStart{0, PagePlacement(lines_per_page), 0},
                         grouped.units.size(), length, visit);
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
    // At a million lines the list alone is tens of megabytes of fresh memory on every call,
    // and its first touches cost more in 4 KiB pages than the rest of laying out does.
    result.lines.reserve(shape.length);
    platform::prefer_large_pages(result.lines.data(), std::size_t(shape.length) * sizeof(QString));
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

namespace {

// Below some thousands of units a thread costs more than it saves.
constexpr qsizetype MIN_ENCODE_CHUNK_UNITS = 8192;

// A run of units encoded on a thread of its own, into its own place in the output buffer:
// after the most bytes the runs before it can take. The runs are then moved together.
struct EncodingRun {
    explicit EncodingRun(WalkStart from) : start(from) {}

    WalkStart start;
    std::size_t end_unit = 0;
    qsizetype offset = 0;
    char* end = nullptr;
    qsizetype replaced = 0;
    qsizetype first_replaced_line = 0;
    QList<qsizetype> long_line_numbers;
};

// The runs of an output, each of about as many units, from one walk over the placed units.
struct EncodingPlan {
    std::vector<EncodingRun> runs;
    qsizetype total = 0;  // the most bytes all the runs can take
    qsizetype length = 0; // output lines up to the last with text
};

// last_text is the last unit with text, where the output ends.
EncodingPlan encoding_plan(const LineTable& table, const GroupedLines& grouped, int lines_per_page,
                           std::size_t count, const OutputEncoder& encoder, std::size_t last_text) {
    EncodingPlan plan;
    PagePlacement placement(lines_per_page);
    qsizetype line = 0;
    const std::size_t units = grouped.units.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t first = units * k / count;
        const std::size_t end = units * (k + 1) / count;
        EncodingRun& run = plan.runs.emplace_back(WalkStart{first, placement, line});
        run.end_unit = end;
        run.offset = plan.total;
        qsizetype run_lines = 0;
        qsizetype run_units = 0;
        for (std::size_t u = first; u < end; ++u) {
            const UnitSpan& unit = grouped.units[u];
            const qsizetype padding = placement.place(unit.size);
            if (u == last_text) {
                plan.length = line + run_lines + padding + lines_to_last_text(table, unit);
            }
            run_lines += padding + unit.size;
            for (std::uint32_t i = 0; i < unit.size; ++i) {
                run_units += table.lines[unit.start + i].size;
            }
        }
        line += run_lines;
        plan.total += encoder.bound(run_lines, run_units);
    }
    return plan;
}

void encode_run(const LineTable& table, const GroupedLines& grouped, qsizetype length,
                int max_characters, bool utf8, char* buffer, EncodingRun& run) {
    LineWriter writer(utf8, buffer + run.offset, run.start.line);
    qsizetype number = run.start.line;
    for_each_output_line(table, grouped, run.start, run.end_unit, length,
                         [&](QStringView line, bool) {
                             writer.write(line);
                             ++number;
                             if (is_long_line(line, max_characters)) {
                                 run.long_line_numbers.append(number);
                             }
                         });
    run.end = writer.end();
    run.replaced = writer.replaced();
    run.first_replaced_line = writer.first_replaced_line();
}

// The runs' bytes moved together in order, and what they counted.
PaginatedOutput joined_runs(QByteArray bytes, std::vector<EncodingRun>& runs) {
    PaginatedOutput output;
    char* out = bytes.data();
    for (EncodingRun& run : runs) {
        const char* const begin = bytes.constData() + run.offset;
        std::memmove(out, begin, std::size_t(run.end - begin));
        out += run.end - begin;
        if (output.encoded.replaced == 0) {
            output.encoded.first_replaced_line = run.first_replaced_line;
        }
        output.encoded.replaced += run.replaced;
        output.long_line_numbers.append(run.long_line_numbers);
    }
    bytes.truncate(out - bytes.constData());
    output.encoded.bytes = std::move(bytes);
    return output;
}

} // namespace

PaginatedOutput encode_laid_out(const LineTable& table, const GroupedLines& grouped,
                                int lines_per_page, int max_characters, const QString& encoding,
                                std::size_t chunks) {
    OutputEncoder encoder(encoding);
    const std::size_t count =
        chunks == 0 ? parallel_chunks(qsizetype(grouped.units.size()), MIN_ENCODE_CHUNK_UNITS)
                    : chunks;
    const std::optional<std::size_t> last_text =
        count > 1 ? last_unit_with_text(table, grouped) : std::nullopt;
    if (last_text) {
        // The walk that plans the runs also finds where the output ends.
        EncodingPlan plan =
            encoding_plan(table, grouped, lines_per_page, count, encoder, *last_text);
        // Each run touches only the pages it writes.
        QByteArray bytes(plan.total, Qt::Uninitialized);
        char* const buffer = bytes.data();
        run_in_parallel(plan.runs.size(), [&](std::size_t k) {
            encode_run(table, grouped, plan.length, max_characters, encoder.utf8(), buffer,
                       plan.runs[k]);
        });
        return joined_runs(std::move(bytes), plan.runs);
    }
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
                                    options.show_chords, 0,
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
