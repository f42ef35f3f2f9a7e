#include "json_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace lirovan {

namespace {

// Pieces handed on once this much has gathered: few writes, little held.
constexpr qsizetype FLUSH_BYTES = 1 << 20;
// Lines escaped at a time.
constexpr qsizetype BATCH_LINES = 4096;

class JsonOut {
public:
    explicit JsonOut(const std::function<void(const QByteArray&)>& write) : write_(write) {}

    void put(const QByteArray& bytes) {
        pending_ += bytes;
        if (pending_.size() >= FLUSH_BYTES) {
            flush();
        }
    }
    void flush() {
        if (!pending_.isEmpty()) {
            write_(pending_);
            pending_.clear();
        }
    }

private:
    const std::function<void(const QByteArray&)>& write_;
    QByteArray pending_;
};

// Strings as the members of a JSON array, without its brackets. Qt writes them, so that each
// is escaped exactly as in a document of its own.
QByteArray json_members(const QStringList& strings) {
    const QByteArray array =
        QJsonDocument(QJsonArray::fromStringList(strings)).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray json_string(const QString& text) {
    return json_members(QStringList{text});
}

QByteArray key(const char* name) {
    return '"' + QByteArray(name) + "\":";
}

void put_number(JsonOut& out, const char* name, qint64 number) {
    out.put(key(name) + QByteArray::number(number) + ',');
}

// The members of one array of strings, a batch at a time.
class StringMembers {
public:
    explicit StringMembers(JsonOut& out) : out_(out) {}

    void add(QStringView line) {
        batch_.append(line.toString());
        if (batch_.size() == BATCH_LINES) {
            flush();
        }
    }
    // Ends the array's members; the next add starts another array's.
    void end() {
        flush();
        first_ = true;
    }

private:
    void flush() {
        if (batch_.isEmpty()) {
            return;
        }
        out_.put(first_ ? json_members(batch_) : ',' + json_members(batch_));
        first_ = false;
        batch_.clear();
    }

    JsonOut& out_;
    QStringList batch_;
    bool first_ = true;
};

void put_lines(JsonOut& out, const JsonSong& song) {
    out.put(key("lines") + '[');
    StringMembers members(out);
    walk_song_layout(song.layout, song.options,
                     [&members](QStringView line) { members.add(line); });
    members.end();
    out.put("],");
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
// source_format, after between source_format and wrapped_lines.
void put_song(JsonOut& out, const JsonSong& song, bool wrap, const std::function<void()>& middle,
              const std::function<void()>& after) {
    const PaginationResult& figures = song.figures;
    const bool chordpro = song.song.format == SourceFormat::chordpro;
    put_number(out, "capo", figures.capo);
    put_number(out, "chord_pairs", figures.chord_pairs);
    if (chordpro) {
        put_number(out, "chordpro_directives_dropped", song.song.chordpro.directives_dropped);
    }
    put_lines(out, song);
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
}

void put_all_songs(JsonOut& out, const QList<JsonSong>& songs, bool wrap) {
    out.put(key("songs") + '[');
    for (qsizetype place = 0; place < songs.size(); ++place) {
        out.put(place > 0 ? ",{" : "{");
        const auto title = [&] {
            out.put(',' + key("title") + json_string(songs[place].song.chordpro.title));
        };
        put_song(
            out, songs[place], wrap, [] {}, title);
        out.put("}");
    }
    out.put("],");
}

} // namespace

void write_json(const JsonSource& source, const QList<JsonSong>& songs,
                const std::function<void(const QByteArray&)>& write) {
    JsonOut out(write);
    out.put("{");
    const auto middle = [&] {
        if (songs.size() > 1) {
            put_all_songs(out, songs, source.wrap);
        }
        out.put(key("source") + json_string(source.file) + ',');
        out.put(key("source_encoding") + json_string(source.encoding) + ',');
    };
    put_song(out, songs.constFirst(), source.wrap, middle, [] {});
    out.put("}\n");
    out.flush();
}

} // namespace lirovan
