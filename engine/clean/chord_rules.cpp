/*
 * Applies the line tests under a chosen chord notation. For letters, the functions that take
 * LineRules hand over to their counterparts without rules. For other notations, headers may also
 * use the words in EXTRA_SECTION_WORDS, and tokens are judged by parse_chord instead of the letter
 * pattern. is_chord_line ties these together: trim, rule out headers, then weigh the tokens.
 */
#include "clean/chord_rules.h"

#include "clean/classify.h"
#include "text/unicode_text.h"

namespace lirovan {

namespace {

// The worded header of the English rule, with the section words of the other languages:
// an optional opening mark, the word, an optional number or "x" and number, an optional
// closing mark.
bool is_extra_section_label(QStringView text) {
    // One index walks the text and each optional part moves it on. For "(Estribillo x2)" it goes
    // to 1 after the mark, 11 after the word, 14 after the number and 15 after the closing mark,
    // which is the length, so the label matches.
    qsizetype at = 0;
    if (at < text.size() && QStringView(u"[(<").contains(text[at])) {
        at = skip_spaces(text, at + 1);
    }
    // Hyphens belong to the word, so "pre-coro" is looked up whole; a space or digit ends it.
    const qsizetype word_start = at;
    while (at < text.size() && (text[at].isLetter() || text[at] == u'-')) {
        ++at;
    }
    if (at == word_start || !EXTRA_SECTION_WORDS().contains(
                                text.sliced(word_start, at - word_start).toString().toLower())) {
        return false;
    }
    const qsizetype after_word = at;
    at = skip_spaces(text, at);
    // A number counts only after whitespace. In "coro2" the index stays at the digit and the last
    // test refuses the text.
    if (at > after_word) {
        qsizetype number = at;
        if (number < text.size() && text[number].toLower() == u'x') {
            ++number;
        }
        qsizetype digits = number;
        while (digits < text.size() && text[digits].isDigit()) {
            ++digits;
        }
        // Without digits the index stays before any "x", so "Coro x" is left with a remainder and
        // fails.
        if (digits > number) {
            at = skip_spaces(text, digits);
        }
    }
    if (at < text.size() && QStringView(u"])>:").contains(text[at])) {
        at = skip_spaces(text, at + 1);
    }
    // Anything left over means the line only begins with a section word: "Final" is a header,
    // "Final cut" is not.
    return at == text.size();
}

} // namespace

// Entries must be lowercase and free of spaces, since the label test lowercases one run of letters
// and hyphens before it looks here. Accents count in the comparison, hence both "pré-refrain" and
// "pre-refrain".
const QStringList& EXTRA_SECTION_WORDS() {
    static const QStringList words = {
        // nl
        QStringLiteral("couplet"), QStringLiteral("refrein"), QStringLiteral("brug"),
        QStringLiteral("tussenspel"), QStringLiteral("voorspel"), QStringLiteral("naspel"),
        QStringLiteral("pre-refrein"),
        // de
        QStringLiteral("strophe"), QStringLiteral("zwischenspiel"), QStringLiteral("vorspiel"),
        QStringLiteral("nachspiel"), QStringLiteral("schluss"),
        // fr
        QStringLiteral("pont"), QStringLiteral("pré-refrain"), QStringLiteral("pre-refrain"),
        // es
        QStringLiteral("verso"), QStringLiteral("estrofa"), QStringLiteral("estribillo"),
        QStringLiteral("coro"), QStringLiteral("puente"), QStringLiteral("pre-coro"),
        QStringLiteral("precoro"), QStringLiteral("interludio"), QStringLiteral("final"),
        // it
        QStringLiteral("strofa"), QStringLiteral("ritornello"), QStringLiteral("ponte"),
        QStringLiteral("pre-ritornello"), QStringLiteral("finale"),
        // pt_BR
        QStringLiteral("estrofe"), QStringLiteral("refrão"), QStringLiteral("pré-refrão"),
        QStringLiteral("interlúdio"),
        // every language
        QStringLiteral("coda")};
    return words;
}

bool is_section_line(QStringView line, const LineRules& rules) {
    if (is_section_line(line)) {
        return true;
    }
    // Trimmed because the label test expects its opening mark or word at index 0.
    return !rules.is_default() && is_extra_section_label(trimmed(line));
}

bool _token_is_chord(QStringView token, const LineRules& rules) {
    if (rules.is_default()) {
        return _token_is_chord(token);
    }
    const QStringView text = strip_edges(trimmed(token));
    // No filler is longer than "repeat"; longer tokens skip the lowercase copy.
    constexpr qsizetype LONGEST_FILLER = 6;
    // Fillers are tested before trailing decoration is stripped, which would cut the last dot off
    // "n.c.". LONGEST_FILLER must grow with the table, or a longer entry would not be found here.
    if (text.isEmpty() || is_punctuation_run(text) ||
        (text.size() <= LONGEST_FILLER && FILLER_TOKENS().contains(text.toString().toLower()))) {
        return true;
    }
    const QStringView bare = strip_trailing_decoration(text);
    // The case of the root is left to parse_chord; the uppercase test belongs to the letter rule
    // alone.
    return !bare.isEmpty() && parse_chord(bare, rules.chord_names).has_value();
}

bool _chord_tokens_dominate(QStringView line, const LineRules& rules) {
    if (rules.is_default()) {
        return _chord_tokens_dominate(line);
    }
    return chord_tokens_dominate(
        line, [&rules](QStringView token) { return _token_is_chord(token, rules); });
}

bool _chord_tokens_dominate(QStringView line, const LineRules& rules, TokenVerdicts& verdicts) {
    if (rules.is_default()) {
        return _chord_tokens_dominate(line, verdicts);
    }
    // The other notations judge a token whole (parse_chord), so the whole token is kept.
    return chord_tokens_dominate(line, [&rules, &verdicts](QStringView token) {
        // The verdict is stored for a token without its notation being passed along, so one
        // TokenVerdicts should serve a single notation.
        return verdicts.judged(token,
                               [&rules](QStringView same) { return _token_is_chord(same, rules); });
    });
}

bool is_chord_line(QStringView line, const LineRules& rules) {
    if (rules.is_default()) {
        return is_chord_line(line);
    }
    const QStringView text = trimmed(line);
    // The header test gets the same rules, so "Coro" is ruled out here before its tokens are
    // weighed.
    return !text.isEmpty() && !is_section_line(text, rules) && _chord_tokens_dominate(text, rules);
}

} // namespace lirovan
