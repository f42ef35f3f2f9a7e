#include "clean.h"

#include "classify.h"
#include "unicode_text.h"

#include <algorithm>

namespace lirovan {

namespace {

constexpr QStringView TABLATURE_STRINGS = u"eBGDAE";
const QString TAB_AS_SPACES = QStringLiteral("    ");

// Case-insensitive as the expressions compare: by case folding, so that U+017F matches "s".
// ASCII folds to ASCII lowercase, which spares the table lookup for most characters.
bool folds_to(QChar c, QChar lowercase_letter) {
    if (c.unicode() < 0x80) {
        return (c.unicode() | 0x20) == lowercase_letter.unicode();
    }
    return c.toCaseFolded() == lowercase_letter;
}

bool word_at(QStringView text, qsizetype at, QStringView lowercase_word) {
    if (text.size() - at < lowercase_word.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lowercase_word.size(); ++i) {
        if (!folds_to(text[at + i], lowercase_word[i])) {
            return false;
        }
    }
    return true;
}

qsizetype skip_spaces(QStringView text, qsizetype at) {
    while (at < text.size() && is_space(text[at])) {
        ++at;
    }
    return at;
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
    return matches_whole(SEPARATOR_RE(), trimmed_line);
}

// Lowercasing goes character by character and never shortens a text, so the lowercase form
// of the line's first characters, as many as the longest prefix has, decides.
bool has_remove_prefix(QStringView text) {
    static const qsizetype longest = std::ranges::max(REMOVE_PREFIXES(), {}, &QString::size).size();
    const QString head = text.first(std::min(text.size(), longest)).toString().toLower();
    return std::ranges::any_of(REMOVE_PREFIXES(),
                               [&head](const QString& prefix) { return head.startsWith(prefix); });
}

bool is_tablature_string_line(QStringView trimmed_line) {
    return trimmed_line.size() >= 2 && TABLATURE_STRINGS.contains(trimmed_line[0]) &&
           trimmed_line[1] == u'|';
}

// One pass each, and no copy at all for a text without what they replace: a long line is
// scanned many times already, and each scan of a line too large for the cache costs more.
QString unify_line_ends(const QString& text) {
    const auto is_line_end = [](QChar c) { return c == u'\r' || c == u'\f'; };
    if (std::none_of(text.cbegin(), text.cend(), is_line_end)) {
        return text;
    }
    QString unified;
    unified.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue; // the LF that follows ends the line
        }
        unified.append(is_line_end(c) ? QChar(u'\n') : c);
    }
    return unified;
}

const QString* smart_replacement(QChar c) {
    for (const auto& [character, replacement] : SMART_REPLACEMENTS()) {
        if (character == c) {
            return &replacement;
        }
    }
    return nullptr;
}

void replace_smart_characters(QString& text) {
    // Every character the table replaces lies at or above U+00A0: most text is skipped at once.
    const auto is_smart = [](QChar c) { return c.unicode() >= 0xA0 && smart_replacement(c); };
    const auto first = std::find_if(text.cbegin(), text.cend(), is_smart);
    if (first == text.cend()) {
        return;
    }
    QString replaced;
    replaced.reserve(text.size() + 16);
    replaced.append(QStringView(text.cbegin(), first));
    for (auto it = first; it != text.cend(); ++it) {
        const QString* replacement = it->unicode() >= 0xA0 ? smart_replacement(*it) : nullptr;
        if (replacement) {
            replaced.append(*replacement);
        } else {
            replaced.append(*it);
        }
    }
    text = std::move(replaced);
}

// The line as it is kept: without trailing whitespace and with each tab as four spaces.
// Only a line with a tab needs a copy to be judged; the others are copied once kept.
class KeptForm {
public:
    explicit KeptForm(QStringView raw) : view_(right_trimmed(raw)) {
        if (view_.contains(u'\t')) {
            expanded_ = view_.toString().replace(u'\t', TAB_AS_SPACES);
            view_ = expanded_;
        }
    }
    KeptForm(const KeptForm&) = delete;
    KeptForm& operator=(const KeptForm&) = delete;

    QStringView view() const { return view_; }
    QString take() { return expanded_.isNull() ? view_.toString() : std::move(expanded_); }

private:
    QString expanded_;
    QStringView view_;
};

// One cleaned line, or nothing when the line is dropped. The order of the tests decides
// which rule wins, so it must not change.
std::optional<QString> clean_line(QStringView raw, bool& inside_notice, const LineRules& rules) {
    KeptForm kept(raw);
    const QStringView text = trimmed(kept.view());

    if (lowercase_contains(text, u"please note")) {
        inside_notice = true;
        return std::nullopt;
    }
    if (inside_notice) {
        if (text.endsWith(u"##") || is_separator_line(text)) {
            inside_notice = false;
        }
        return std::nullopt;
    }
    if (std::optional<QString> title = _title_part(text)) {
        return title;
    }
    if (!text.isEmpty() && has_remove_prefix(text)) {
        return std::nullopt;
    }
    if (is_section_line(text, rules)) {
        return kept.take();
    }
    const bool dropped = is_tablature_string_line(text) ||
                         (text.contains(u'|') && text.contains(u'-')) ||
                         lowercase_contains(text, u"riff") ||
                         (text.startsWith(u'(') && text.endsWith(u')')) || is_separator_line(text);
    if (dropped) {
        return std::nullopt;
    }
    return kept.take();
}

bool is_blank(QStringView line) {
    return trimmed(line).isEmpty();
}

// One blank line between blocks, none at either end.
QStringList compact_blank_lines(const QStringList& lines) {
    QStringList compacted;
    compacted.reserve(lines.size());
    for (const QString& line : lines) {
        const bool blank = is_blank(line);
        if (blank && (compacted.isEmpty() || is_blank(compacted.last()))) {
            continue;
        }
        compacted.append(line);
    }
    if (!compacted.isEmpty() && is_blank(compacted.last())) {
        compacted.removeLast();
    }
    return compacted;
}

// Collects the characters of a line with whitespace runs cut to one space and no
// whitespace at either end. A lone whitespace character inside stays as it is.
class SingleSpaced {
public:
    explicit SingleSpaced(qsizetype capacity) { text_.reserve(capacity); }

    void add(QChar c) {
        if (is_space(c)) {
            run_first_ = run_length_ == 0 ? c : run_first_;
            ++run_length_;
            return;
        }
        if (run_length_ > 0 && !text_.isEmpty()) {
            text_.append(run_length_ >= 2 ? QChar(u' ') : run_first_);
        }
        run_length_ = 0;
        text_.append(c);
    }

    QString take() { return std::move(text_); }

private:
    QString text_;
    QChar run_first_;
    qsizetype run_length_ = 0;
};

// The form of a line that the chord test judges once chords are hidden: parenthesised
// groups gone (from "(" to the next ")", no nesting; an unclosed "(" stays), whitespace
// runs made single, ends trimmed. One pass, so that a run left by a removed group joins
// the whitespace on both sides of it.
QString chord_free_form(QStringView line) {
    SingleSpaced result(line.size());
    qsizetype at = 0;
    while (at < line.size()) {
        if (line[at] == u'(') {
            const qsizetype close = line.indexOf(u')', at + 1);
            if (close >= 0) {
                at = close + 1;
                continue;
            }
            for (; at < line.size(); ++at) {
                result.add(line[at]);
            }
            break;
        }
        result.add(line[at++]);
    }
    return result.take();
}

} // namespace

const QList<std::pair<QChar, QString>>& SMART_REPLACEMENTS() {
    static const QList<std::pair<QChar, QString>> table = {
        {QChar(0x2018), QStringLiteral("'")},   {QChar(0x2019), QStringLiteral("'")},
        {QChar(0x201A), QStringLiteral("'")},   {QChar(0x201C), QStringLiteral("\"")},
        {QChar(0x201D), QStringLiteral("\"")},  {QChar(0x201E), QStringLiteral("\"")},
        {QChar(0x2026), QStringLiteral("...")}, {QChar(0x2013), QStringLiteral("-")},
        {QChar(0x2014), QStringLiteral("-")},   {QChar(0x00A0), QStringLiteral(" ")},
    };
    return table;
}

const QStringList& REMOVE_PREFIXES() {
    static const QStringList prefixes = {
        QStringLiteral("difficulty:"),   QStringLiteral("tuning:"),
        QStringLiteral("capo:"),         QStringLiteral("tempo:"),
        QStringLiteral("key:"),          QStringLiteral("artist:"),
        QStringLiteral("album:"),        QStringLiteral("written by"),
        QStringLiteral("tabbed by"),     QStringLiteral("transcribed by"),
        QStringLiteral("submitted by"),  QStringLiteral("strumming"),
        QStringLiteral("fingerpicking"),
    };
    return prefixes;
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

// The shortest capture ends where a whitespace run starts: ending inside the run would
// leave a longer one. So only run starts need a look, each at a bounded stretch of text.
std::optional<QString> _title_part(QStringView line) {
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
            return trimmed(text.first(at)).toString();
        }
        at = skip_spaces(text, at);
    }
    return std::nullopt;
}

QStringList normalize_text(const QString& text, bool normalize_smart) {
    return normalize_text(text, normalize_smart, LineRules{});
}

QStringList normalize_text(const QString& text, bool normalize_smart, const LineRules& rules) {
    QString unified = unify_line_ends(text);
    if (normalize_smart) {
        replace_smart_characters(unified);
    }
    QStringList kept;
    bool inside_notice = false;
    for (const QStringView raw : QStringView(unified).split(u'\n')) {
        if (std::optional<QString> line = clean_line(raw, inside_notice, rules)) {
            kept.append(std::move(*line));
        }
    }
    return compact_blank_lines(kept);
}

QStringList remove_chord_lines(const QStringList& lines) {
    return remove_chord_lines(lines, LineRules{});
}

QStringList remove_chord_lines(const QStringList& lines, const LineRules& rules) {
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString& line : lines) {
        QString cleaned = chord_free_form(line);
        if (!is_chord_line(cleaned, rules)) {
            kept.append(std::move(cleaned));
        }
    }
    return kept;
}

} // namespace lirovan
