#include "chordpro_check.h"

#include "check.h"
#include "layout/paginator.h"
#include "read/chordpro.h"

#include <QSet>
#include <QStringList>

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
    check(accepted(options.lines_per_page), "no PaginationError for lines out of range");
    return true;
}

bool same(const PaginationResult& a, const PaginationResult& b) {
    return a.lines == b.lines && a.pages == b.pages && a.chord_pairs == b.chord_pairs &&
           a.padding_lines == b.padding_lines && a.removed_page_labels == b.removed_page_labels &&
           a.long_line_numbers == b.long_line_numbers;
}

void check_recognition(const QString& text) {
    const bool chordpro = is_chordpro(QString(), text);
    check(is_chordpro(QStringLiteral("song.txt"), text) == chordpro,
          "a .txt name changes what the content says");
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
        check(!line.contains(u'\f') || line == QStringLiteral("\f"),
              "a page break shares its line");
    }
    check(song.capo >= 0 && song.capo <= 24, "capo out of range");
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
        if (code_points(result.lines[i]) > max_characters) {
            long_lines.append(i + 1);
        }
    }
    check(result.long_line_numbers == long_lines, "long_line_numbers are not the long lines");
}

} // namespace

void check_chordpro(const QString& text, int lines_per_page, int max_characters,
                    bool normalize_smart, bool show_chords) {
    check_recognition(text);
    const ChordProSong song = chordpro_to_text(text);
    check_conversion(song);

    PaginationOptions options{lines_per_page, max_characters, normalize_smart, show_chords};
    PaginationResult plain;
    if (!laid_out(song.text, options, plain)) {
        return;
    }
    options.form_feed_breaks_page = true;
    PaginationResult broken;
    check(laid_out(song.text, options, broken), "breaks changed the range check");
    check_result(broken, lines_per_page, max_characters);
    if (!song.text.contains(u'\f')) {
        check(same(plain, broken), "the break option changed a text without breaks");
    }
    if (!text.contains(u'\f')) {
        PaginationResult source_plain;
        PaginationResult source_broken;
        options.form_feed_breaks_page = false;
        laid_out(text, options, source_plain);
        options.form_feed_breaks_page = true;
        laid_out(text, options, source_broken);
        check(same(source_plain, source_broken), "the break option changed a plain text");
    }
}

} // namespace lirovan::fuzz
