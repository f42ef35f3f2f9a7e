#include "json_output.h"

#include <algorithm>

namespace lirovan {

namespace {

// Pieces handed on once this much has gathered: few writes, little held.
constexpr qsizetype FLUSH_BYTES = 1 << 20;
// A string's characters are escaped this many at a time, so that one long line is never held
// whole as JSON.
constexpr qsizetype STRING_PIECE = 1 << 16;

char hex_digit(unsigned value) {
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void append_escape(QByteArray& out, char16_t unit) {
    out += "\\u";
    for (const int shift : {12, 8, 4, 0}) {
        out += hex_digit((unit >> shift) & 0xfu);
    }
}

// An ASCII character as JSON writes it: the quotation mark, the backslash and the control
// characters escaped, the short forms where there are some.
void append_ascii(QByteArray& out, char16_t unit) {
    if (unit >= 0x20 && unit != u'"' && unit != u'\\') {
        out += char(unit);
        return;
    }
    switch (unit) {
    case u'"':
        out += "\\\"";
        return;
    case u'\\':
        out += "\\\\";
        return;
    case u'\b':
        out += "\\b";
        return;
    case u'\f':
        out += "\\f";
        return;
    case u'\n':
        out += "\\n";
        return;
    case u'\r':
        out += "\\r";
        return;
    case u'\t':
        out += "\\t";
        return;
    default:
        append_escape(out, unit);
    }
}

void append_utf8(QByteArray& out, char32_t code) {
    if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
    }
    out += char(0x80 | (code & 0x3f));
}

// The characters from at, as Qt's JSON writer gives them: UTF-8, a surrogate without its
// pair escaped. Returns where the next character starts.
qsizetype append_character(QByteArray& out, QStringView text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    if (unit < 0x80) {
        append_ascii(out, unit);
        return at + 1;
    }
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        append_utf8(out, QChar::surrogateToUcs4(unit, text[at + 1].unicode()));
        return at + 2;
    }
    if (QChar::isSurrogate(unit)) {
        append_escape(out, unit);
    } else {
        append_utf8(out, unit);
    }
    return at + 1;
}

class JsonOut {
public:
    explicit JsonOut(const std::function<void(const QByteArray&)>& write) : write_(write) {}

    void put(const QByteArray& bytes) {
        pending_ += bytes;
        flush_if_full();
    }
    // A JSON string written a piece at a time.
    void put_string(QStringView text) {
        pending_ += '"';
        qsizetype at = 0;
        while (at < text.size()) {
            const qsizetype piece_end = std::min(text.size(), at + STRING_PIECE);
            while (at < piece_end) {
                at = append_character(pending_, text, at);
            }
            flush_if_full();
        }
        pending_ += '"';
    }
    void flush() {
        if (!pending_.isEmpty()) {
            write_(pending_);
            pending_.clear();
        }
    }

private:
    void flush_if_full() {
        if (pending_.size() >= FLUSH_BYTES) {
            flush();
        }
    }

    const std::function<void(const QByteArray&)>& write_;
    QByteArray pending_;
};

QByteArray key(const char* name) {
    return '"' + QByteArray(name) + "\":";
}

void put_number(JsonOut& out, const char* name, qint64 number) {
    out.put(key(name) + QByteArray::number(number) + ',');
}

void put_string_member(JsonOut& out, const char* name, QStringView text) {
    out.put(key(name));
    out.put_string(text);
}

// The members of one array of strings, comma after comma.
class StringMembers {
public:
    explicit StringMembers(JsonOut& out) : out_(out) {}

    void add(QStringView line) {
        if (!first_) {
            out_.put(",");
        }
        out_.put_string(line);
        first_ = false;
    }
    // Ends the array's members; the next add starts another array's.
    void end() { first_ = true; }

private:
    JsonOut& out_;
    bool first_ = true;
};

// The lines, and the figures of the walk that wrote them.
PaginationResult put_lines(JsonOut& out, const JsonSong& song) {
    out.put(key("lines") + '[');
    StringMembers members(out);
    PaginationResult figures = walk_song_layout(
        song.layout, song.options, [&members](QStringView line) { members.add(line); });
    members.end();
    out.put("],");
    return figures;
}

// The same lines cut into pages.
void put_pages(JsonOut& out, const JsonSong& song) {
    out.put(key("pages") + '[');
    StringMembers members(out);
    const qsizetype lines_per_page = song.options.lines_per_page;
    qsizetype number = 0;
    walk_song_layout(song.layout, song.options, [&](QStringView line) {
        if (number % lines_per_page == 0) {
            if (number > 0) {
                members.end();
                out.put("],");
            }
            out.put("[");
        }
        members.add(line);
        ++number;
    });
    members.end();
    out.put(number > 0 ? "]]," : "],");
}

void put_numbers(JsonOut& out, const char* name, const QList<qsizetype>& numbers) {
    QByteArray text = key(name) + '[';
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        text += (i > 0 ? "," : "") + QByteArray::number(qint64(numbers[i]));
    }
    out.put(text + "],");
}

// One song's members in the order of their keys; middle comes between removed_page_labels and
// source_format, after between source_format and wrapped_lines. The capo and the chord pairs
// come before the lines, so from the layout itself.
PaginationResult put_song(JsonOut& out, const JsonSong& song, bool wrap,
                          const std::function<void()>& middle, const std::function<void()>& after) {
    const SongLayout& layout = song.layout;
    const bool chordpro = song.song.format == SourceFormat::chordpro;
    put_number(out, "capo", layout.pieces ? layout.pieces->capo : layout.capo);
    put_number(out, "chord_pairs",
               layout.pieces ? layout.pieces->chord_pairs : layout.grouped.chord_pairs);
    if (chordpro) {
        put_number(out, "chordpro_directives_dropped", song.song.chordpro.directives_dropped);
    }
    const PaginationResult figures = put_lines(out, song);
    put_numbers(out, "long_line_numbers", figures.long_line_numbers);
    put_number(out, "moved_chords", figures.moved_chords);
    put_number(out, "padding_lines", figures.padding_lines);
    put_pages(out, song);
    put_number(out, "removed_page_labels", figures.removed_page_labels);
    middle();
    out.put(key("source_format") + (chordpro ? "\"chordpro\"" : "\"text\""));
    after();
    if (wrap) {
        out.put(',' + key("wrapped_lines") + QByteArray::number(qint64(figures.wrapped_lines)));
    }
    return figures;
}

QList<PaginationResult> put_all_songs(JsonOut& out, const QList<JsonSong>& songs, bool wrap) {
    QList<PaginationResult> figures;
    out.put(key("songs") + '[');
    for (qsizetype place = 0; place < songs.size(); ++place) {
        out.put(place > 0 ? ",{" : "{");
        const auto title = [&] {
            out.put(",");
            put_string_member(out, "title", songs[place].song.chordpro.title);
        };
        figures.append(put_song(
            out, songs[place], wrap, [] {}, title));
        out.put("}");
    }
    out.put("],");
    return figures;
}

} // namespace

QList<PaginationResult> write_json(const JsonSource& source, const QList<JsonSong>& songs,
                                   const std::function<void(const QByteArray&)>& write) {
    JsonOut out(write);
    QList<PaginationResult> figures;
    out.put("{");
    const auto middle = [&] {
        if (songs.size() > 1) {
            figures = put_all_songs(out, songs, source.wrap);
        }
        put_string_member(out, "source", source.file);
        out.put(",");
        put_string_member(out, "source_encoding", source.encoding);
        out.put(",");
    };
    const PaginationResult first = put_song(out, songs.constFirst(), source.wrap, middle, [] {});
    out.put("}\n");
    out.flush();
    // A file of one song lists no songs: its figures are those of the top.
    return figures.isEmpty() ? QList<PaginationResult>{first} : figures;
}

} // namespace lirovan
