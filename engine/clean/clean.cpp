#include "clean/clean.h"

#include "clean/classify.h"
#include "clean/clean_marks.h"
#include "clean/line_report.h"
#include "clean/line_table.h"
#include "clean/matchers.h"
#include "text/text_blocks.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace lirovan {

namespace {

constexpr qsizetype TAB_WIDTH = 4; // each tab becomes four spaces, no tab stops

bool word_at(QStringView text, qsizetype at, QStringView lowercase_word) {
    if (text.size() - at < lowercase_word.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lowercase_word.size(); ++i) {
        // Case-insensitive as the expressions compare: by case folding, so U+017F is "s".
        if (!folds_to(text[at + i].unicode(), lowercase_word[i].unicode())) {
            return false;
        }
    }
    return true;
}

// Whether text[at..] reads: whitespace, "chord" or "chords", whitespace, "by",
// whitespace, at least one more character.
bool chords_by_follows(QStringView text, qsizetype at) {
    qsizetype next = skip_spaces(text, at);
    if (next == at || !word_at(text, next, u"chord")) {
        return false;
    }
    next += 5;
    if (word_at(text, next, u"s")) {
        ++next;
    }
    const qsizetype by = skip_spaces(text, next);
    if (by == next || !word_at(text, by, u"by")) {
        return false;
    }
    const qsizetype after = by + 2;
    return after + 1 < text.size() && is_space(text[after]);
}

bool is_separator_line(QStringView trimmed_line) {
    if (trimmed_line.size() < 4) {
        return false;
    }
    switch (trimmed_line[0].unicode()) { // a switch: every line asks
    case u'-':
    case u'=':
    case u'_':
    case u'#':
    case u'*':
    case u'|':
        return _separator_matches(trimmed_line);
    default:
        return false;
    }
}

// The prefixes' first letters as the lowercase form has them; the Kelvin sign is a "k".
bool may_start_prefix(QChar c) {
    switch (c.unicode() | 0x20) {
    case u'a':
    case u'c':
    case u'd':
    case u'f':
    case u'k':
    case u's':
    case u't':
    case u'w':
        return c.unicode() < 0x80 && c.unicode() >= u'A';
    default:
        return c.unicode() == 0x212A;
    }
}

constexpr bool starts_as_listed(std::u16string_view prefix) {
    constexpr std::u16string_view letters = u"acdfkstw";
    return letters.find(prefix[0]) != std::u16string_view::npos;
}

// may_start_prefix must know the first letter of every prefix.
static_assert(std::all_of(REMOVE_PREFIXES.begin(), REMOVE_PREFIXES.end(), starts_as_listed));

// Every prefix has four characters at least; the first two are compared before the rest.
bool has_remove_prefix(QStringView text) {
    if (text.size() < 4 || !may_start_prefix(text[0])) {
        return false;
    }
    const char16_t first = lowercase_ascii(text[0].unicode());
    const char16_t second = lowercase_ascii(text[1].unicode());
    return std::any_of(
        REMOVE_PREFIXES.begin(), REMOVE_PREFIXES.end(), [&](std::u16string_view prefix) {
            return prefix[0] == first && prefix[1] == second &&
                   lowercase_starts_with(text, QStringView(prefix.data(), prefix.size()));
        });
}

bool is_tablature_string_line(QStringView trimmed_line) {
    if (trimmed_line.size() < 2 || trimmed_line[1] != u'|') {
        return false;
    }
    switch (trimmed_line[0].unicode()) {
    case u'e':
    case u'B':
    case u'G':
    case u'D':
    case u'A':
    case u'E':
        return true;
    default:
        return false;
    }
}

} // namespace

// One pass into a buffer sized once, and no copy at all for a text without what it replaces.
QString unify_line_ends(const QString& text) {
    const auto is_line_end = [](QChar c) { return c == u'\r' || c == u'\f'; };
    const qsizetype size = text.size();
    const qsizetype first_end =
        blocks::find_either(QStringView(text).utf16(), 0, size, u'\r', u'\f');
    if (first_end == size) {
        return text; // one quick search, where most texts have neither
    }
    const auto first = text.cbegin() + first_end;
    QString unified(text.size(), Qt::Uninitialized);
    QChar* out = std::copy(text.cbegin(), first, unified.data());
    for (auto it = first; it != text.cend(); ++it) {
        if (*it == u'\r' && it + 1 != text.cend() && it[1] == u'\n') {
            continue; // the LF that follows ends the line
        }
        *out++ = is_line_end(*it) ? QChar(u'\n') : *it;
    }
    unified.truncate(out - unified.constData());
    return unified;
}

namespace {

// The table's replacement of c, or nothing; a switch, as this asks about every character.
std::u16string_view smart_replacement(char16_t c) {
    switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
        return u"'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
        return u"\"";
    case 0x2026:
        return u"...";
    case 0x2013:
    case 0x2014:
        return u"-";
    case 0x00A0:
        return u" ";
    case 0x266D: // music flat sign
        return u"b";
    case 0x266F: // music sharp sign
        return u"#";
    default:
        return {};
    }
}

// The double flat and double sharp lie outside the BMP: their surrogate pair, two units,
// becomes two signs, so the text keeps its length.
constexpr char16_t MUSIC_HIGH_SURROGATE = 0xD834;

std::u16string_view smart_pair_replacement(char16_t high, char16_t low) {
    if (high != MUSIC_HIGH_SURROGATE) {
        return {};
    }
    switch (low) {
    case 0xDD2A: // U+1D12A musical symbol double sharp
        return u"##";
    case 0xDD2B: // U+1D12B musical symbol double flat
        return u"bb";
    default:
        return {};
    }
}

// What replaces the character at `at`, a pair or a single one.
std::u16string_view smart_replacement_at(const char16_t* data, qsizetype at, qsizetype size) {
    if (data[at] == MUSIC_HIGH_SURROGATE && at + 1 < size) {
        return smart_pair_replacement(data[at], data[at + 1]);
    }
    return smart_replacement(data[at]);
}

void replace_smart_characters(QString& text) {
    // Every character the table replaces lies at or above U+00A0: most text is skipped at once.
    const char16_t* const data = QStringView(text).utf16();
    qsizetype at = blocks::find_at_least(data, 0, text.size(), 0xA0);
    while (at < text.size() && smart_replacement_at(data, at, text.size()).empty()) {
        at = blocks::find_at_least(data, at + 1, text.size(), 0xA0);
    }
    if (at == text.size()) {
        return;
    }
    const auto first = text.cbegin() + at;
    // Only the ellipsis grows, by two characters.
    const qsizetype growth = 2 * std::count(first, text.cend(), QChar(0x2026));
    QString replaced(text.size() + growth, Qt::Uninitialized);
    QChar* out = std::copy(text.cbegin(), first, replaced.data());
    for (qsizetype i = at; i < text.size(); ++i) {
        const std::u16string_view replacement =
            data[i] >= 0xA0 ? smart_replacement_at(data, i, text.size()) : std::u16string_view();
        if (replacement.empty()) {
            *out++ = QChar(data[i]);
            continue;
        }
        out = std::copy(replacement.begin(), replacement.end(), out);
        if (data[i] == MUSIC_HIGH_SURROGATE) {
            ++i; // the pair's low half went with it
        }
    }
    text = std::move(replaced);
}

// The line as it is kept: without trailing whitespace and with each tab as four spaces.
// Only a line with a tab needs a copy; it goes into scratch, reused from line to line.
QStringView kept_form(QStringView raw, bool has_tab, QString& scratch) {
    const QStringView view = right_trimmed(raw);
    if (!has_tab || !view.contains(u'\t')) {
        return view;
    }
    scratch.resize(view.size() + (TAB_WIDTH - 1) * view.count(u'\t'));
    QChar* out = scratch.data();
    for (const QChar c : view) {
        if (c == u'\t') {
            out = std::fill_n(out, TAB_WIDTH, QChar(u' '));
        } else {
            *out++ = c;
        }
    }
    return scratch;
}

// What the rules look for inside a trimmed line, found in one look at each character:
// "please note", "chord" and "riff" in its lowercase form (no letter of theirs is an "i",
// so U+0130 cannot end them), and both "|" and "-".
struct Inside {
    bool please_note = false;
    bool chord = false;
    bool riff = false;
    bool bar_and_hyphen = false;
};

// Whether word, lowercase ASCII, is at text[at] in the lowercase form; the second letter is
// compared first, as most letters the look stops at start no such word.
bool word_here(QStringView text, qsizetype at, QStringView word) {
    return text.size() - at >= word.size() &&
           lowercase_ascii(text[at + 1].unicode()) == word[1].unicode() &&
           lowercase_matches_at(text, at, word);
}

// What look_inside makes of one character it stops at.
void look_at(QStringView text, qsizetype at, Inside& inside, bool& bar, bool& hyphen) {
    switch (lowercase_ascii(text[at].unicode())) {
    case u'p':
        inside.please_note = inside.please_note || word_here(text, at, u"please note");
        break;
    case u'c':
        inside.chord = inside.chord || word_here(text, at, u"chord");
        break;
    case u'r':
        inside.riff = inside.riff || word_here(text, at, u"riff");
        break;
    case u'|':
        bar = true;
        break;
    case u'-':
        hyphen = true;
        break;
    default:
        break;
    }
}

// The characters it stops at (blocks::is_rule_mark) are all ASCII, as no other character
// lowercases to one.
Inside look_inside(QStringView text) {
    Inside inside;
    bool bar = false;
    bool hyphen = false;
    blocks::for_each_rule_mark(text.utf16(), text.size(),
                               [&](qsizetype at) { look_at(text, at, inside, bar, hyphen); });
    inside.bar_and_hyphen = bar && hyphen;
    return inside;
}

// The shortest capture ends where a whitespace run starts: ending inside the run would
// leave a longer one. So only run starts need a look, each at a bounded stretch of text.
std::optional<QStringView> title_part_view(QStringView line) {
    const QStringView text = trimmed(line);
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (!is_space(text[at])) {
            continue;
        }
        if (chords_by_follows(text, at)) {
            // The expression matches no line that holds a lone surrogate, so neither does
            // this; checked only here, as most lines are no title.
            if (!text.isValidUtf16()) {
                return std::nullopt;
            }
            return trimmed(text.first(at));
        }
        at = skip_spaces(text, at);
    }
    return std::nullopt;
}

// A line is kept (as it is, as a header, or as a title's part) or dropped by one rule,
// which the report names; cleaning itself only asks whether it goes.
enum class Verdict : std::uint8_t {
    Keep,
    KeepHeader,
    Title,
    DropNotice,
    DropMetadata,
    DropTablature,
    DropBarRuler,
    DropRiff,
    DropRemark,
    DropSeparator,
};

constexpr bool is_drop(Verdict verdict) {
    return verdict >= Verdict::DropNotice;
}

LineFate fate_of(Verdict verdict) {
    switch (verdict) {
    case Verdict::Keep:
    case Verdict::KeepHeader:
        return LineFate::kept;
    case Verdict::Title:
        return LineFate::title;
    case Verdict::DropNotice:
        return LineFate::notice;
    case Verdict::DropMetadata:
        return LineFate::metadata;
    case Verdict::DropTablature:
        return LineFate::tablature;
    case Verdict::DropBarRuler:
        return LineFate::bar_ruler;
    case Verdict::DropRiff:
        return LineFate::riff;
    case Verdict::DropRemark:
        return LineFate::remark;
    case Verdict::DropSeparator:
        return LineFate::separator;
    }
    return LineFate::kept;
}

// Which of the last rules drops a line that is no header, if any; in their order.
Verdict last_rules(QStringView text, const Inside& inside) {
    if (is_tablature_string_line(text)) {
        return Verdict::DropTablature;
    }
    if (inside.bar_and_hyphen) {
        return Verdict::DropBarRuler;
    }
    if (inside.riff) {
        return Verdict::DropRiff;
    }
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        return Verdict::DropRemark;
    }
    return is_separator_line(text) ? Verdict::DropSeparator : Verdict::Keep;
}

// What becomes of one line. The order of the tests decides which rule wins, so it must not
// change. A title's captured part goes to title.
Verdict judge_line(QStringView text, bool& inside_notice, QStringView& title,
                   const LineRules& rules) {
    const Inside inside = look_inside(text);
    if (inside.please_note) {
        inside_notice = true;
        return Verdict::DropNotice;
    }
    if (inside_notice) {
        if (text.endsWith(u"##") || is_separator_line(text)) {
            inside_notice = false;
        }
        return Verdict::DropNotice;
    }
    if (text.isEmpty()) {
        return Verdict::Keep;
    }
    // Only a line with "chord" in it can be a title; no other character folds to its letters.
    if (const std::optional<QStringView> part =
            inside.chord ? title_part_view(text) : std::nullopt) {
        title = *part;
        return Verdict::Title;
    }
    if (has_remove_prefix(text)) {
        return Verdict::DropMetadata;
    }
    // The first look at a header, here where every line asks, spares most lines the call.
    if ((!rules.is_default() || _may_be_section_line(text)) && is_section_line(text, rules)) {
        return Verdict::KeepHeader;
    }
    return last_rules(text, inside);
}

// Where the chord-free form of a line would differ from it: a closed parenthesised group,
// whitespace at an end, or a run of two or more whitespace characters.
bool needs_chord_free_rewrite(QStringView line) {
    if (line.isEmpty()) {
        return false;
    }
    if (is_space(line.front()) || is_space(line.back())) {
        return true;
    }
    const char16_t* const data = line.utf16();
    const qsizetype size = line.size();
    bool open = false;
    for (qsizetype i = blocks::find_chord_free_mark(data, 0, size); i < size;
         i = blocks::find_chord_free_mark(data, i + 1, size)) {
        const char16_t c = data[i];
        if (c == u'(') {
            open = true;
        } else if (c == u')') {
            if (open) {
                return true;
            }
        } else if (is_space(c) && (is_space(data[i + 1]) || is_space(data[i - 1]))) {
            // Neither end is whitespace, so both neighbours are inside. A run is found at its
            // first two spaces, or at any other whitespace in it, whose neighbour is in the run.
            return true;
        }
    }
    return false;
}

bool has_closed_group(QStringView line) {
    const char16_t* const data = line.utf16();
    const qsizetype size = line.size();
    const qsizetype open = blocks::find_unit(data, 0, size, u'(');
    return open < size && blocks::find_unit(data, open + 1, size, u')') < size;
}

// Without a closed group, the chord-free form differs from a line only in its whitespace
// runs and ends: it splits into the same tokens, and trimmed it starts with the same two
// characters (whitespace for whitespace), which is all the first look at a header reads.
// Such a line can be judged as it is; with the default rules only, as the other notations
// know header words that the first look does not.
bool judged_as_it_is(QStringView line, const LineRules& rules) {
    const QStringView text = trimmed(line);
    return rules.is_default() && !text.isEmpty() && !has_closed_group(line) &&
           !_may_be_section_line(text);
}

// The form of a line that the chord test judges once chords are hidden: parenthesised
// groups gone (from "(" to the next ")", no nesting; an unclosed "(" stays), whitespace
// runs made single, ends trimmed. One pass, so that a run left by a removed group joins
// the whitespace on both sides of it; the result is never longer than the line. Written
// into result, whose buffer is reused.
void chord_free_form(QStringView line, QString& result) {
    result.resize(line.size());
    QChar* const begin = result.data();
    QChar* out = begin;
    QChar run_first;
    qsizetype run_length = 0;
    const auto add = [&](QChar c) {
        if (is_space(c)) {
            run_first = run_length == 0 ? c : run_first;
            ++run_length;
            return;
        }
        if (run_length > 0 && out != begin) {
            *out++ = run_length >= 2 ? QChar(u' ') : run_first;
        }
        run_length = 0;
        *out++ = c;
    };
    qsizetype at = 0;
    while (at < line.size()) {
        if (line[at] == u'(') {
            const qsizetype close = blocks::find_unit(line.utf16(), at + 1, line.size(), u')');
            if (close < line.size()) {
                at = close + 1;
                continue;
            }
            for (; at < line.size(); ++at) {
                add(line[at]);
            }
            break;
        }
        add(line[at++]);
    }
    result.truncate(out - begin);
}

} // namespace

const QList<std::pair<QString, QString>>& SMART_REPLACEMENTS() {
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("\u2018"), QStringLiteral("'")},
        {QStringLiteral("\u2019"), QStringLiteral("'")},
        {QStringLiteral("\u201A"), QStringLiteral("'")},
        {QStringLiteral("\u201C"), QStringLiteral("\"")},
        {QStringLiteral("\u201D"), QStringLiteral("\"")},
        {QStringLiteral("\u201E"), QStringLiteral("\"")},
        {QStringLiteral("\u2026"), QStringLiteral("...")},
        {QStringLiteral("\u2013"), QStringLiteral("-")},
        {QStringLiteral("\u2014"), QStringLiteral("-")},
        {QStringLiteral("\u00A0"), QStringLiteral(" ")},
        // Chord signs, so that lines written with them are read and shown as chords.
        {QStringLiteral("\u266D"), QStringLiteral("b")},
        {QStringLiteral("\u266F"), QStringLiteral("#")},
        {QStringLiteral("\U0001D12B"), QStringLiteral("bb")},
        {QStringLiteral("\U0001D12A"), QStringLiteral("##")},
    };
    return table;
}

// The title rule as an expression. Its lazy part retries every split of a long whitespace
// run, so the engine asks _title_part, which gives the same answers in one pass.
const QRegularExpression& TITLE_RE() {
    static const QRegularExpression pattern = whole_string_pattern(
        QStringLiteral(R"(\s*(.+?)\s+chords?\s+by\s+.+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QRegularExpression& SEPARATOR_RE() {
    static const QRegularExpression pattern =
        whole_string_pattern(QStringLiteral(R"(\s*[-=_#*|]{4,}\s*)"));
    return pattern;
}

std::optional<QString> _title_part(QStringView line) {
    if (const std::optional<QStringView> part = title_part_view(line)) {
        return part->toString();
    }
    return std::nullopt;
}

namespace {

// The text the lines are read from: every line end a line feed, and the smart characters
// replaced when asked. One look for where either rewrite would start; most texts hold
// neither and are read as they are.
QString cleaning_text(const QString& text, bool normalize_smart) {
    const qsizetype size = text.size();
    if (normalize_smart && blocks::find_either_or_at_least(QStringView(text).utf16(), 0, size,
                                                           u'\r', u'\f', 0xA0) == size) {
        return text;
    }
    QString unified = unify_line_ends(text);
    if (normalize_smart) {
        replace_smart_characters(unified);
    }
    return unified;
}

// Where the report goes, when one is asked for: the fate of each source line, and the
// source line of each line the table holds.
struct Reporting {
    QList<LineFate>& fates;
    QList<qsizetype>& sources;

    void line(Verdict verdict, bool appended) { line(fate_of(verdict), appended); }
    void line(LineFate fate, bool appended) {
        if (appended) {
            sources.append(fates.size());
        }
        fates.append(fate);
    }
    void last_kept_was_blank() { fates[sources.takeLast()] = LineFate::blank_run; }
};

// The conversion keeps no report, and pays nothing for the calls.
struct NoReport {
    void line(Verdict, bool) {}
    void line(LineFate, bool) {}
    void last_kept_was_blank() {}
};

// The cleaning rules over every line of text, whose lines end in line feeds; the lines are
// views into text, which the table keeps alive. Blank lines are compacted as they come: one
// between blocks, none at either end.
template <typename Report> void clean_lines(LineTable& table, QStringView all, Report& report) {
    QString scratch;
    bool inside_notice = false; // in a "please note" block, which ends at "##" or a rule
    bool last_blank = true;     // the last kept line was blank (true: none opens the list)
    const qsizetype end = all.size();
    for (qsizetype start = 0; start <= end;) {
        bool has_tab = false;
        const qsizetype line_end = blocks::find_line_feed(all.utf16(), start, end, has_tab);
        const QStringView raw = all.sliced(start, line_end - start);
        start = line_end + 1;

        // Every rule judges the kept form: a title keeps its tabs as spaces.
        const QStringView kept = kept_form(raw, has_tab, scratch);
        const bool copied = kept.data() == scratch.constData();
        const QStringView text = trimmed(kept);
        QStringView title;
        const Verdict verdict = judge_line(text, inside_notice, title, table.rules);
        if (is_drop(verdict)) {
            report.line(verdict, false);
            continue;
        }
        if (verdict == Verdict::Title) {
            const QStringView part = copied ? table.own_copy(title) : title;
            table.append(part, is_section_line(part, table.rules) ? Line::SECTION : 0);
            last_blank = false;
            report.line(LineFate::title, true);
            continue;
        }
        // A kept line is blank exactly when its trimmed form is empty: right-trimming
        // leaves nothing of it.
        const bool blank = text.isEmpty();
        if (blank && last_blank) {
            report.line(LineFate::blank_run, false);
            continue;
        }
        last_blank = blank;
        const std::uint8_t flags = verdict == Verdict::KeepHeader ? Line::SECTION : 0;
        table.append(copied ? table.own_copy(kept) : kept, flags);
        report.line(LineFate::kept, true);
    }
    if (!table.lines.empty() && last_blank) {
        table.lines.pop_back();
        report.last_kept_was_blank();
    }
}

} // namespace

void clean_into(LineTable& table, const QString& text, bool normalize_smart) {
    const QString cleaning = cleaning_text(text, normalize_smart);
    table.keep(cleaning);
    NoReport none;
    clean_lines(table, cleaning, none);
}

void clean_into_reporting(LineTable& table, const QString& text, bool normalize_smart,
                          QList<LineFate>& fates, QList<qsizetype>& sources) {
    const QString cleaning = cleaning_text(text, normalize_smart);
    table.keep(cleaning);
    Reporting report{fates, sources};
    clean_lines(table, cleaning, report);
}

std::optional<QString> chord_free_kept(QStringView line, const LineRules& rules) {
    QString form = line.toString();
    if (needs_chord_free_rewrite(line)) {
        chord_free_form(line, form);
    }
    if (is_chord_line(form, rules)) {
        return std::nullopt;
    }
    return form;
}

namespace {

// The class a stated line's mark gives it, and the line without the mark.
std::uint8_t stated_class(QStringView& line, const LineRules& rules) {
    if (line.startsWith(CHORD_LINE_MARK)) {
        line = line.sliced(1);
        return Line::CLASSIFIED | Line::CHORD;
    }
    const QStringView text = trimmed(line);
    const bool section = !text.isEmpty() && is_section_line(text, rules);
    return std::uint8_t(Line::CLASSIFIED | (section ? Line::SECTION : 0));
}

} // namespace

void take_stated_lines(LineTable& table, const QString& text, bool normalize_smart,
                       bool show_comments) {
    const QString cleaning = cleaning_text(text, normalize_smart);
    table.keep(cleaning);
    table.stated = true;
    const QStringView all = cleaning;
    QString scratch;
    bool last_blank = true; // as clean_lines: one blank between blocks, none at either end
    for (qsizetype start = 0; start <= all.size();) {
        bool has_tab = false;
        const qsizetype line_end = blocks::find_line_feed(all.utf16(), start, all.size(), has_tab);
        QStringView raw = all.sliced(start, line_end - start);
        start = line_end + 1;
        const bool cue = raw.startsWith(COMMENT_MARK);
        if (cue) {
            if (!show_comments) {
                continue;
            }
            raw = raw.sliced(1);
        }
        QStringView kept = kept_form(raw, has_tab, scratch);
        const bool copied = kept.data() == scratch.constData();
        const std::uint8_t flags = stated_class(kept, table.rules);
        const bool blank = trimmed(kept).isEmpty();
        if (blank && last_blank) {
            continue;
        }
        last_blank = blank;
        table.append(copied ? table.own_copy(kept) : kept,
                     blank ? std::uint8_t(Line::CLASSIFIED)
                           : std::uint8_t(flags | (cue ? Line::CUE : 0)));
    }
    if (!table.lines.empty() && last_blank) {
        table.lines.pop_back();
    }
}

// A kept line has been judged a header or not and no chord line, once. Most rewritten lines
// are chord lines that go: they are judged without the rewrite where that gives the same
// verdict, and only a rewrite that stays is kept.
void drop_chord_lines(LineTable& table) {
    if (table.stated) { // the song says which lines are chords; the others stay as written
        std::erase_if(table.lines,
                      [](const Line& line) { return (line.flags() & Line::CHORD) != 0; });
        return;
    }
    const auto is_chord = [&table](QStringView text) {
        return _chord_tokens_dominate(text, table.rules, table.verdicts);
    };
    std::size_t kept = 0;
    QString rewritten;
    for (const Line& line : table.lines) {
        const QStringView original = table.view(line);
        if (!needs_chord_free_rewrite(original)) {
            // Unchanged: trimmed already, so the header class it came with still holds.
            if (!original.isEmpty() && !line.section() && is_chord(original)) {
                continue;
            }
            Line& unchanged = table.lines[kept++];
            unchanged = line;
            unchanged.set_flags(std::uint8_t(Line::CLASSIFIED | (line.flags() & Line::SECTION)));
            continue;
        }
        if (judged_as_it_is(original, table.rules) && is_chord(original)) {
            continue;
        }
        chord_free_form(original, rewritten);
        const bool section = !rewritten.isEmpty() && is_section_line(rewritten, table.rules);
        if (!rewritten.isEmpty() && !section && is_chord(rewritten)) {
            continue;
        }
        const QStringView cleaned = table.own_copy(rewritten);
        table.lines[kept++] =
            table.line(cleaned, std::uint8_t(Line::CLASSIFIED | (section ? Line::SECTION : 0)));
    }
    table.lines.resize(kept);
}

namespace {

QStringList line_list(const LineTable& table) {
    QStringList lines;
    lines.reserve(qsizetype(table.lines.size()));
    for (const Line& line : table.lines) {
        lines.append(table.view(line).toString());
    }
    return lines;
}

} // namespace

QStringList normalize_text(const QString& text, bool normalize_smart) {
    return normalize_text(text, normalize_smart, LineRules{});
}

QStringList normalize_text(const QString& text, bool normalize_smart, const LineRules& rules) {
    LineTable table;
    table.rules = rules;
    clean_into(table, text, normalize_smart);
    return line_list(table);
}

// A line that needs no rewrite is kept as the same string, shared, not copied.
QStringList remove_chord_lines(const QStringList& lines) {
    return remove_chord_lines(lines, LineRules{});
}

QStringList remove_chord_lines(const QStringList& lines, const LineRules& rules) {
    QStringList kept;
    kept.reserve(lines.size());
    QString rewritten;
    for (const QString& line : lines) {
        const bool rewrite = needs_chord_free_rewrite(line);
        if (rewrite) {
            chord_free_form(line, rewritten);
        }
        if (!is_chord_line(rewrite ? rewritten : line, rules)) {
            // A rewrite that stays is handed over, not copied; the next one gets a new buffer.
            kept.append(rewrite ? std::exchange(rewritten, QString()) : line);
        }
    }
    return kept;
}

} // namespace lirovan
