#include "paginator.h"

#include "page_breaks.h"
#include "transpose.h"
#include "unicode_text.h"
#include "wrap.h"

namespace lirovan {

namespace {

const char* const LINES_PER_PAGE_MESSAGE =
    "Het aantal regels per pagina moet tussen 6 en 40 liggen.";
const QString MERGED_TOKEN_GAP = QStringLiteral("    ");

// A run of lines of the cleaned text, as pagination keeps them together.
struct Span {
    qsizetype start = 0;
    qsizetype size = 1;
};

// Each line is classified once here and looked up from then on.
struct Classified {
    QStringList lines;
    QList<bool> chord;
    QList<bool> section;
    LineRules rules;

    void classify() {
        chord.resize(lines.size());
        section.resize(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            section[i] = is_section_line(lines[i], rules);
            chord[i] = !section[i] && _chord_tokens_dominate(lines[i], rules);
        }
    }
};

QStringList without_page_labels(const QStringList& lines, qsizetype& removed) {
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString& line : lines) {
        if (matches_whole(PAGE_LABEL_RE(), line)) {
            ++removed;
        } else {
            kept.append(line);
        }
    }
    return kept;
}

// Only the song's first run of chord lines becomes one line: an intro written over several
// lines would otherwise pair its last line alone.
void merge_opening_chord_block(Classified& text) {
    const qsizetype first = text.chord.indexOf(true);
    if (first < 0) {
        return;
    }
    qsizetype end = first + 1;
    while (end < text.lines.size() && text.chord[end]) {
        ++end;
    }
    if (end - first < 2) {
        return;
    }
    QStringList tokens;
    for (qsizetype i = first; i < end; ++i) {
        for (const QStringView token : split_at_whitespace(text.lines[i])) {
            tokens.append(token.toString());
        }
    }
    const QString merged = tokens.join(MERGED_TOKEN_GAP);
    text.lines[first] = merged;
    text.lines.remove(first + 1, end - first - 1);
    text.chord.remove(first + 1, end - first - 1);
    text.section.remove(first + 1, end - first - 1);
    // Judged afresh rather than assumed: the merged tokens could read as a header.
    text.section[first] = is_section_line(merged, text.rules);
    text.chord[first] = !text.section[first] && _chord_tokens_dominate(merged, text.rules);
}

bool forms_chord_pair(const Classified& text, qsizetype at) {
    const qsizetype next = at + 1;
    return text.chord[at] && next < text.lines.size() && !trimmed(text.lines[next]).isEmpty() &&
           !text.chord[next] && !text.section[next];
}

QList<Span> base_units(const Classified& text, qsizetype& chord_pairs) {
    QList<Span> spans;
    qsizetype at = 0;
    while (at < text.lines.size()) {
        const qsizetype size = forms_chord_pair(text, at) ? 2 : 1;
        chord_pairs += size == 2 ? 1 : 0;
        spans.append(Span{at, size});
        at += size;
    }
    return spans;
}

// What each line became, for cutting long lines later without classifying them again.
QList<LinePart> line_parts(const Classified& text, const QList<Span>& spans) {
    QList<LinePart> parts;
    parts.reserve(text.lines.size());
    for (const Span& span : spans) {
        if (span.size == 2) {
            parts << LinePart::PairChords << LinePart::PairLyric;
        } else {
            parts.append(text.section[span.start] ? LinePart::Header : LinePart::Alone);
        }
    }
    return parts;
}

void append_span(QStringList& unit, const Classified& text, const Span& span) {
    for (qsizetype i = 0; i < span.size; ++i) {
        unit.append(text.lines[span.start + i]);
    }
}

bool is_empty_line_unit(const Classified& text, const Span& span) {
    return span.size == 1 && text.lines[span.start].isEmpty();
}

// A header takes the empty lines under it and then the next unit, so that it never ends a
// page alone.
QList<QStringList> attach_headers(const Classified& text, const QList<Span>& spans) {
    QList<QStringList> units;
    units.reserve(spans.size());
    qsizetype at = 0;
    while (at < spans.size()) {
        QStringList unit;
        const Span& span = spans[at++];
        append_span(unit, text, span);
        if (span.size == 1 && text.section[span.start]) {
            while (at < spans.size() && is_empty_line_unit(text, spans[at])) {
                append_span(unit, text, spans[at++]);
            }
            if (at < spans.size()) {
                append_span(unit, text, spans[at++]);
            }
        }
        units.append(std::move(unit));
    }
    return units;
}

// Lays the units out; returns the number of blank lines added to move units to a new page.
qsizetype fill_pages(const QList<QStringList>& units, int lines_per_page, QStringList& output) {
    qsizetype padding = 0;
    for (const QStringList& unit : units) {
        const qsizetype position = output.size() % lines_per_page;
        const qsizetype remaining = lines_per_page - position;
        if (position != 0 && unit.size() > remaining) {
            for (qsizetype i = 0; i < remaining; ++i) {
                output.append(QString());
            }
            padding += remaining;
        }
        output.append(unit);
    }
    while (!output.isEmpty() && trimmed(output.last()).isEmpty()) {
        output.removeLast();
    }
    return padding;
}

QList<QStringList> cut_into_pages(const QStringList& lines, int lines_per_page) {
    QList<QStringList> pages;
    for (qsizetype start = 0; start < lines.size(); start += lines_per_page) {
        pages.append(lines.mid(start, lines_per_page));
    }
    return pages;
}

QList<qsizetype> long_lines(const QStringList& lines, int max_characters) {
    QList<qsizetype> numbers;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (code_point_count(lines[i]) > max_characters) {
            numbers.append(i + 1);
        }
    }
    return numbers;
}

std::optional<Key> stated_key(const PaginationOptions& options) {
    if (options.stated_key.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<ChordName> chord =
        parse_chord(options.stated_key.trimmed(), options.chord_names);
    return chord ? std::optional<Key>(key_of(*chord)) : std::nullopt;
}

TransposedSong transposed(const QString& source, QStringList cleaned,
                          const PaginationOptions& options, int capo) {
    SongTransposition transposition;
    // Reduced first, so that no transposition a caller passes can overflow with the capo.
    transposition.semitones = reduced_semitones(options.transpose) + (options.sounding ? capo : 0);
    transposition.spelling = options.spelling;
    transposition.rules = LineRules{options.chord_names};
    if (reduced_semitones(transposition.semitones) == 0 &&
        transposition.spelling == Spelling::automatic) {
        return TransposedSong{std::move(cleaned), 0};
    }
    transposition.key = stated_key(options);
    if (!transposition.key) {
        transposition.key = read_key(source, options.chord_names);
    }
    return transpose_song(cleaned, transposition);
}

} // namespace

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
    Units result;
    Classified text;
    text.rules = rules;
    text.lines = without_page_labels(lines, result.removed_page_labels);
    text.classify();
    merge_opening_chord_block(text);
    const QList<Span> spans = base_units(text, result.chord_pairs);
    result.units = attach_headers(text, spans);
    result.parts = line_parts(text, spans);
    return result;
}

namespace {

// One run of the song between forced page breaks, or the whole song. song is the whole text:
// its key line decides the spelling of every piece, and capo was read from it too.
PaginationResult paginate_piece(const QString& piece, const PaginationOptions& options,
                                const QString& song, int capo) {
    const LineRules rules{options.chord_names};
    QStringList cleaned = normalize_text(piece, options.normalize_smart, rules);
    if (!options.show_chords) {
        cleaned = remove_chord_lines(cleaned, rules);
    }
    const TransposedSong moved = transposed(song, cleaned, options, capo);
    const Units units = make_units(moved.lines, rules);

    PaginationResult result;
    WrappedUnits wrapped;
    if (options.wrap) {
        wrapped =
            wrap_units(units, options.max_characters, options.wrap_indent, options.lines_per_page);
        result.wrapped_lines = wrapped.wrapped_lines;
    }
    const QList<QStringList>& laid_out = options.wrap ? wrapped.units : units.units;
    result.padding_lines = fill_pages(laid_out, options.lines_per_page, result.lines);
    result.pages = cut_into_pages(result.lines, options.lines_per_page);
    result.chord_pairs = units.chord_pairs;
    result.removed_page_labels = units.removed_page_labels;
    result.moved_chords = moved.moved_chords;
    result.capo = capo;
    result.long_line_numbers = long_lines(result.lines, options.max_characters);
    return result;
}

} // namespace

PaginationResult paginate_text(const QString& text, const PaginationOptions& options) {
    if (options.lines_per_page < MIN_LINES_PER_PAGE ||
        options.lines_per_page > MAX_LINES_PER_PAGE) {
        throw PaginationError(LINES_PER_PAGE_MESSAGE);
    }
    // Cleaning drops the capo and key lines, so they are read first, over the whole song.
    const int capo = options.stated_capo ? *options.stated_capo : read_capo(text);
    const auto piece = [&](const QString& part) {
        return paginate_piece(part, options, text, capo);
    };
    if (options.form_feed_breaks_page && text.contains(u'\f')) {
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

} // namespace lirovan
