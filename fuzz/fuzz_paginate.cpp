// Song file bytes through decoding, pagination and encoding.
//
// Input layout: byte 0 picks lines per page, byte 1 the maximum characters, byte 2 the
// smart-punctuation (1), chord (2) and wrap (4) switches and, in its bits 3 to 5, the wrap
// indent; the rest is the song file. Every broken promise
// aborts, so libFuzzer keeps the input that broke it.

#include "check.h"
#include "chordpro_check.h"
#include "clean/clean.h"
#include "clean/page_labels.h"
#include "layout/cleaned_table.h"
#include "layout/paginator.h"
#include "layout_check.h"
#include "read/decode.h"
#include "wrap_check.h"
#include "write/encode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace lirovan::fuzz {
namespace {

using Options = PaginationOptions;

// Mostly values around the accepted range 6 to 40, now and then an extreme one.
int lines_from_byte(std::uint8_t byte) {
    // The top eight byte values index the eight entries: 0xF8 gives INT_MIN and 0xFF gives
    // INT_MAX, so the index stays within 0 to 7.
    constexpr std::array<int, 8> extremes{INT_MIN, -1, 0, 1, 5, 41, 1000, INT_MAX};
    if (byte >= 0xF8) {
        return extremes[byte - 0xF8];
    }
    // 4, 5, 41 and 42 lie just outside the accepted range, so both of its edges are tried from
    // either side. Byte 38 gives 42, and byte 39 starts again at 4.
    return 4 + byte % 39; // 4 to 42
}

// The byte is read as signed, so 0x14 gives 20 and 0xFF gives -1. The two ends of the signed byte
// stand for the two ends of int instead of 127 and -128.
int chars_from_byte(std::uint8_t byte) {
    if (byte == 0x7F) {
        return INT_MAX;
    }
    if (byte == 0x80) {
        return INT_MIN;
    }
    return static_cast<std::int8_t>(byte);
}

// A byte the input lacks leaves its options at their defaults, so an input of one byte sets the
// lines per page and nothing else.
Options options_from(const std::uint8_t* data, std::size_t size) {
    Options options;
    if (size > 0) {
        options.lines_per_page = lines_from_byte(data[0]);
    }
    if (size > 1) {
        options.max_characters = chars_from_byte(data[1]);
    }
    if (size > 2) {
        options.normalize_smart = (data[2] & 1) != 0;
        options.show_chords = (data[2] & 2) != 0;
        options.wrap = (data[2] & 4) != 0;
        // The mask keeps the indent within 0 to 7. A byte of 0x2C, for example, turns wrap on,
        // leaves the other two switches off and gives an indent of 5.
        options.wrap_indent = (data[2] >> 3) & 7;
    }
    return options;
}

bool has_mark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

bool accepted_lines(int lines_per_page) {
    return lines_per_page >= MIN_LINES_PER_PAGE && lines_per_page <= MAX_LINES_PER_PAGE;
}

// DecodeError only for bytes behind a byte-order mark; nothing else may escape.
bool decode(const QByteArray& bytes, DecodedText& decoded) {
    try {
        decoded = decode_text(bytes);
        return true;
    } catch (const DecodeError&) {
        // A refusal behind a mark is a valid answer: the caller gets false and ends the run
        // without a failure.
        check(has_mark(bytes), "DecodeError for bytes without a byte-order mark");
        return false;
    } catch (...) {
        // No return follows, so this relies on fail() not coming back.
        fail("decode_text threw something other than DecodeError");
    }
}

// PaginationError exactly when the lines per page are out of range.
bool paginate(const QString& text, const Options& o, PaginationResult& result) {
    try {
        result = paginate_text(text, o);
    } catch (const PaginationError&) {
        check(!accepted_lines(o.lines_per_page), "PaginationError for an accepted lines value");
        return false;
    } catch (...) {
        fail("paginate_text threw something other than PaginationError");
    }
    // Together with the check in the handler this makes the rule hold both ways: an error for a
    // good value fails, and so does a result for a bad one.
    check(accepted_lines(o.lines_per_page), "no PaginationError for lines out of range");
    return true;
}

// With 12 lines per page, 30 lines must give pages of 12, 12 and 6.
void check_pages(const PaginationResult& result, int lines_per_page) {
    check(result.pages.isEmpty() == result.lines.isEmpty(), "pages empty but lines not");
    QStringList joined;
    for (qsizetype i = 0; i < result.pages.size(); ++i) {
        const qsizetype size = result.pages[i].size();
        if (i + 1 < result.pages.size()) {
            check(size == lines_per_page, "a page before the last is not full");
        } else {
            check(size >= 1 && size <= lines_per_page, "the last page is empty or too long");
        }
        joined += result.pages[i];
    }
    // The sizes alone would not notice lines that were swapped or changed, so the contents are
    // compared as well.
    check(joined == result.lines, "the pages are not the lines cut in slices");
}

void check_lines(const PaginationResult& result) {
    check(result.lines.isEmpty() || !is_blank(result.lines.last()), "lines end with a blank");
    for (const QString& line : result.lines) {
        check(!line.contains(u'\n') && !line.contains(u'\r'), "a line holds a line end");
    }
}

// Lines are numbered from 1, in rising order. Length is counted in code points, so a surrogate
// pair counts once. A maximum below zero makes even an empty line long.
void check_long_lines(const PaginationResult& result, int max_characters) {
    QList<qsizetype> expected;
    for (qsizetype i = 0; i < result.lines.size(); ++i) {
        if (code_points(result.lines[i]) > max_characters) {
            expected.append(i + 1);
        }
    }
    check(result.long_line_numbers == expected, "long_line_numbers are not the long lines");
}

void check_encodings(const QStringList& lines) {
    // The last line gets a line end too, so no lines at all are expected to give a single CR LF.
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    check(encode_output(lines, QStringLiteral("utf-8")) == text.toUtf8(), "UTF-8 output differs");

    const EncodedOutput checked = encode_output_checked(lines, QStringLiteral("cp1252"));
    check(checked.bytes == encode_output(lines, QStringLiteral("cp1252")),
          "checked and plain Windows-1252 output differ");
    // Holds for replaced characters as well: each becomes one question mark, even one that takes a
    // surrogate pair in the QString.
    check(checked.bytes.size() == code_points(text), "not one byte per character");
    // A text with one question mark of its own and one character replaced must come out with two.
    check(checked.bytes.count('?') == text.count(u'?') + checked.replaced,
          "replaced count does not match the question marks");
    check((checked.replaced == 0) == (checked.first_replaced_line == 0),
          "first replaced line without replacements");
    check(checked.first_replaced_line <= lines.size(), "first replaced line beyond the lines");
}

// The table pagination starts from holds what the public stages give one after the other:
// cleaning, the chord lines dropped when hidden, and the page labels out.
void check_table(const QString& text, const Options& o) {
    const LineRules rules{o.chord_names};
    LineTable table = cleaned_table(text, o);
    QStringList staged = normalize_text(text, o.normalize_smart, rules);
    if (!o.show_chords) {
        staged = remove_chord_lines(staged, rules);
    }
    // The labels go last, after the chord lines, so the stages run in the order the table is held
    // to.
    staged.removeIf([](const QString& line) { return PAGE_LABEL_RE().match(line).hasMatch(); });
    // Must come before the loop, which indexes staged by the table's size.
    check(qsizetype(table.lines.size()) == staged.size(), "the table holds other lines");
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        check(table.view(i) == staged[qsizetype(i)], "the table holds another line");
    }
}

void run(const std::uint8_t* data, std::size_t size) {
    const Options options = options_from(data, size);
    // An input shorter than the three option bytes gives an empty song; size - 3 would wrap
    // around, as size_t has no negative values.
    const std::size_t skip = size < 3 ? size : 3;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + skip,
                           static_cast<qsizetype>(size - skip));

    DecodedText decoded;
    if (!decode(bytes, decoded)) {
        return;
    }
    // Comes before pagination because it does not use the lines per page, so the table is checked
    // even when that value is refused.
    check_table(decoded.text, options);
    PaginationResult result;
    if (!paginate(decoded.text, options, result)) {
        return;
    }
    check_pages(result, options.lines_per_page);
    check_lines(result);
    check_long_lines(result, options.max_characters);
    if (options.wrap) {
        // Today's layout promises, over the cut units.
        const Units units = units_of(decoded.text, options.normalize_smart, options.show_chords);
        // check_layout makes these two comparisons itself when wrap is off; here they are needed
        // because check_units_layout sees units alone.
        check(result.chord_pairs == units.chord_pairs, "chord_pairs differs from make_units");
        check(result.removed_page_labels == units.removed_page_labels,
              "removed_page_labels differs from make_units");
        // check_wrap returns the cut units, and the page rules apply to those: a source unit too
        // long for a page may now be divided between its pieces.
        check_units_layout(check_wrap(units, options, result), options.lines_per_page, result);
    } else {
        check(result.wrapped_lines == 0, "lines cut with wrap off");
        check_layout(decoded.text, options.normalize_smart, options.show_chords,
                     options.lines_per_page, result);
    }
    check_encodings(result.lines);
    check_chordpro(decoded.text, options.lines_per_page, options.max_characters,
                   options.normalize_smart, options.show_chords);
}

} // namespace
} // namespace lirovan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lirovan::fuzz::run(data, size);
    return 0;
}
