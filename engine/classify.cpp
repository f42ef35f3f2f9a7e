/*
 * Tells chord lines and section headers from other text, one line at a time. is_chord_line trims
 * the line, rules out blanks and headers through is_section_line, then lets _chord_tokens_dominate
 * split the rest into words, which _token_is_chord judges one by one. Patterns and word tables are
 * static locals built on first use, and everything is passed as views into the caller's text, so a
 * lowercase copy is made only for texts short enough to be in a table.
 */
#include "classify.h"

#include "unicode_text.h"

#include <algorithm>

namespace lirovan {

namespace {

constexpr QStringView TOKEN_EDGE_CHARACTERS = u"|,;:";
constexpr QStringView PUNCTUATION_RUN_CHARACTERS = u".*-_/\\|";
constexpr QStringView TOKEN_DECORATION = u".*";

// An empty text passes, since no character fails; _token_is_chord deals with empty text before it
// asks.
bool made_of(QStringView text, QStringView characters) {
    for (const QChar c : text) {
        if (!characters.contains(c)) {
            return false;
        }
    }
    return true;
}

// Both loops stop where start meets end, so a token of edge marks alone, such as "||", comes out
// empty instead of running past its bounds.
QStringView strip_edges(QStringView token) {
    qsizetype start = 0;
    qsizetype end = token.size();
    while (start < end && TOKEN_EDGE_CHARACTERS.contains(token[start])) {
        ++start;
    }
    while (end > start && TOKEN_EDGE_CHARACTERS.contains(token[end - 1])) {
        --end;
    }
    return token.sliced(start, end - start);
}

// Works from the end only: "Am*" becomes "Am" and "G..." becomes "G", while a leading mark stays
// and later fails the root test.
QStringView strip_trailing_decoration(QStringView token) {
    qsizetype end = token.size();
    while (end > 0 && TOKEN_DECORATION.contains(token[end - 1])) {
        --end;
    }
    return token.first(end);
}

qsizetype longest_entry(const QSet<QString>& entries) {
    qsizetype longest = 0;
    for (const QString& entry : entries) {
        longest = std::max(longest, entry.size());
    }
    return longest;
}

bool starts_with_lowercase_letter(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    // A character outside the 16-bit range takes two units, so the pair is joined before its case
    // is asked.
    char32_t first = text[0].unicode();
    if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
        first = QChar::surrogateToUcs4(text[0], text[1]);
    }
    return QChar::isLower(first);
}

// Lowercasing never shortens a text, so a longer text cannot be an entry; this spares the
// lowercase copy of every long line and word.
bool lowercase_is_in(QStringView text, const QSet<QString>& entries, qsizetype longest) {
    return text.size() <= longest && entries.contains(text.toString().toLower());
}

bool is_section_word(QStringView text) {
    // Measured once from the table itself, so a longer entry added there needs no change here.
    static const qsizetype longest = longest_entry(SECTION_WORDS());
    return lowercase_is_in(text, SECTION_WORDS(), longest);
}

bool is_filler(QStringView token) {
    static const qsizetype longest = longest_entry(FILLER_TOKENS());
    return lowercase_is_in(token, FILLER_TOKENS(), longest);
}

} // namespace

// Quantifiers are possessive where what follows can never continue the run (whitespace
// before a bracket or word, digits before a sign): each run then has one way to match, and
// long runs cannot make the engine retry every split. The languages are unchanged.
const QRegularExpression& SECTION_RE() {
    static const QRegularExpression pattern =
        whole_string_pattern(QStringLiteral(R"(\s*+\[[^\]]++\](?:\s++\([^)]*+\))?+\s*+)"));
    return pattern;
}

// The opening and closing marks are independent, so "Verse 2:" and "(Chorus" both match. A number
// needs whitespace before it: "verse2" is no label.
const QRegularExpression& SECTION_LABEL_RE() {
    static const QRegularExpression pattern = whole_string_pattern(
        QStringLiteral(R"(\s*+[\[(<]?+\s*+)"
                       R"((?:verse|chorus|refrain|bridge|intro|outro|solo|instrumental|interlude)"
                       R"(|pre(?:-| )?chorus|post(?:-| )?chorus|ending|lead|riff|tab|tabs))"
                       R"((?:\s++x?+\d++)?+\s*+[\])>:]?+\s*+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The parts come in a fixed order: "F#m7b5" reads as F, #, m, 7, b5, while "Am7sus4" fails because
// "sus" may not follow the digits. Case is ignored here, so "am" matches too; _token_is_chord
// insists on the uppercase root.
const QRegularExpression& CHORD_RE() {
    static const QRegularExpression pattern =
        whole_string_pattern(QStringLiteral(R"([A-G](?:#|b)?(?:m|min|maj|dim|aug|sus|add)?)"
                                            R"((?:\d++)?(?:[#b]\d++)?(?:[-+]\d++)?)"
                                            R"((?:/[A-G][#b]?)?(?:\([^)]*+\))?)"),
                             QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Entries must be lowercase, as the look-up lowercases the text and compares it whole. "chords" is
// the one word that SECTION_LABEL_RE lacks, so "Chords" is a header but "Chords:" is not.
const QSet<QString>& SECTION_WORDS() {
    static const QSet<QString> words = {
        QStringLiteral("pre chorus"),   QStringLiteral("pre-chorus"), QStringLiteral("post chorus"),
        QStringLiteral("post-chorus"),  QStringLiteral("tab"),        QStringLiteral("lead"),
        QStringLiteral("riff"),         QStringLiteral("solo"),       QStringLiteral("tabs"),
        QStringLiteral("intro"),        QStringLiteral("outro"),      QStringLiteral("verse"),
        QStringLiteral("bridge"),       QStringLiteral("chords"),     QStringLiteral("chorus"),
        QStringLiteral("ending"),       QStringLiteral("refrain"),    QStringLiteral("interlude"),
        QStringLiteral("instrumental"),
    };
    return words;
}

// Entries must be lowercase and must not start or end with an edge mark, because those are
// stripped before the look-up. Repeat counts are listed singly: "x4" is a filler, "x5" is not.
const QSet<QString>& FILLER_TOKENS() {
    static const QSet<QString> tokens = {
        QStringLiteral("**"),   QStringLiteral("--"),     QStringLiteral(".."),
        QStringLiteral("n.c."), QStringLiteral("*"),      QStringLiteral("-"),
        QStringLiteral("."),    QStringLiteral("/"),      QStringLiteral("\\"),
        QStringLiteral("nc"),   QStringLiteral("x2"),     QStringLiteral("x3"),
        QStringLiteral("x4"),   QStringLiteral("repeat"), QStringLiteral("..."),
    };
    return tokens;
}

bool is_section_line(QStringView line) {
    const QStringView text = trimmed(line);
    if (text.isEmpty()) {
        return false;
    }
    return matches_whole(SECTION_RE(), text) || matches_whole(SECTION_LABEL_RE(), text) ||
           is_section_word(text);
}

bool _token_is_chord(QStringView token) {
    const QStringView text = strip_edges(trimmed(token));
    if (text.isEmpty()) {
        return true;
    }
    // Must run before the decoration goes: "n.c." would shrink to "n.c" and "*" to nothing, and
    // both would then be refused.
    if (is_filler(text) || made_of(text, PUNCTUATION_RUN_CHARACTERS)) {
        return true;
    }
    // So "|Am*|" is judged as "Am": the bars went as edges, the star goes here.
    const QStringView bare = strip_trailing_decoration(text);
    if (bare.isEmpty() || starts_with_lowercase_letter(bare)) {
        return false;
    }
    // Only an uppercase root can start a match now; most words stop here, unmatched.
    return bare[0] >= u'A' && bare[0] <= u'G' && matches_whole(CHORD_RE(), bare);
}

bool is_chord_line(QStringView line) {
    const QStringView text = trimmed(line);
    return !text.isEmpty() && !is_section_line(text) && _chord_tokens_dominate(text);
}

// With "Am G C D again" four of five tokens are chords, 20 >= 20, and the line passes; "Am G C
// again" gives 15 >= 16 and fails. At least one chord is required because a line of bars alone
// counts nothing, and 0 >= 0 would pass.
bool _chord_tokens_dominate(QStringView line) {
    qsizetype counted = 0;
    qsizetype chords = 0;
    for_each_word(line, [&](QStringView token) {
        // Bare bar lines and commas are left out of both counts, so "| Am | G |" is two chords out
        // of two; _token_is_chord would have counted them as chords.
        if (!made_of(token, TOKEN_EDGE_CHARACTERS)) {
            ++counted;
            chords += _token_is_chord(token) ? 1 : 0;
        }
    });
    // 0.8 as a ratio of integers, so that exactly four in five counts.
    return chords >= 1 && 5 * chords >= 4 * counted;
}

} // namespace lirovan
