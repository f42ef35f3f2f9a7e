#include "read/chordpro.h"

#include "clean/classify.h"
#include "clean/clean.h"
#include "text/text_blocks.h"
#include "text/unicode_text.h"
#include "write/output_names.h"

#include <QList>
#include <array>
#include <optional>
#include <vector>

namespace lirovan {

namespace {

const std::array<QStringView, 4> EXTENSIONS = {u"cho", u"chopro", u"chordpro", u"pro"};
const QString PAGE_BREAK_LINE = QStringLiteral("\f");
// Escaped with a backslash, these stand for themselves in a lyric.
const QStringView ESCAPABLE = u"[]{}\\";
constexpr int MAX_CAPO = 24;

enum class Section { none, chorus, verse, bridge, tab, grid };

struct SectionDirective {
    QStringView start;
    QStringView start_short;
    QStringView end;
    QStringView end_short;
    Section section;
    QStringView word; // the header when the directive has no label; none for tab and grid
};

const std::array<SectionDirective, 5> SECTION_DIRECTIVES = {{
    {u"start_of_chorus", u"soc", u"end_of_chorus", u"eoc", Section::chorus, u"Chorus"},
    {u"start_of_verse", u"sov", u"end_of_verse", u"eov", Section::verse, u"Verse"},
    {u"start_of_bridge", u"sob", u"end_of_bridge", u"eob", Section::bridge, u"Bridge"},
    {u"start_of_tab", u"sot", u"end_of_tab", u"eot", Section::tab, u""},
    {u"start_of_grid", u"sog", u"end_of_grid", u"eog", Section::grid, u""},
}};

struct Directive {
    QString name; // lowercase
    QString value;
};

bool is_one_of(const QString& name, std::initializer_list<QStringView> names) {
    for (const QStringView candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

bool is_name_char(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

// "{name}", "{name: value}" or "{name value}" filling the whole trimmed line.
std::optional<Directive> directive_of(QStringView line) {
    if (line.size() < 2 || line.front() != u'{' || line.back() != u'}') {
        return std::nullopt;
    }
    const QStringView inner = trimmed(line.sliced(1, line.size() - 2));
    qsizetype end = 0;
    while (end < inner.size() && is_name_char(inner[end])) {
        ++end;
    }
    QStringView rest = inner.sliced(end);
    if (!rest.isEmpty() && rest.front() != u':' && !is_space(rest.front())) {
        return std::nullopt;
    }
    rest = trimmed(rest);
    if (rest.startsWith(u':')) {
        rest = trimmed(rest.sliced(1));
    }
    return Directive{inner.first(end).toString().toLower(), rest.toString()};
}

const SectionDirective* section_start(const QString& name) {
    for (const SectionDirective& entry : SECTION_DIRECTIVES) {
        if (name == entry.start || name == entry.start_short) {
            return &entry;
        }
    }
    return nullptr;
}

bool is_section_end(const QString& name) {
    for (const SectionDirective& entry : SECTION_DIRECTIVES) {
        if (name == entry.end || name == entry.end_short) {
            return true;
        }
    }
    return false;
}

// "Refrein" or label="Refrein"; brackets go, so that the header stays one bracketed line.
QString label_of(const QString& value) {
    QString label = value;
    if (label.startsWith(QStringLiteral("label="))) {
        label = label.mid(6).trimmed();
        if (label.size() >= 2 && (label.front() == u'"' || label.front() == u'\'') &&
            label.back() == label.front()) {
            label = label.mid(1, label.size() - 2);
        }
    }
    label.remove(u'[');
    label.remove(u']');
    return label.trimmed();
}

QString header_line(const QString& label) {
    return QLatin1Char('[') + label + QLatin1Char(']');
}

// A bracketed header such as "[Chorus]" on its own line stays a header; "[Am]" alone is a chord.
bool is_header_line(QStringView line) {
    if (!is_section_line(line)) {
        return false;
    }
    if (!line.startsWith(u'[')) {
        return true;
    }
    const qsizetype close = line.indexOf(u']');
    return close < 0 || !is_chord_line(line.sliced(1, close - 1));
}

bool looks_like_chord(QStringView name) {
    return !name.isEmpty() && name.front() >= u'A' && name.front() <= u'G' && is_chord_line(name);
}

bool has_inline_chord(QStringView line) {
    for (qsizetype at = 0; at < line.size(); ++at) {
        if (line[at] == u'\\') {
            ++at;
        } else if (line[at] == u'[') {
            const qsizetype close = line.indexOf(u']', at + 1);
            if (close < 0) {
                return false;
            }
            if (looks_like_chord(trimmed(line.sliced(at + 1, close - at - 1)))) {
                return true;
            }
            at = close;
        }
    }
    return false;
}

bool starts_something(const std::optional<Directive>& directive) {
    return directive && (is_one_of(directive->name, {u"title", u"t"}) ||
                         section_start(directive->name) != nullptr);
}

// Calls visit with every trimmed line that is neither blank nor a file comment, in place:
// the converter takes very large plain texts, which need no copy. Stops when visit says so.
template <typename Visit> void for_each_line(QStringView text, Visit visit) {
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r' &&
               text[end] != u'\f') {
            ++end;
        }
        const QStringView line = text.sliced(start, end - start);
        start = end + 1;
        const QStringView bare = trimmed(line);
        if (!bare.isEmpty() && !line.startsWith(u'#') && !visit(bare)) {
            return;
        }
    }
}

qsizetype extension_start(QStringView path) {
    const qsizetype name_start = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    qsizetype stem_start = name_start;
    while (stem_start < path.size() && path[stem_start] == u'.') {
        ++stem_start;
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > stem_start ? dot : path.size();
}

bool has_chordpro_extension(const QString& path) {
    const QString extension = path.mid(extension_start(path) + 1).toLower();
    for (const QStringView candidate : EXTENSIONS) {
        if (extension == candidate) {
            return true;
        }
    }
    return false;
}

// A lyric line with its inline chords taken out: chords[i] stands before pieces[i + 1].
struct InlineLine {
    QStringList pieces{QString()};
    QStringList chords;
};

InlineLine split_chords(QStringView line) {
    InlineLine parsed;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar c = line[at];
        if (c == u'\\' && at + 1 < line.size() && ESCAPABLE.contains(line[at + 1])) {
            parsed.pieces.last() += line[++at];
            continue;
        }
        const qsizetype close = c == u'[' ? line.indexOf(u']', at + 1) : -1;
        if (close < 0) {
            parsed.pieces.last() += c;
            continue;
        }
        QStringView chord = trimmed(line.sliced(at + 1, close - at - 1));
        if (chord.startsWith(u'*')) { // an annotation, shown as it is written
            chord = trimmed(chord.sliced(1));
        }
        if (!chord.isEmpty()) { // "[]" marks nothing the display can show
            parsed.chords.append(chord.toString());
            parsed.pieces.append(QString());
        }
        at = close;
    }
    return parsed;
}

// Each chord above the character it precedes; a chord that would touch the one before moves
// right, and the lyric gets as many spaces there, so that both stay readable.
std::pair<QString, QString> chords_over_lyric(const InlineLine& line) {
    QString chords;
    QString lyric = line.pieces.first();
    qsizetype chords_width = 0;
    qsizetype lyric_width = code_point_count(lyric);
    for (qsizetype i = 0; i < line.chords.size(); ++i) {
        const qsizetype earliest = i == 0 ? 0 : chords_width + 1;
        if (lyric_width < earliest) {
            lyric += QString(earliest - lyric_width, u' ');
            lyric_width = earliest;
        }
        chords += QString(lyric_width - chords_width, u' ') + line.chords[i];
        chords_width = lyric_width + code_point_count(line.chords[i]);
        lyric += line.pieces[i + 1];
        lyric_width += code_point_count(line.pieces[i + 1]);
    }
    return {chords, right_trimmed(lyric).toString()};
}

class Converter {
public:
    ChordProSong convert(const QString& text);

private:
    void take_line(const QString& line);
    void take_directive(const Directive& directive);
    void take_chorded(const QString& line);
    void put(const QString& line, bool metadata = false);
    void put_metadata(const QString& value);
    void start_section(const SectionDirective& entry, const QString& value);
    void end_section();
    void repeat_chorus(const QString& value);
    void page_break();
    void read_key(const Directive& directive);
    void read_capo(const Directive& directive);
    void drop(const Directive& directive);

    ChordProSong song_;
    QStringList out_;
    Section section_ = Section::none;
    QStringList chorus_;      // the chorus being written, its header first
    QStringList last_chorus_; // what {chorus} writes out again
    bool separate_ = false;   // the next line with text starts a new block
    bool after_metadata_ = false;
    bool key_read_ = false;
    bool capo_read_ = false;
};

ChordProSong Converter::convert(const QString& text) {
    // A form feed in the source ends a line, as cleaning has it; only {new_page} breaks a page.
    for (const QString& line : unify_line_ends(text).split(u'\n')) {
        take_line(line);
    }
    while (!out_.isEmpty() && out_.last().isEmpty()) {
        out_.removeLast();
    }
    song_.text = out_.join(u'\n');
    return song_;
}

void Converter::take_line(const QString& line) {
    const QStringView bare = trimmed(line);
    if (const std::optional<Directive> directive = directive_of(bare)) {
        take_directive(*directive);
    } else if (section_ == Section::tab || section_ == Section::grid) {
        put(right_trimmed(line).toString()); // tablature and grids are not lyrics
    } else if (line.startsWith(u'#')) {
        // A comment of the file's author, never meant to be shown.
    } else if (bare.isEmpty()) {
        put(QString());
    } else if (is_header_line(bare)) {
        put(right_trimmed(line).toString());
    } else {
        take_chorded(line);
    }
}

void Converter::take_chorded(const QString& line) {
    QString expanded = line;
    // Cleaning turns a tab into four spaces; the chord columns must count it the same way.
    expanded.replace(u'\t', QStringLiteral("    "));
    InlineLine parsed = split_chords(expanded);
    if (parsed.chords.isEmpty()) {
        put(right_trimmed(parsed.pieces.first()).toString());
        return;
    }
    // Smart punctuation would widen an ellipsis to three full stops after the chords are
    // placed; written so at once, the chords stay above their characters either way.
    for (QString& piece : parsed.pieces) {
        piece.replace(QChar(0x2026), QStringLiteral("..."));
    }
    const auto [chords, lyric] = chords_over_lyric(parsed);
    put(chords);
    if (!trimmed(lyric).isEmpty()) {
        put(lyric);
    }
}

void Converter::take_directive(const Directive& directive) {
    const QString& name = directive.name;
    if (is_one_of(name, {u"title", u"t", u"subtitle", u"st", u"artist"})) {
        put_metadata(directive.value);
    } else if (is_one_of(name, {u"comment", u"c", u"comment_italic", u"ci", u"comment_box",
                                u"highlight"})) {
        if (!directive.value.isEmpty()) {
            put(QLatin1Char('(') + directive.value + QLatin1Char(')'));
        }
    } else if (name == u"chorus") {
        repeat_chorus(directive.value);
    } else if (is_one_of(name, {u"new_page", u"np", u"new_physical_page", u"npp"})) {
        page_break();
    } else if (name == u"key") {
        read_key(directive);
    } else if (name == u"capo") {
        read_capo(directive);
    } else if (const SectionDirective* entry = section_start(name)) {
        start_section(*entry, directive.value);
    } else if (is_section_end(name)) {
        end_section();
    } else {
        drop(directive);
    }
}

void Converter::put(const QString& line, bool metadata) {
    const bool text = !line.isEmpty();
    if (text && separate_ && !out_.isEmpty() && !out_.last().isEmpty() &&
        out_.last() != PAGE_BREAK_LINE && !(metadata && after_metadata_)) {
        out_.append(QString());
        if (section_ == Section::chorus) {
            chorus_.append(QString());
        }
    }
    if (text) {
        separate_ = false;
    }
    after_metadata_ = metadata;
    out_.append(line);
    if (section_ == Section::chorus) {
        chorus_.append(line);
    }
}

// Title, subtitle and artist stand together, apart from the song under them.
void Converter::put_metadata(const QString& value) {
    if (value.isEmpty()) {
        return;
    }
    put(value, true);
    separate_ = true;
}

void Converter::start_section(const SectionDirective& entry, const QString& value) {
    end_section();
    separate_ = true;
    const QString label = label_of(value);
    const QString header =
        !label.isEmpty() ? header_line(label)
                         : (entry.word.isEmpty() ? QString() : header_line(entry.word.toString()));
    if (!header.isEmpty()) {
        put(header);
    }
    section_ = entry.section;
    chorus_ = header.isEmpty() ? QStringList() : QStringList{header};
}

void Converter::end_section() {
    if (section_ == Section::none) {
        return;
    }
    if (section_ == Section::chorus) {
        last_chorus_ = chorus_;
    }
    section_ = Section::none;
    separate_ = true;
}

// A keyboard display only moves forward, so the chorus is written out where it is sung.
void Converter::repeat_chorus(const QString& value) {
    if (section_ == Section::chorus) { // a chorus is over once it is called for again
        end_section();
    }
    const QString label = label_of(value);
    QStringList lines = last_chorus_;
    if (lines.isEmpty()) {
        lines.append(header_line(label.isEmpty() ? QStringLiteral("Chorus") : label));
    } else if (!label.isEmpty()) {
        lines.first() = header_line(label);
    }
    separate_ = true;
    for (const QString& line : lines) {
        put(line);
    }
    separate_ = true;
}

void Converter::page_break() {
    out_.append(PAGE_BREAK_LINE);
    separate_ = false;
    after_metadata_ = false;
}

// The first key is the song's; a later one is a change the display does not show.
void Converter::read_key(const Directive& directive) {
    if (key_read_ || directive.value.isEmpty()) {
        drop(directive);
        return;
    }
    song_.key = directive.value;
    key_read_ = true;
}

void Converter::read_capo(const Directive& directive) {
    bool number = false;
    const int capo = directive.value.toInt(&number);
    if (capo_read_ || !number || capo < 0 || capo > MAX_CAPO) {
        drop(directive);
        return;
    }
    song_.capo = capo;
    capo_read_ = true;
}

void Converter::drop(const Directive& directive) {
    ++song_.directives_dropped;
    if (!song_.dropped_names.contains(directive.name)) {
        song_.dropped_names.append(directive.name);
    }
}

// Outcome of looking only at the lines that hold a bracket or a brace, which are the only
// lines that can be directives or carry inline chords.
struct MarkedLines {
    bool title_or_section = false;
    bool chorded = false;
};

// Index of the first '[' or '{' at or after from, or text.size().
qsizetype next_mark(QStringView text, qsizetype from) {
    return blocks::find_bracket_or_brace(text.utf16(), from, text.size());
}

template <typename Visit> void for_each_marked_line(QStringView text, Visit visit) {
    for (qsizetype from = 0, mark = next_mark(text, 0); mark < text.size();
         mark = next_mark(text, from)) {
        qsizetype start = mark;
        while (start > from && !is_line_end(text[start - 1].unicode())) {
            --start;
        }
        const qsizetype end = blocks::find_line_end(text.utf16(), mark, text.size());
        const QStringView line = text.sliced(start, end - start);
        const QStringView bare = trimmed(line);
        if (!bare.isEmpty() && !line.startsWith(u'#') && !visit(bare)) {
            return;
        }
        from = end + 1;
    }
}

// A long text repeats its few bracketed headers ("[Chorus]") again and again, and judging
// one costs far more than comparing it: the verdicts on the last few distinct lines are kept.
class RecentVerdicts {
public:
    template <typename Judge> bool verdict(QStringView line, Judge judge) {
        for (int i = 0; i < count_; ++i) {
            if (entries_[i].line == line) {
                return entries_[i].verdict;
            }
        }
        const bool verdict = judge(line);
        entries_[next_] = Entry{line, verdict};
        next_ = (next_ + 1) % SIZE;
        count_ = std::min(count_ + 1, SIZE);
        return verdict;
    }

private:
    static constexpr int SIZE = 8;
    struct Entry {
        QStringView line;
        bool verdict = false;
    };
    std::array<Entry, SIZE> entries_{};
    int count_ = 0;
    int next_ = 0; // the entry to replace
};

MarkedLines marked_lines(QStringView text) {
    MarkedLines marked;
    RecentVerdicts chorded;
    for_each_marked_line(text, [&](QStringView bare) {
        // Most marked lines are bracketed and so no directive; that is seen at their start.
        const std::optional<Directive> directive =
            bare.front() == u'{' ? directive_of(bare) : std::nullopt;
        if (starts_something(directive)) {
            marked.title_or_section = true;
            return false;
        }
        // The inline chord first: it refuses most bracketed headers at their first letter.
        if (!directive && chorded.verdict(bare, [](QStringView line) {
                return has_inline_chord(line) && !is_header_line(line);
            })) {
            marked.chorded = true;
        }
        return true;
    });
    return marked;
}

} // namespace

bool is_chordpro(const QString& path, const QString& text) {
    if (has_chordpro_extension(path)) {
        return true;
    }
    // Most plain songs are settled by their marked lines alone; the count over every line
    // below only matters when some line carries an inline chord.
    const MarkedLines marked = marked_lines(text);
    if (marked.title_or_section || !marked.chorded) {
        return marked.title_or_section;
    }
    // Lines with brackets are judged at once; whether a line without any is a header such as
    // "Chorus" matters only when inline chords are close to half, so most texts never ask.
    qsizetype bracketed = 0;
    qsizetype chorded = 0;
    qsizetype unbracketed = 0;
    bool title_or_section = false;
    for_each_line(text, [&](QStringView bare) {
        const std::optional<Directive> directive = directive_of(bare);
        if (starts_something(directive)) {
            title_or_section = true;
            return false;
        }
        if (directive) {
            return true;
        }
        if (!bare.contains(u'[')) {
            ++unbracketed;
        } else if (!is_header_line(bare)) {
            ++bracketed;
            chorded += has_inline_chord(bare) ? 1 : 0;
        }
        return true;
    });
    if (title_or_section || chorded == 0) {
        return title_or_section;
    }
    if (2 * chorded > bracketed + unbracketed) {
        return true;
    }
    qsizetype headers = 0;
    for_each_line(text, [&](QStringView bare) {
        headers += !bare.contains(u'[') && !directive_of(bare) && is_section_line(bare) ? 1 : 0;
        return true;
    });
    return 2 * chorded > bracketed + unbracketed - headers;
}

ChordProSong chordpro_to_text(const QString& text) {
    return Converter().convert(text);
}

QStringList chordpro_name_patterns() {
    QStringList patterns;
    for (const QStringView extension : EXTENSIONS) {
        patterns.append(QStringLiteral("*.") + extension.toString());
    }
    patterns.append(QStringLiteral("*.crd"));
    return patterns;
}

SongText read_song_text(const QString& path, const QString& text) {
    if (!is_chordpro(path, text)) {
        return SongText{SourceFormat::text, text, {}};
    }
    ChordProSong song = chordpro_to_text(text);
    QString converted = song.text;
    return SongText{SourceFormat::chordpro, std::move(converted), std::move(song)};
}

void apply_song_format(const SongText& song, PaginationOptions& options) {
    const bool chordpro = song.format == SourceFormat::chordpro;
    options.form_feed_breaks_page = chordpro;
    options.stated_capo =
        chordpro && song.chordpro.capo > 0 ? std::optional<int>(song.chordpro.capo) : std::nullopt;
    options.stated_key = chordpro ? song.chordpro.key : QString();
}

QString song_output_path(const QString& source_path, SourceFormat format) {
    const QString plain = default_output_path(source_path);
    if (format == SourceFormat::text) {
        return plain;
    }
    const qsizetype extension = source_path.size() - extension_start(source_path);
    return plain.left(plain.size() - extension) + QStringLiteral(".txt");
}

} // namespace lirovan
