#include "read/chordpro.h"

#include "chords/chords.h"
#include "clean/classify.h"
#include "clean/clean.h"
#include "clean/line_table.h"
#include "read/chordpro_text.h"
#include "text/text_blocks.h"
#include "text/unicode_text.h"
#include "write/output_names.h"

#include <QHash>
#include <QList>
#include <algorithm>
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
// The instrument whose selected directives are kept: this program is for keyboard players.
const QStringView INSTRUMENT = u"keyboard";

enum class Section { none, chorus, verse, bridge, grid };

struct SectionDirective {
    QStringView start;
    QStringView start_short;
    QStringView end;
    QStringView end_short;
    Section section;
    QStringView word; // the header when the directive has no label
};

const std::array<SectionDirective, 4> SECTION_DIRECTIVES = {{
    {u"start_of_chorus", u"soc", u"end_of_chorus", u"eoc", Section::chorus, u"Chorus"},
    {u"start_of_verse", u"sov", u"end_of_verse", u"eov", Section::verse, u"Verse"},
    {u"start_of_bridge", u"sob", u"end_of_bridge", u"eob", Section::bridge, u"Bridge"},
    {u"start_of_grid", u"sog", u"end_of_grid", u"eog", Section::grid, u"Grid"},
}};

// Sections the display cannot show, left out up to their end: tablature as it always was,
// and the notations of other programs, which count as dropped.
struct LeftOutSection {
    QStringView start;
    QStringView start_short;
    QStringView end;
    QStringView end_short;
    bool counted;
};

const std::array<LeftOutSection, 5> LEFT_OUT_SECTIONS = {{
    {u"start_of_tab", u"sot", u"end_of_tab", u"eot", false},
    {u"start_of_abc", u"", u"end_of_abc", u"", true},
    {u"start_of_ly", u"", u"end_of_ly", u"", true},
    {u"start_of_svg", u"", u"end_of_svg", u"", true},
    {u"start_of_textblock", u"", u"end_of_textblock", u"", true},
}};

struct Directive {
    QString name; // lowercase, without its selector
    QString value;
    bool selected = true; // false: meant for another instrument or user
};

bool is_one_of(const QString& name, std::initializer_list<QStringView> names) {
    for (const QStringView candidate : names) {
        if (!candidate.isEmpty() && name == candidate) {
            return true;
        }
    }
    return false;
}

bool is_name_char(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'!';
}

// "name-keyboard" applies here, "name-guitar" and "name-!keyboard" do not.
void take_selector(Directive& directive) {
    const qsizetype dash = directive.name.indexOf(u'-');
    if (dash <= 0) {
        return;
    }
    QStringView selector = QStringView(directive.name).sliced(dash + 1);
    const bool negated = selector.startsWith(u'!');
    if (negated) {
        selector = selector.sliced(1);
    }
    directive.selected = (selector == INSTRUMENT) != negated;
    directive.name.truncate(dash);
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
    Directive directive{inner.first(end).toString().toLower(), rest.toString()};
    take_selector(directive);
    return directive;
}

// Where the brace opening a trimmed line closes, counting braces within it, or -1.
qsizetype opening_brace_end(QStringView bare) {
    int depth = 0;
    for (qsizetype i = 0; i < bare.size(); ++i) {
        if (bare[i] == u'{') {
            ++depth;
        } else if (bare[i] == u'}' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Where the brace group that ends a trimmed line opens, counting braces within it, or -1.
qsizetype closing_brace_start(QStringView bare) {
    int depth = 0;
    for (qsizetype i = bare.size() - 1; i >= 0; --i) {
        if (bare[i] == u'}') {
            ++depth;
        } else if (bare[i] == u'{' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// A directive that a line break was forgotten before ("you were {c: twice}"): a name and
// its colon, which braces in a lyric do not hold. Where it opens, or -1.
qsizetype trailing_directive_start(QStringView bare) {
    const qsizetype start = bare.endsWith(u'}') ? closing_brace_start(bare) : -1;
    if (start <= 0) {
        return -1;
    }
    const QStringView group = bare.sliced(start + 1);
    qsizetype end = 0;
    while (end < group.size() && is_name_char(group[end])) {
        ++end;
    }
    return end > 0 && end < group.size() && group[end] == u':' ? start : -1;
}

// "{+pdf.margintop: 100}": a setting of a formatter; its name up to a colon or a space.
std::optional<QString> setting_of(QStringView line) {
    if (line.size() < 3 || !line.startsWith(u"{+") || line.back() != u'}') {
        return std::nullopt;
    }
    const QStringView inner = line.sliced(1, line.size() - 2);
    qsizetype end = 0;
    while (end < inner.size() && inner[end] != u':' && !is_space(inner[end])) {
        ++end;
    }
    return inner.first(end).toString().toLower();
}

// The name a line in braces that reads as no directive is reported by: its start.
QString malformed_name(QStringView line) {
    const QStringView inner = trimmed(line.sliced(1, line.size() - 2));
    qsizetype end = 0;
    while (end < inner.size() && is_name_char(inner[end])) {
        ++end;
    }
    return inner.first(end).toString().toLower();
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

const LeftOutSection* left_out_start(const QString& name) {
    for (const LeftOutSection& entry : LEFT_OUT_SECTIONS) {
        if (is_one_of(name, {entry.start, entry.start_short})) {
            return &entry;
        }
    }
    return nullptr;
}

bool is_new_song(const Directive& directive) {
    return directive.selected && is_one_of(directive.name, {u"new_song", u"ns"});
}

// The value of name="..." (or '...', or a bare word) among a directive's attributes.
std::optional<QString> attribute(const QString& value, QStringView name) {
    const QString prefix = name.toString() + u'=';
    qsizetype at = 0;
    while ((at = value.indexOf(prefix, at)) >= 0) {
        if (at == 0 || is_space(value[at - 1])) {
            break;
        }
        at += prefix.size();
    }
    if (at < 0) {
        return std::nullopt;
    }
    const qsizetype from = at + prefix.size();
    if (from < value.size() && (value[from] == u'"' || value[from] == u'\'')) {
        const qsizetype close = value.indexOf(value[from], from + 1);
        return close < 0 ? value.mid(from + 1) : value.mid(from + 1, close - from - 1);
    }
    qsizetype end = from;
    while (end < value.size() && !is_space(value[end])) {
        ++end;
    }
    return value.mid(from, end - from);
}

// A grid's old-style argument is its shape ("21", "4x4", "1+4x2+4"), no label.
bool is_grid_shape(const QString& value) {
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'x';
    });
}

// The label of "Refrein", label="Refrein" or a grid's shape, as written.
QString written_label(const QString& value, Section section = Section::none) {
    if (const std::optional<QString> labelled = attribute(value, u"label")) {
        return *labelled;
    }
    if (attribute(value, u"shape") || (section == Section::grid && is_grid_shape(value))) {
        return QString();
    }
    return value;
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

// A line of nothing but chords and the bars and remarks a chord line holds; at least one
// chord, as a separator of dashes is none.
bool is_plain_chord_line(QStringView line) {
    return is_chord_line(line) && !chords_of_line(line).isEmpty();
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
    QList<bool> annotations; // chords[i] is an annotation ("[*Coda]"), which never moves
};

bool is_image(QStringView chord) {
    return chord.startsWith(u"<img", Qt::CaseInsensitive);
}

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
        const bool annotation = chord.startsWith(u'*');
        if (annotation) {
            chord = trimmed(chord.sliced(1));
        }
        // "[]" marks nothing the display can show, nor does an image.
        const QString name = is_image(chord) ? QString() : decoded_entities(chord).trimmed();
        if (!name.isEmpty()) {
            parsed.chords.append(name);
            parsed.annotations.append(annotation);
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

// Control characters show nothing on the display, and two of them mark the line classes.
QString without_controls(const QString& line) {
    QString result = line;
    result.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
    return result;
}

// A {transpose} in force: semitones from the song's own key, and how accidentals are written.
struct Shift {
    int semitones = 0;
    Spelling spelling = Spelling::sharps;
};

// "2", "-3", "2f", "+1s"; nothing when the value is none of these.
std::optional<Shift> shift_of(QStringView value, const Shift& current) {
    Spelling forced = Spelling::automatic;
    if (value.endsWith(u's') || value.endsWith(u'f')) {
        forced = value.endsWith(u's') ? Spelling::sharps : Spelling::flats;
        value.chop(1);
    }
    bool ok = false;
    const int semitones = value.trimmed().toInt(&ok);
    if (!ok || semitones < -96 || semitones > 96) {
        return std::nullopt;
    }
    Spelling spelling = forced;
    if (spelling == Spelling::automatic) {
        spelling =
            semitones > 0 ? Spelling::sharps : (semitones < 0 ? Spelling::flats : current.spelling);
    }
    return Shift{current.semitones + semitones, spelling};
}

// A chord name as a song writes it, read by the letters (with the forms the strict rule
// refuses) or the Latin syllables, which share no name.
std::optional<ChordName> read_chord(QStringView name) {
    if (std::optional<ChordName> chord = parse_chord(name, ChordNames::letters_extended)) {
        return chord;
    }
    return parse_chord(name, ChordNames::latin);
}

// An annotation that a chord reading of any notation could take for chords ("[*A]") has its
// spaces, and one more after it, written as ANNOTATION_MARK: one token that no reading takes,
// turned back into spaces once the chords are moved. Others stay as written.
QString kept_annotation(const QString& annotation) {
    bool chord_like = false;
    for (const QStringView token : split_at_whitespace(annotation)) {
        for (const ChordNames names :
             {ChordNames::letters_extended, ChordNames::german, ChordNames::latin}) {
            chord_like = chord_like || parse_chord(token, names).has_value();
        }
    }
    if (!chord_like) {
        return annotation;
    }
    QString kept = annotation;
    kept.replace(u' ', ANNOTATION_MARK);
    return kept + ANNOTATION_MARK;
}

class Converter {
public:
    ChordProSong convert(const QString& text);

private:
    ChordProSong convert_once(const QString& text);
    void take_line(const QString& line);
    void take_directive(const Directive& directive);
    void take_chorded(const QString& line);
    void take_plain_chord_line(const QString& line);
    void take_grid_row(const QString& line);
    void take_comment(const QString& value);
    void take_metadata(const Directive& directive);
    void take_transpose(const Directive& directive);
    void put(const QString& line, bool metadata = false);
    void put_metadata(const QString& value);
    void start_section(const SectionDirective& entry, const QString& value);
    void end_section();
    void skip_section(QStringView end, QStringView end_short);
    void repeat_chorus(const QString& value);
    void page_break();
    bool ends_in_cue() const;
    void drop_cue_naming(const QString& name);
    void set_apart_cues();
    void read_key(const Directive& directive);
    void read_capo(const Directive& directive);
    void drop(const QString& name);
    bool records_chorus_line(const QString& line) const;
    QString moved(const QString& chord, bool annotation) const;
    QString moved_line(const QString& line, ChordNames names) const;
    QString shown(QStringView text) const; // a value with its markup and metadata resolved
    QString label_of(const QString& value, Section section = Section::none) const;
    QString filled_line(const QString& line) const;
    QString metadata(const QString& name) const;

    ChordProSong song_;
    QStringList out_;
    Section section_ = Section::none;
    QString chorus_header_;   // the last chorus's header, empty before any
    QStringList chorus_;      // the source lines of the chorus being written
    QStringList last_chorus_; // what {chorus} writes out again, read afresh
    QString skip_end_;        // left out up to this directive ...
    QString skip_end_short_;  // ... or its short name
    bool separate_ = false;   // the next line with text starts a new block
    bool after_metadata_ = false;
    bool key_read_ = false;
    bool capo_read_ = false;
    bool recalling_ = false; // writing a chorus out again: nothing is counted twice
    QList<Shift> shifts_;    // the {transpose} directives in force, innermost last
    QHash<QString, QString> metadata_;
};

// A substitution may name metadata the song states further down ("%{title}" in a comment
// before {title}): a first reading gathers it all. Only songs with substitutions pay for it.
ChordProSong Converter::convert(const QString& text) {
    if (text.contains(QStringLiteral("%{"))) {
        Converter gathering;
        gathering.convert_once(text);
        metadata_ = gathering.metadata_;
    }
    return convert_once(text);
}

ChordProSong Converter::convert_once(const QString& text) {
    // A form feed in the source ends a line, as cleaning has it; only {new_page} breaks a page.
    for (const QString& line : unify_line_ends(text).split(u'\n')) {
        take_line(without_controls(line));
    }
    while (!out_.isEmpty() && out_.last().isEmpty()) {
        out_.removeLast();
    }
    song_.text = out_.join(u'\n');
    return song_;
}

// A line of a chorus is kept as written, so that {chorus} reads it again with the
// transposition in force where the chorus is called for.
bool Converter::records_chorus_line(const QString& line) const {
    if (section_ != Section::chorus || recalling_ || !skip_end_.isEmpty()) {
        return false;
    }
    const std::optional<Directive> directive = directive_of(trimmed(line));
    return !directive || (!is_section_end(directive->name) && directive->name != u"chorus" &&
                          !section_start(directive->name));
}

void Converter::take_line(const QString& line) {
    const QStringView bare = trimmed(line);
    const std::optional<Directive> directive = directive_of(bare);
    if (!skip_end_.isEmpty()) {
        if (directive && is_one_of(directive->name, {skip_end_, skip_end_short_})) {
            skip_end_.clear();
            skip_end_short_.clear();
        }
        return;
    }
    if (records_chorus_line(line)) {
        chorus_.append(line);
    }
    if (directive) {
        if (directive->selected) {
            take_directive(*directive);
        } else if (const SectionDirective* entry = section_start(directive->name)) {
            skip_section(entry->end, entry->end_short); // another instrument's section
        }
    } else if (const std::optional<QString> setting = setting_of(bare)) {
        drop(*setting);
    } else if (bare.size() >= 2 && bare.front() == u'{' && bare.back() == u'}') {
        drop(malformed_name(bare)); // meant as a directive, though none this reader knows
    } else if (line.startsWith(u'#')) {
        // A comment of the file's author, never meant to be shown.
    } else if (section_ == Section::grid) {
        take_grid_row(line);
    } else if (bare.isEmpty()) {
        put(QString());
    } else if (is_header_line(bare)) {
        put(shown(right_trimmed(line)));
    } else {
        take_chorded(line);
    }
}

QString Converter::moved(const QString& chord, bool annotation) const {
    const Shift shift = shifts_.isEmpty() ? Shift{} : shifts_.last();
    const int semitones = reduced_semitones(shift.semitones);
    if (annotation || semitones == 0) {
        return chord;
    }
    if (const std::optional<ChordName> name = read_chord(chord)) {
        return transpose_chord(*name, semitones, shift.spelling).text();
    }
    // Not one chord: perhaps several joined by dashes ("D-Dsus"); anything else, such as a
    // bracket of several words ("[G D]"), stays as written.
    return transpose_chord_run(chord, semitones, shift.spelling).value_or(chord);
}

QString Converter::metadata(const QString& name) const {
    if (name == u"key_actual") {
        const QString key = metadata_.value(QStringLiteral("key"));
        return key.isEmpty() ? key : moved(key, false);
    }
    return metadata_.value(name);
}

QString Converter::shown(QStringView text) const {
    const QString filled =
        substituted(without_tags(text), [this](const QString& name) { return metadata(name); });
    return decoded_entities(filled);
}

// A section's label as it shows, its metadata filled in; brackets go, so that the header stays
// one bracketed line.
QString Converter::label_of(const QString& value, Section section) const {
    QString label = shown(written_label(value, section));
    label.remove(u'[');
    label.remove(u']');
    return label.trimmed();
}

// A chorded line with its tags out and its metadata in, before its chords are read: a
// substitution may span a chord, and a value's brackets are its text, never a chord.
QString Converter::filled_line(const QString& line) const {
    return substituted(without_tags(line), [this](const QString& name) {
        QString value;
        for (const QChar c : metadata(name)) {
            if (ESCAPABLE.contains(c)) {
                value += u'\\';
            }
            value += c;
        }
        return value;
    });
}

void Converter::take_chorded(const QString& line) {
    QString expanded = filled_line(line);
    // Cleaning turns a tab into four spaces; the chord columns must count it the same way.
    expanded.replace(u'\t', QStringLiteral("    "));
    InlineLine parsed = split_chords(expanded);
    for (QString& piece : parsed.pieces) {
        piece = decoded_entities(piece);
    }
    if (parsed.chords.isEmpty()) {
        const QString lyric = right_trimmed(parsed.pieces.first()).toString();
        if (is_plain_chord_line(lyric)) {
            take_plain_chord_line(lyric);
            return;
        }
        if (!trimmed(lyric).isEmpty() || trimmed(line).isEmpty()) {
            put(lyric);
        }
        return;
    }
    for (qsizetype i = 0; i < parsed.chords.size(); ++i) {
        parsed.chords[i] = moved(parsed.chords[i], parsed.annotations[i]);
        if (parsed.annotations[i]) {
            parsed.chords[i] = kept_annotation(parsed.chords[i]);
        } else {
            song_.chords.append(parsed.chords[i]);
        }
    }
    // Smart punctuation would widen an ellipsis to three full stops after the chords are
    // placed; written so at once, the chords stay above their characters either way.
    for (QString& piece : parsed.pieces) {
        piece.replace(QChar(0x2026), QStringLiteral("..."));
    }
    const auto [chords, lyric] = chords_over_lyric(parsed);
    put(CHORD_LINE_MARK + chords);
    if (!trimmed(lyric).isEmpty()) {
        put(lyric);
    }
}

// A chord line written over its lyric, as chord sites write them, among inline chords: it
// is a chord line all the same, so that it moves and hides with the others.
void Converter::take_plain_chord_line(const QString& line) {
    const QString row = moved_line(line, ChordNames::letters);
    for (const ChordName& chord : chords_of_line(row)) {
        song_.chords.append(chord.text());
    }
    put(CHORD_LINE_MARK + row);
}

// A grid row is a chord line of its own: its bars and beats stay, its chords move.
void Converter::take_grid_row(const QString& line) {
    QString row = right_trimmed(shown(line)).toString();
    row.replace(u'\t', QStringLiteral("    "));
    if (trimmed(row).isEmpty()) {
        put(QString());
        return;
    }
    put(CHORD_LINE_MARK + moved_line(row, ChordNames::letters_extended));
}

// A whole chord line moved by the transposition in force, its chords read under names.
QString Converter::moved_line(const QString& line, ChordNames names) const {
    const Shift shift = shifts_.isEmpty() ? Shift{} : shifts_.last();
    const int semitones = reduced_semitones(shift.semitones);
    return semitones == 0 ? line
                          : transpose_chord_line(line, semitones, shift.spelling, names).text;
}

// A comment is a cue to the player: a line of its own, marked with the asterisk ChordPro
// itself marks annotations with, as the display has no italics or boxes.
void Converter::take_comment(const QString& value) {
    const QString text = shown(value).trimmed();
    if (!text.isEmpty()) {
        put(COMMENT_MARK + QStringLiteral("* ") + text);
    }
}

void Converter::take_directive(const Directive& directive) {
    const QString& name = directive.name;
    if (is_one_of(name, {u"comment", u"c", u"comment_italic", u"ci", u"comment_box", u"cb",
                         u"highlight"})) {
        take_comment(directive.value);
    } else if (name == u"meta") {
        // "{meta: artist Band}" is "{artist: Band}".
        const QString value = directive.value.trimmed();
        qsizetype space = 0;
        while (space < value.size() && !is_space(value[space])) {
            ++space;
        }
        Directive item{value.left(space).toLower(), value.mid(space).trimmed()};
        take_selector(item);
        if (item.selected && !item.name.isEmpty()) {
            take_directive(item);
        }
    } else if (name == u"chorus") {
        repeat_chorus(directive.value);
    } else if (name == u"transpose") {
        take_transpose(directive);
    } else if (is_one_of(name, {u"new_page", u"np", u"new_physical_page", u"npp"})) {
        page_break();
    } else if (const SectionDirective* entry = section_start(name)) {
        start_section(*entry, directive.value);
    } else if (is_section_end(name)) {
        end_section();
    } else if (const LeftOutSection* left_out = left_out_start(name)) {
        if (left_out->counted) {
            drop(name);
        }
        skip_section(left_out->end, left_out->end_short);
    } else {
        take_metadata(directive);
    }
}

// Title, subtitle and artist are shown; the key and capo go to the chord options; every
// item is kept for the %{...} substitutions.
void Converter::take_metadata(const Directive& directive) {
    QString name = directive.name;
    if (name == u"t") {
        name = QStringLiteral("title");
    } else if (name == u"st") {
        name = QStringLiteral("subtitle");
    }
    const QString value = shown(directive.value);
    if (!value.isEmpty() && !metadata_.contains(name)) {
        metadata_.insert(name, value);
    }
    if (is_one_of(name, {u"title", u"subtitle", u"artist"})) {
        if (name == u"title" && song_.title.isEmpty()) {
            song_.title = value.trimmed();
        }
        put_metadata(value);
    } else if (name == u"key") {
        read_key(directive);
    } else if (name == u"capo") {
        read_capo(directive);
    } else {
        drop(name);
    }
}

// Nested: each one moves from the one in force; one without a value ends the innermost.
void Converter::take_transpose(const Directive& directive) {
    const QString value = directive.value.trimmed();
    if (value.isEmpty()) {
        if (!shifts_.isEmpty()) {
            shifts_.removeLast();
        }
        return;
    }
    const std::optional<Shift> shift =
        shift_of(value, shifts_.isEmpty() ? Shift{} : shifts_.last());
    if (!shift) {
        drop(directive.name);
        return;
    }
    shifts_.append(*shift);
}

void Converter::put(const QString& line, bool metadata) {
    const bool text = !line.isEmpty();
    if (text && separate_ && !out_.isEmpty() && !out_.last().isEmpty() &&
        out_.last() != PAGE_BREAK_LINE && !(metadata && after_metadata_)) {
        out_.append(QString());
    }
    if (text) {
        separate_ = false;
    }
    after_metadata_ = metadata;
    out_.append(line);
}

// A cue written right above a section start ("{c: Chorus}" then "{soc}") labels the
// section: it stands over the header, with the section's blank line above it.
bool Converter::ends_in_cue() const {
    return !out_.isEmpty() && out_.last().startsWith(COMMENT_MARK);
}

void Converter::set_apart_cues() {
    qsizetype first = out_.size();
    while (first > 0 && out_[first - 1].startsWith(COMMENT_MARK)) {
        --first;
    }
    if (first > 0 && !out_[first - 1].isEmpty() && out_[first - 1] != PAGE_BREAK_LINE) {
        out_.insert(first, QString());
    }
}

// A cue right above a section that only names it ("{c: Chorus:}" over "{soc}") would show
// the name twice, on a display that has few lines: the header says it.
void Converter::drop_cue_naming(const QString& name) {
    if (!ends_in_cue()) {
        return;
    }
    QStringView cue = QStringView(out_.last()).sliced(1); // the mark
    if (cue.startsWith(u"* ")) {
        cue = cue.sliced(2);
    }
    while (!cue.isEmpty() && (cue.back() == u':' || is_space(cue.back()))) {
        cue.chop(1);
    }
    if (cue.compare(name, Qt::CaseInsensitive) == 0) {
        out_.removeLast();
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
    const QString label = label_of(value, entry.section);
    const QString name = label.isEmpty() ? entry.word.toString() : label;
    drop_cue_naming(name);
    separate_ = !ends_in_cue();
    if (!separate_) {
        set_apart_cues();
    }
    const QString header = header_line(name);
    put(header);
    section_ = entry.section;
    if (section_ == Section::chorus) {
        chorus_header_ = header;
        chorus_.clear();
    }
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

void Converter::skip_section(QStringView end, QStringView end_short) {
    skip_end_ = end.toString();
    skip_end_short_ = end_short.toString();
}

// A keyboard display only moves forward, so the chorus is written out where it is sung.
void Converter::repeat_chorus(const QString& value) {
    if (section_ == Section::chorus) { // a chorus is over once it is called for again
        end_section();
    }
    if (recalling_) {
        return;
    }
    const QString label = label_of(value);
    separate_ = true;
    put(!label.isEmpty()
            ? header_line(label)
            : (chorus_header_.isEmpty() ? header_line(QStringLiteral("Chorus")) : chorus_header_));
    const QList<Shift> shifts = shifts_;
    recalling_ = true;
    for (const QString& line : QStringList(last_chorus_)) {
        take_line(line);
    }
    recalling_ = false;
    shifts_ = shifts;
    skip_end_.clear();
    skip_end_short_.clear();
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
        drop(directive.name);
        return;
    }
    song_.key = directive.value;
    key_read_ = true;
}

void Converter::read_capo(const Directive& directive) {
    bool number = false;
    const int capo = directive.value.toInt(&number);
    if (capo_read_ || !number || capo < 0 || capo > MAX_CAPO) {
        drop(directive.name);
        return;
    }
    song_.capo = capo;
    capo_read_ = true;
}

void Converter::drop(const QString& name) {
    if (recalling_) {
        return;
    }
    ++song_.directives_dropped;
    if (!song_.dropped_names.contains(name)) {
        song_.dropped_names.append(name);
    }
}

// A directive that a line break was forgotten after ("{soc}[C]Hold on") is still a
// directive: the line reads as the braces on a line of their own, then the rest; so is one
// a break was forgotten before, after the text.
QStringList split_lines(const QString& text) {
    QStringList lines;
    for (const QString& line : unify_line_ends(text).split(u'\n')) {
        QString rest = line;
        for (;;) {
            const QString bare = rest.trimmed();
            const qsizetype end = bare.startsWith(u'{') ? opening_brace_end(bare) : -1;
            if (end < 0 || end + 1 == bare.size()) {
                break;
            }
            lines.append(bare.first(end + 1));
            rest = bare.sliced(end + 1).trimmed(); // the space that parted them is no indent
        }
        const QStringView kept = right_trimmed(rest);
        const qsizetype start = trailing_directive_start(kept);
        if (start > 0) {
            lines.append(right_trimmed(kept.first(start)).toString());
            lines.append(kept.sliced(start).toString());
        } else {
            lines.append(rest);
        }
    }
    return lines;
}

// The songs of one file, each as its source lines: {new_song} starts the next. A song of
// nothing but blank lines and file comments is none.
QStringList song_sources(const QString& text) {
    QStringList songs{QString()};
    bool has_text = false;
    QStringList parts;
    for (const QString& line : split_lines(text)) {
        const QStringView bare = trimmed(line);
        const std::optional<Directive> directive = directive_of(bare);
        if (directive && is_new_song(*directive)) {
            if (has_text) {
                songs.last() = parts.join(u'\n');
                songs.append(QString());
            }
            parts.clear();
            has_text = false;
            continue;
        }
        has_text = has_text || (!bare.isEmpty() && !line.startsWith(u'#'));
        parts.append(line);
    }
    if (has_text || songs.size() == 1) {
        songs.last() = parts.join(u'\n');
    } else {
        songs.removeLast();
    }
    return songs;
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
    return Converter().convert(song_sources(text).constFirst());
}

QList<ChordProSong> chordpro_songs(const QString& text) {
    QList<ChordProSong> songs;
    for (const QString& source : song_sources(text)) {
        songs.append(Converter().convert(source));
    }
    return songs;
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
    return read_song_texts(path, text).constFirst();
}

QList<SongText> read_song_texts(const QString& path, const QString& text) {
    if (!is_chordpro(path, text)) {
        return {SongText{SourceFormat::text, text, {}}};
    }
    QList<SongText> songs;
    for (ChordProSong& song : chordpro_songs(text)) {
        QString converted = song.text;
        songs.append(SongText{SourceFormat::chordpro, std::move(converted), std::move(song)});
    }
    return songs;
}

void apply_song_format(const SongText& song, PaginationOptions& options) {
    const bool chordpro = song.format == SourceFormat::chordpro;
    options.form_feed_breaks_page = chordpro;
    options.stated_lines = chordpro;
    options.stated_capo =
        chordpro && song.chordpro.capo > 0 ? std::optional<int>(song.chordpro.capo) : std::nullopt;
    options.stated_key = chordpro ? song.chordpro.key : QString();
}

QString set_song_title(const QString& path, const QString& text, qsizetype place) {
    const SongText song =
        place == 0 ? read_song_text(path, text) : read_song_texts(path, text).value(place);
    const bool titled = song.format == SourceFormat::chordpro && !song.chordpro.title.isEmpty();
    return titled ? song.chordpro.title : set_title(numbered_path(path, place));
}

QString song_output_path(const QString& named_path, SourceFormat format, qsizetype place) {
    const QString source_path = numbered_path(named_path, place);
    const QString plain = default_output_path(source_path);
    if (format == SourceFormat::text) {
        return plain;
    }
    const qsizetype extension = source_path.size() - extension_start(source_path);
    return plain.left(plain.size() - extension) + QStringLiteral(".txt");
}

} // namespace lirovan
