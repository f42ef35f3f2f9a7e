#include "chordpro_check.h"

#include "check.h"
#include "chords/chords.h"
#include "clean/clean.h"
#include "clean/line_table.h"
#include "layout/paginator.h"
#include "read/chordpro.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace lirovan::fuzz {

namespace {

bool accepted(int lines_per_page) {
    return lines_per_page >= MIN_LINES_PER_PAGE && lines_per_page <= MAX_LINES_PER_PAGE;
}

// PaginationError exactly when the lines per page are out of range; nothing else escapes.
bool laid_out(const QString& text, const PaginationOptions& options, PaginationResult& result) {
    try {
        result = paginate_text(text, options);
    } catch (const PaginationError&) {
        check(!accepted(options.lines_per_page), "PaginationError for an accepted lines value");
        return false;
    } catch (...) {
        fail("paginate_text threw something other than PaginationError");
    }
    // Reached only when paginate_text returned, since one handler returns and the other aborts; so
    // a value out of range that was let through is caught here.
    check(accepted(options.lines_per_page), "no PaginationError for lines out of range");
    return true;
}

// The option comparisons see only the fields listed here; a difference in another field would pass
// unnoticed.
bool same(const PaginationResult& a, const PaginationResult& b) {
    return a.lines == b.lines && a.pages == b.pages && a.chord_pairs == b.chord_pairs &&
           a.padding_lines == b.padding_lines && a.removed_page_labels == b.removed_page_labels &&
           a.long_line_numbers == b.long_line_numbers;
}

void check_recognition(const QString& text) {
    const bool chordpro = is_chordpro(QString(), text);
    check(is_chordpro(QStringLiteral("song.txt"), text) == chordpro,
          "a .txt name changes what the content says");
    // The .cho belongs to the folder, so this fails if the whole path is searched instead of the
    // file's own ending.
    check(is_chordpro(QStringLiteral("dir.cho/song.crd"), text) == chordpro,
          "a folder's or a .crd name changes what the content says");
    check(is_chordpro(QStringLiteral("song.cho"), text), "a .cho name is not taken for ChordPro");
    const SongText song = read_song_text(QStringLiteral("song.txt"), text);
    check((song.format == SourceFormat::chordpro) == chordpro, "read_song_text disagrees");
    if (!chordpro) {
        check(song.text == text, "a plain text was changed on its way to the layout");
        check(song.chordpro.directives_dropped == 0, "a plain text reports dropped directives");
    }
}

void check_conversion(const ChordProSong& song) {
    check(!song.text.contains(u'\r'), "a converted song holds a carriage return");
    for (const QString& line : song.text.split(u'\n')) {
        // The split is at line feeds only, so "a\n\f\nb" passes while "a\fb" aborts.
        check(!line.contains(u'\f') || line == QStringLiteral("\f"),
              "a page break shares its line");
    }
    check(song.capo >= 0 && song.capo <= 24, "capo out of range");
    // Drops may repeat a name but the list may not: three drops of one name give 3 >= 1.
    check(song.directives_dropped >= song.dropped_names.size(), "more names than drops");
    check(QSet<QString>(song.dropped_names.begin(), song.dropped_names.end()).size() ==
              song.dropped_names.size(),
          "a dropped name is listed twice");
}

void check_result(const PaginationResult& result, int lines_per_page, int max_characters) {
    QStringList joined;
    for (qsizetype i = 0; i < result.pages.size(); ++i) {
        const qsizetype size = result.pages[i].size();
        check(i + 1 == result.pages.size() ? size >= 1 && size <= lines_per_page
                                           : size == lines_per_page,
              "a page of the wrong size");
        joined += result.pages[i];
    }
    check(joined == result.lines, "the pages are not the lines cut in slices");
    check(result.lines.isEmpty() || !is_blank(result.lines.last()), "lines end with a blank");
    QList<qsizetype> long_lines;
    for (qsizetype i = 0; i < result.lines.size(); ++i) {
        check(!result.lines[i].contains(u'\f') && !result.lines[i].contains(u'\n'),
              "an output line holds a page break or a line end");
        for (const QChar mark : {CHORD_LINE_MARK, COMMENT_MARK, ANNOTATION_MARK}) {
            check(!result.lines[i].contains(mark), "a line mark reached the pages");
        }
        if (code_points(result.lines[i]) > max_characters) {
            long_lines.append(i + 1);
        }
    }
    check(result.long_line_numbers == long_lines, "long_line_numbers are not the long lines");
}

// A chord as the reader reads a bracketed one: the letters with their looser forms, else
// the Latin syllables; nothing when it is neither.
std::optional<QString> moved_name(QStringView chord, int semitones) {
    std::optional<ChordName> name = parse_chord(chord, ChordNames::letters_extended);
    if (!name) {
        name = parse_chord(chord, ChordNames::latin);
    }
    if (!name) {
        return std::nullopt;
    }
    return transpose_chord(*name, semitones, Spelling::sharps).text();
}

// A run of chords joined by dashes ("D-Dsus") moves each of them.
QString moved_chord(const QString& chord, int semitones) {
    if (const std::optional<QString> moved = moved_name(chord, semitones)) {
        return *moved;
    }
    QStringList parts;
    for (const QStringView part : QStringView(chord).split(u'-')) {
        const std::optional<QString> moved = moved_name(part, semitones);
        if (!moved) {
            return chord;
        }
        parts.append(*moved);
    }
    return parts.join(u'-');
}

// {transpose: N} at the top moves every chord of the first song by N semitones, written with
// sharps, and leaves annotations as they are. Not asked of a song with transpositions of its
// own, nor of one that takes a chord from its transposed key.
void check_transposition(const QString& text) {
    // As the reader reads it: control characters within a word are no part of it.
    QString read = text;
    read.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
    if (read.contains(QStringLiteral("transpose"), Qt::CaseInsensitive) ||
        read.contains(QStringLiteral("key_actual"), Qt::CaseInsensitive)) {
        return;
    }
    const int semitones = int(text.size() % 11) + 1;
    const QString transposed = QStringLiteral("{transpose: %1}\n").arg(semitones) + text;
    // Before a text that opens with {new_song}, the directive is a song of its own.
    if (chordpro_songs(transposed).size() != chordpro_songs(text).size()) {
        return;
    }
    const ChordProSong plain = chordpro_to_text(text);
    const ChordProSong moved = chordpro_to_text(transposed);
    check(moved.chords.size() == plain.chords.size(), "{transpose} changed the number of chords");
    for (qsizetype i = 0; i < plain.chords.size() && i < moved.chords.size(); ++i) {
        check(moved.chords[i] == moved_chord(plain.chords[i], semitones),
              "a bracketed chord is not moved by the transposition in force");
    }
}

QString smart_form(QString text) {
    for (const auto& [from, to] : SMART_REPLACEMENTS()) {
        text.replace(from, to);
    }
    return text;
}

// Every chord the reader placed stands on the pages when chords are shown.
void check_chords_reach_the_pages(const ChordProSong& song, const PaginationResult& result,
                                  bool normalize_smart) {
    for (const QString& chord : song.chords) {
        const QString shown = normalize_smart ? smart_form(chord) : chord;
        const bool found = std::any_of(result.lines.begin(), result.lines.end(),
                                       [&](const QString& line) { return line.contains(shown); });
        check(found, "a bracketed chord is missing from the pages");
    }
}

// Whether text holds a markup tag: "<", maybe "/", a letter, and a ">" with no "<" between.
bool holds_tag(const QString& text) {
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        qsizetype name = at + 1;
        if (name < text.size() && text[name] == u'/') {
            ++name;
        }
        if (name >= text.size() || !(text[name].isLetter() && text[name].unicode() < 0x80)) {
            continue;
        }
        const qsizetype close = text.indexOf(u'>', name);
        const qsizetype next = text.indexOf(u'<', name);
        if (close >= 0 && (next < 0 || close < next)) {
            return true;
        }
    }
    return false;
}

// Whether every "{" either opens its line or one closed substitution, at most one a line, so
// that none can be a lyric's own character; and no escape or entity could write one.
bool braces_only_open_lines(const QString& text) {
    if (text.contains(u'\\') || text.contains(u'&')) {
        return false;
    }
    for (const QString& line : unify_line_ends(text).split(u'\n')) {
        QString bare = line.trimmed();
        if (bare.startsWith(u'{')) {
            bare.remove(0, 1);
        }
        const qsizetype substitution = bare.indexOf(QStringLiteral("%{"));
        const qsizetype braces = bare.count(u'{');
        if (braces > 1 ||
            (braces == 1 && (substitution < 0 || bare.indexOf(u'}', substitution) < 0))) {
            return false;
        }
    }
    return true;
}

// No directive, substitution or markup tag of the input reaches the pages.
void check_nothing_of_the_format_shows(const QString& text, const PaginationResult& result) {
    if (!braces_only_open_lines(text)) {
        return;
    }
    for (const QString& line : result.lines) {
        const QString bare = line.trimmed();
        check(!(bare.startsWith(u'{') && bare.endsWith(u'}')), "a directive reached the pages");
        const qsizetype substitution = line.indexOf(QStringLiteral("%{"));
        check(substitution < 0 || line.indexOf(u'}', substitution) < 0,
              "a substitution reached the pages");
        check(!holds_tag(line), "a markup tag reached the pages");
    }
}

} // namespace

void check_chordpro(const QString& text, int lines_per_page, int max_characters,
                    bool normalize_smart, bool show_chords) {
    check_recognition(text);
    const ChordProSong song = chordpro_to_text(text);
    check_conversion(song);

    // The converted text is laid out as the programs lay it out: its line classes as stated.
    PaginationOptions options{lines_per_page, max_characters, normalize_smart, show_chords};
    options.stated_lines = true;
    PaginationResult plain;
    if (!laid_out(song.text, options, plain)) {
        return;
    }
    options.form_feed_breaks_page = true;
    PaginationResult broken;
    check(laid_out(song.text, options, broken), "breaks changed the range check");
    check_result(broken, lines_per_page, max_characters);
    check_transposition(text);
    PaginationOptions stated = options;
    stated.show_chords = true;
    PaginationResult pages;
    check(laid_out(song.text, stated, pages), "stated lines changed the range check");
    check_result(pages, lines_per_page, max_characters);
    check_chords_reach_the_pages(song, pages, normalize_smart);
    check_nothing_of_the_format_shows(text, pages);
    if (!song.text.contains(u'\f')) {
        check(same(plain, broken), "the break option changed a text without breaks");
    }
    if (!text.contains(u'\f')) {
        PaginationResult source_plain;
        PaginationResult source_broken;
        options.stated_lines = false;
        options.form_feed_breaks_page = false;
        laid_out(text, options, source_plain);
        options.form_feed_breaks_page = true;
        laid_out(text, options, source_broken);
        check(same(source_plain, source_broken), "the break option changed a plain text");
    }
}

} // namespace lirovan::fuzz
