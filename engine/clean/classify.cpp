#include "clean/classify.h"

#include "clean/matchers.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lirovan {

namespace {

bool starts_with_lowercase_letter(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    const char16_t first = text[0].unicode();
    if (first < 0x80) {
        return first >= u'a' && first <= u'z';
    }
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
        return QChar::isLower(QChar::surrogateToUcs4(text[0], text[1]));
    }
    return QChar::isLower(char32_t(first));
}

// The word tables as small arrays sorted by length, so a look-up compares only the entries
// of the text's own length, letter by letter, without a lowercase copy.
template <std::size_t N> class LowercaseTable {
public:
    explicit constexpr LowercaseTable(std::array<std::u16string_view, N> entries)
        : entries_(entries) {
        std::sort(entries_.begin(), entries_.end(),
                  [](std::u16string_view a, std::u16string_view b) { return a.size() < b.size(); });
    }

    bool has_lowercase_of(QStringView text) const {
        const auto size = std::size_t(text.size());
        if (size > entries_.back().size()) {
            return false; // most lines are longer than every entry
        }
        for (const std::u16string_view entry : entries_) {
            if (entry.size() > size) {
                break;
            }
            if (entry.size() == size &&
                lowercase_equals(text, QStringView(entry.data(), qsizetype(entry.size())))) {
                return true;
            }
        }
        return false;
    }

    QSet<QString> as_set() const {
        QSet<QString> set;
        for (const std::u16string_view entry : entries_) {
            set.insert(QString::fromUtf16(entry.data(), qsizetype(entry.size())));
        }
        return set;
    }

private:
    std::array<std::u16string_view, N> entries_;
};

constexpr LowercaseTable<19> SECTION_WORD_TABLE({
    u"pre chorus", u"pre-chorus", u"post chorus", u"post-chorus",  u"tab",
    u"lead",       u"riff",       u"solo",        u"tabs",         u"intro",
    u"outro",      u"verse",      u"bridge",      u"chords",       u"chorus",
    u"ending",     u"refrain",    u"interlude",   u"instrumental",
});

constexpr LowercaseTable<15> FILLER_TABLE({
    u"**",
    u"--",
    u"..",
    u"n.c.",
    u"*",
    u"-",
    u".",
    u"/",
    u"\\",
    u"nc",
    u"x2",
    u"x3",
    u"x4",
    u"repeat",
    u"...",
});

} // namespace

// Quantifiers are possessive where what follows can never continue the run (whitespace
// before a bracket or word, digits before a sign): each run then has one way to match, and
// long runs cannot make the engine retry every split. The languages are unchanged.
const QRegularExpression& SECTION_RE() {
    static const QRegularExpression pattern =
        whole_string_pattern(QStringLiteral(R"(\s*+\[[^\]]++\](?:\s++\([^)]*+\))?+\s*+)"));
    return pattern;
}

const QRegularExpression& SECTION_LABEL_RE() {
    static const QRegularExpression pattern = whole_string_pattern(
        QStringLiteral(R"(\s*+[\[(<]?+\s*+)"
                       R"((?:verse|chorus|refrain|bridge|intro|outro|solo|instrumental|interlude)"
                       R"(|pre(?:-| )?chorus|post(?:-| )?chorus|ending|lead|riff|tab|tabs))"
                       R"((?:\s++x?+\d++)?+\s*+[\])>:]?+\s*+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& CHORD_RE() {
    static const QRegularExpression pattern =
        whole_string_pattern(QStringLiteral(R"([A-G](?:#|b)?(?:m|min|maj|dim|aug|sus|add)?)"
                                            R"((?:\d++)?(?:[#b]\d++)?(?:[-+]\d++)?)"
                                            R"((?:/[A-G][#b]?)?(?:\([^)]*+\))?)"),
                             QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QSet<QString>& SECTION_WORDS() {
    static const QSet<QString> words = SECTION_WORD_TABLE.as_set();
    return words;
}

const QSet<QString>& FILLER_TOKENS() {
    static const QSet<QString> tokens = FILLER_TABLE.as_set();
    return tokens;
}

bool is_section_line(QStringView line) {
    const QStringView text = trimmed(line);
    if (text.isEmpty()) {
        return false;
    }
    if (!_may_be_section_line(text)) {
        return false;
    }
    return (text[0] == u'[' && _section_bracket_matches(text)) || _section_label_matches(text) ||
           SECTION_WORD_TABLE.has_lowercase_of(text);
}

namespace {

// Whether c is an ASCII letter that no filler starts with ("nc", "repeat", "x2", ...).
bool starts_no_filler(char16_t c) {
    const auto lower = char16_t(c | 0x20);
    return char16_t(lower - u'a') < 26 && lower != u'n' && lower != u'r' && lower != u'x';
}

// Whether c is a chord's root letter.
bool is_root(char16_t c) {
    return c >= u'A' && c <= u'G';
}

// _token_is_chord for a token without whitespace, as a line's split gives them.
bool split_token_is_chord(QStringView token) {
    // Most tokens are words or chord names. After such a letter, edge marks and decoration
    // can go from the token's end only, so the letter decides unless it is a root.
    if (!token.isEmpty() && starts_no_filler(token[0].unicode())) {
        return is_root(token[0].unicode()) &&
               _chord_name_matches(strip_trailing_decoration(strip_edges(token)));
    }
    // Most tokens have no edge mark; only those that do are stripped.
    const bool edged =
        !token.isEmpty() && (is_token_edge(token.front()) || is_token_edge(token.back()));
    const QStringView text = edged ? strip_edges(token) : token;
    if (text.isEmpty()) {
        return true;
    }
    // Fillers and punctuation runs start with a mark or with "n", "r" or "x"; a token that
    // starts otherwise (every chord name) needs no look-up.
    const char16_t first = text[0].unicode();
    if (is_punctuation_run_character(text[0]) || (first | 0x20) == u'n' || (first | 0x20) == u'r' ||
        (first | 0x20) == u'x') {
        if (FILLER_TABLE.has_lowercase_of(text) || is_punctuation_run(text)) {
            return true;
        }
    }
    const QStringView bare = strip_trailing_decoration(text);
    if (bare.isEmpty() || starts_with_lowercase_letter(bare)) {
        return false;
    }
    // Only an uppercase root can start a match now; most words stop here, unmatched.
    return is_root(bare[0].unicode()) && _chord_name_matches(bare);
}

} // namespace

bool _token_is_chord(QStringView token) {
    return split_token_is_chord(trimmed(token));
}

bool is_chord_line(QStringView line) {
    const QStringView text = trimmed(line);
    return !text.isEmpty() && !is_section_line(text) && _chord_tokens_dominate(text);
}

bool _chord_tokens_dominate(QStringView line) {
    return chord_tokens_dominate(line,
                                 [](QStringView token) { return split_token_is_chord(token); });
}

// A word is settled by its first letter unless that is a root; every other token is
// remembered whole, so that a song's chords are each judged once.
bool _chord_tokens_dominate(QStringView line, TokenVerdicts& verdicts) {
    return chord_tokens_dominate(line, [&verdicts](QStringView token) {
        const char16_t first = token[0].unicode();
        if (starts_no_filler(first) && !is_root(first)) {
            return false;
        }
        return verdicts.judged(token, split_token_is_chord);
    });
}

} // namespace lirovan
