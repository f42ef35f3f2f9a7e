#include "layout/paginator.h"

#include "chords/transpose.h"
#include "layout/cleaned_table.h"
#include "layout/page_breaks.h"
#include "layout/wrapped_table.h"
#include "text/unicode_text.h"

namespace lirovan {

namespace {

const char* const LINES_PER_PAGE_MESSAGE =
    "Het aantal regels per pagina moet tussen 6 en 40 liggen.";

void check_lines_per_page(int lines_per_page) {
    if (lines_per_page < MIN_LINES_PER_PAGE || lines_per_page > MAX_LINES_PER_PAGE) {
        throw PaginationError(LINES_PER_PAGE_MESSAGE);
    }
}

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

// A bracketed chord is a chord by the song's word: the looser letter grammar reads it.
ChordNames stated_chord_names(ChordNames names) {
    return names == ChordNames::letters ? ChordNames::letters_extended : names;
}

// The stated chord lines moved in place, each keeping its class; the stated key, else the
// first chord, decides the spelling.
LineTable transposed_stated(LineTable table, const PaginationOptions& options, int capo,
                            qsizetype& moved_chords) {
    SongTransposition transposition;
    transposition.semitones = semitones_of(options, capo);
    transposition.spelling = options.spelling;
    transposition.chord_names = stated_chord_names(table.rules.chord_names);
    transposition.key = stated_key(options);
    QStringList chord_lines;
    for (const Line& line : table.lines) {
        if ((line.flags & Line::CHORD) != 0) {
            chord_lines.append(line.view().toString());
        }
    }
    const Spelling spelling =
        resolved_spelling(chord_lines, transposition, [](QStringView) { return true; });
    const int semitones = reduced_semitones(transposition.semitones);
    for (Line& line : table.lines) {
        if ((line.flags & Line::CHORD) == 0) {
            continue;
        }
        TransposedLine moved =
            transpose_chord_line(line.view(), semitones, spelling, transposition.chord_names);
        moved_chords += moved.moved_chords;
        const QStringView view = table.own(std::move(moved.text));
        line.text = view.data();
        line.size = std::int32_t(view.size());
    }
    return table;
}

// The chord lines of the cleaned table moved; song is the whole text, whose key line decides.
LineTable transposed(LineTable cleaned, const QString& song, const PaginationOptions& options,
                     int capo, qsizetype& moved_chords) {
    SongTransposition transposition;
    transposition.semitones = semitones_of(options, capo);
    transposition.spelling = options.spelling;
    transposition.chord_names = cleaned.rules.chord_names;
    transposition.key = stated_key(options);
    if (!transposition.key) {
        transposition.key = read_key(song, options.chord_names);
    }
    QStringList lines;
    lines.reserve(qsizetype(cleaned.lines.size()));
    for (const Line& line : cleaned.lines) {
        lines.append(line.view().toString());
    }
    const LineRules& rules = cleaned.rules;
    TransposedSong moved = transpose_song(
        lines, transposition, [&rules](QStringView line) { return is_chord_line(line, rules); });
    moved_chords = moved.moved_chords;
    LineTable table = table_of_lines(moved.lines, cleaned.rules);
    // No page label is a chord line: what was taken out would have stayed as it was.
    table.removed_page_labels = cleaned.removed_page_labels;
    return table;
}

// A stated chord line's annotation marks become the spaces they stand for, once no chord
// reading is left to come.
void space_annotations(LineTable& table) {
    for (Line& line : table.lines) {
        if ((line.flags & Line::CHORD) == 0 || !line.view().contains(ANNOTATION_MARK)) {
            continue;
        }
        QString spaced = line.view().toString();
        spaced.replace(ANNOTATION_MARK, u' ');
        const QStringView view = table.own(right_trimmed(spaced).toString());
        line.text = view.data();
        line.size = std::int32_t(view.size());
    }
}

// What the options make of the cleaned table before layout: transposed chords.
LineTable prepared_table(const QString& piece, const PaginationOptions& options,
                         const QString& song, int capo, qsizetype& moved_chords) {
    LineTable table = cleaned_table(piece, options);
    if (options.stated_lines) {
        if (moves_chords(options, capo)) {
            table = transposed_stated(std::move(table), options, capo, moved_chords);
        }
        space_annotations(table);
        return table;
    }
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
    PaginationResult result = lay_out(laid.table, laid.grouped, options);
    result.wrapped_lines = laid.wrapped_lines;
    result.moved_chords = laid.moved_chords;
    result.capo = capo;
    return result;
}

int song_capo(const QString& text, const PaginationOptions& options) {
    // Cleaning drops the capo line, so it is read first, over the whole song; a stated song
    // states its capo in a directive or not at all.
    if (options.stated_capo || options.stated_lines) {
        return options.stated_capo.value_or(0);
    }
    return read_capo(text);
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
    return encode_laid_out(laid.table, laid.grouped, options, encoding);
}

} // namespace lirovan
