#include "chords/chords.h"

#include "chords/keys.h"
#include "text/text_blocks.h"
#include "text/unicode_text.h"

#include <QList>
#include <algorithm>
#include <array>

namespace lirovan {

namespace {

constexpr char16_t LONG_S = 0x017F; // folds to "s" wherever letter case is ignored
constexpr QStringView TOKEN_EDGE_CHARACTERS = u"|,;:";
constexpr QStringView TOKEN_DECORATION = u".*";

constexpr std::array<QStringView, 12> SHARP_LETTERS = {u"C",  u"C#", u"D",  u"D#", u"E",  u"F",
                                                       u"F#", u"G",  u"G#", u"A",  u"A#", u"B"};
constexpr std::array<QStringView, 12> FLAT_LETTERS = {u"C",  u"Db", u"D",  u"Eb", u"E",  u"F",
                                                      u"Gb", u"G",  u"Ab", u"A",  u"Bb", u"B"};
constexpr std::array<QStringView, 12> SHARP_SYLLABLES = {
    u"Do", u"Do#", u"Re", u"Re#", u"Mi", u"Fa", u"Fa#", u"Sol", u"Sol#", u"La", u"La#", u"Si"};
constexpr std::array<QStringView, 12> FLAT_SYLLABLES = {
    u"Do", u"Reb", u"Re", u"Mib", u"Mi", u"Fa", u"Solb", u"Sol", u"Lab", u"La", u"Sib", u"Si"};

struct Syllable {
    QStringView name;
    int pitch;
};
// Longest first, so that "Sol" is not read as "S" + "ol".
constexpr std::array<Syllable, 7> SYLLABLES = {
    {{u"Sol", 7}, {u"Do", 0}, {u"Re", 2}, {u"Mi", 4}, {u"Fa", 5}, {u"La", 9}, {u"Si", 11}}};

int wrap_pitch(int pitch) {
    return ((pitch % 12) + 12) % 12;
}

char16_t folded(QChar c) {
    const char16_t unit = c.unicode();
    if (unit == LONG_S) {
        return u's';
    }
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

bool starts_with_folded(QStringView text, qsizetype at, QStringView lowercase_word) {
    if (text.size() - at < lowercase_word.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lowercase_word.size(); ++i) {
        if (folded(text[at + i]) != lowercase_word[i].unicode()) {
            return false;
        }
    }
    return true;
}

// Length of the decimal digit run at `at` (any script, surrogate pairs included), in UTF-16
// units.
qsizetype digits_at(QStringView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size()) {
        if (text[end].isHighSurrogate() && end + 1 < text.size() &&
            text[end + 1].isLowSurrogate()) {
            if (!QChar::isDigit(QChar::surrogateToUcs4(text[end], text[end + 1]))) {
                break;
            }
            end += 2;
        } else if (text[end].isDigit()) {
            ++end;
        } else {
            break;
        }
    }
    return end - at;
}

bool is_at(QStringView text, qsizetype at, QChar c) {
    return at < text.size() && text[at] == c;
}

bool one_of_at(QStringView text, qsizetype at, QStringView characters) {
    return at < text.size() && characters.contains(text[at]);
}

// A syllable as sites write it: "Sol" or "SOL", never "sol" or "SoL". Compared unit by unit,
// since this runs for every token of every line.
bool written_as(QStringView written, QStringView syllable) {
    if (written.size() != syllable.size() || written[0] != syllable[0]) {
        return false;
    }
    bool as_is = true;
    bool capitals = true;
    for (qsizetype i = 1; i < written.size(); ++i) {
        const char16_t lower = syllable[i].unicode();
        as_is = as_is && written[i] == lower;
        capitals = capitals && written[i].unicode() == char16_t(lower - (u'a' - u'A'));
    }
    return as_is || capitals;
}

int letter_pitch(char16_t upper, NoteName::Kind kind) {
    switch (upper) {
    case u'C':
        return 0;
    case u'D':
        return 2;
    case u'E':
        return 4;
    case u'F':
        return 5;
    case u'G':
        return 7;
    case u'A':
        return 9;
    case u'B':
        return kind == NoteName::Kind::german ? 10 : 11;
    default:
        return 11; // the German H
    }
}

int accidental_shift(QStringView accidental) {
    if (accidental.isEmpty()) {
        return 0;
    }
    if (accidental == u"is") {
        return 1;
    }
    if (accidental == u"es" || accidental == u"s") {
        return -1;
    }
    const int sign = accidental[0] == u'#' ? 1 : -1;
    return sign * int(accidental.size()); // "bb" and "##" are double signs
}

// The German names' endings: "is" raises (Cis, Fis, His), "es" lowers (Des, Ges) and so
// does a bare "s" after the vowels (Es, As, not the "s" of "Asus4"). Their length at `end`,
// after the letter at `at`; 0 when there is none.
qsizetype german_accidental_length(QStringView text, qsizetype at, qsizetype end,
                                   NoteName::Kind kind) {
    if (kind != NoteName::Kind::german) {
        return 0;
    }
    const char16_t letter = text[at].toUpper().unicode();
    const QStringView rest = text.sliced(end);
    if (rest.startsWith(u"is") && letter != u'B') {
        return 2;
    }
    if (rest.startsWith(u"es") && QStringView(u"CDFG").contains(QChar(letter))) {
        return 2;
    }
    const bool vowel = letter == u'E' || letter == u'A';
    return vowel && rest.startsWith(u's') && !rest.startsWith(u"sus") ? 1 : 0;
}

// Which root notations a chord may be written in, and whether the letter rule alone applies.
struct Grammar {
    NoteName::Kind kind = NoteName::Kind::letter;
    bool strict = true; // today's letter rule: case ignored after the root
};

// A note at `at`: the root letter or syllable and an optional accidental. The root of a chord
// must be a capital; the letter rule also takes a lowercase bass and a capital "B" for flat.
std::optional<NoteName> note_at(QStringView text, qsizetype& at, const Grammar& grammar,
                                bool is_bass) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    NoteName note;
    note.kind = grammar.kind;
    qsizetype end = at;
    if (grammar.kind == NoteName::Kind::latin) {
        for (const Syllable& syllable : SYLLABLES) {
            const QStringView written =
                text.sliced(at).first(std::min<qsizetype>(syllable.name.size(), text.size() - at));
            if (written_as(written, syllable.name)) {
                note.name = written.toString();
                note.pitch = syllable.pitch;
                end = at + written.size();
                break;
            }
        }
        if (note.name.isEmpty()) {
            return std::nullopt;
        }
    } else {
        const char16_t c = text[at].unicode();
        const char16_t last = grammar.kind == NoteName::Kind::german ? u'H' : u'G';
        const bool lowercase_allowed = is_bass && grammar.strict;
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
        if (upper < u'A' || upper > last || (upper != c && !lowercase_allowed)) {
            return std::nullopt;
        }
        note.name = QString(QChar(c));
        note.pitch = letter_pitch(upper, grammar.kind);
        end = at + 1;
    }
    const QStringView accidentals = grammar.strict ? QStringView(u"#bB") : QStringView(u"#b");
    if (const qsizetype word = german_accidental_length(text, at, end, grammar.kind); word > 0) {
        note.accidental = text.sliced(end, word).toString();
        end += word;
    } else if (one_of_at(text, end, accidentals)) {
        // Past the letter rule a doubled sign is a double flat or sharp ("Bbb", "F##").
        const bool doubled = !grammar.strict && is_at(text, end + 1, text[end]);
        note.accidental = text.sliced(end, doubled ? 2 : 1).toString();
        end += doubled ? 2 : 1;
    }
    // A German site writing "Bb" means the B flat its plain "B" stands for.
    const bool german_b_flat = note.kind == NoteName::Kind::german &&
                               note.name.compare(u"B", Qt::CaseInsensitive) == 0 &&
                               accidental_shift(note.accidental) < 0;
    note.pitch = wrap_pitch(note.pitch + (german_b_flat ? 0 : accidental_shift(note.accidental)));
    at = end;
    return note;
}

// Today's letter rule after the root, letter case ignored: quality, extension, altered note,
// added or lowered note; then the bass and a remark are read by the caller.
qsizetype strict_rest_end(QStringView text, qsizetype at) {
    static constexpr std::array<QStringView, 7> QUALITIES = {u"min", u"maj", u"dim", u"aug",
                                                             u"sus", u"add", u"m"};
    for (const QStringView quality : QUALITIES) {
        if (starts_with_folded(text, at, quality)) {
            at += quality.size();
            break;
        }
    }
    at += digits_at(text, at);
    if (one_of_at(text, at, u"#bB") && digits_at(text, at + 1) > 0) {
        at += 1 + digits_at(text, at + 1);
    }
    if (one_of_at(text, at, u"-+") && digits_at(text, at + 1) > 0) {
        at += 1 + digits_at(text, at + 1);
    }
    return at;
}

// One piece of a chord name past the letter rule; returns where it ends, or -1.
qsizetype piece_end(QStringView text, qsizetype at, bool first) {
    static constexpr std::array<QStringView, 8> WORDS = {u"moll", u"omit", u"maj", u"min",
                                                         u"dim",  u"aug",  u"sus", u"add"};
    const QChar c = text[at];
    const qsizetype digits_after = digits_at(text, at + 1);
    if (c == u'(') {
        const qsizetype close = text.indexOf(u')', at + 1);
        return close < 0 ? -1 : close + 1;
    }
    if (const qsizetype digits = digits_at(text, at); digits > 0) {
        return at + digits;
    }
    if (QStringView(u"#b+-").contains(c) && digits_after > 0) {
        return at + 1 + digits_after;
    }
    for (const QStringView word : WORDS) {
        const bool needs_number = word == u"add" || word == u"omit";
        const bool only_first = word == u"min" || word == u"moll";
        if (starts_with_folded(text, at, word) && (!only_first || first) &&
            (!needs_number || digits_at(text, at + word.size()) > 0)) {
            return at + word.size();
        }
    }
    if (first && starts_with_folded(text, at, u"mi")) {
        return at + 2;
    }
    // A capital M marks a major seventh anywhere ("C7M"); a small m or a minus is minor and
    // comes first.
    if (c == u'M' || (first && (c == u'm' || c == u'-'))) {
        return at + 1;
    }
    return QStringView(u"+°øΔ").contains(c) ? at + 1 : -1;
}

// The common forms chord sites write beyond the letter rule: 7sus4, 6/9, 6add9, maj7#11,
// m7b5, 7b9, ø, °, +, "7M", a parenthesised group anywhere. Ends before the bass; -1 when a
// piece belongs to no form.
qsizetype extended_rest_end(QStringView text, qsizetype at) {
    bool first = true;
    while (at < text.size()) {
        if (text[at] == u'/') {
            const qsizetype digits = digits_at(text, at + 1);
            if (digits == 0) {
                break; // the bass
            }
            at += 1 + digits; // 6/9, 7/9
        } else {
            at = piece_end(text, at, first);
            if (at < 0) {
                return -1;
            }
        }
        first = false;
    }
    return at;
}

std::optional<ChordName> parse_with(QStringView token, const Grammar& grammar) {
    qsizetype at = 0;
    std::optional<NoteName> root = note_at(token, at, grammar, false);
    if (!root) {
        return std::nullopt;
    }
    const qsizetype rest_start = at;
    const qsizetype rest_end =
        grammar.strict ? strict_rest_end(token, at) : extended_rest_end(token, at);
    if (rest_end < 0) {
        return std::nullopt;
    }
    ChordName chord;
    chord.root = *root;
    chord.rest = token.sliced(rest_start, rest_end - rest_start).toString();
    at = rest_end;
    if (is_at(token, at, u'/')) {
        ++at;
        std::optional<NoteName> bass = note_at(token, at, grammar, true);
        if (!bass && grammar.kind == NoteName::Kind::latin) {
            bass = note_at(token, at, Grammar{NoteName::Kind::letter, false}, true);
        }
        if (!bass) {
            return std::nullopt;
        }
        chord.bass = *bass;
    }
    if (is_at(token, at, u'(')) {
        const qsizetype close = token.indexOf(u')', at + 1);
        if (close != token.size() - 1) {
            return std::nullopt;
        }
        chord.after_bass = token.sliced(at).toString();
        at = token.size();
    }
    if (at != token.size()) {
        return std::nullopt;
    }
    return chord;
}

// The letter case the source used: a lowercase bass stays lowercase, "SOL" stays capitals.
QString case_like(QStringView name, const NoteName& like) {
    if (!like.name.isEmpty() && like.name[0].isLower()) {
        return name.toString().toLower();
    }
    if (like.name.size() > 1 && like.name[1].isUpper()) {
        return name.toString().toUpper();
    }
    return name.toString();
}

// Every token's position: start in UTF-16 units and column in code points.
struct Token {
    QStringView text;
    qsizetype start = 0;
};

QList<Token> tokens_of(QStringView line) {
    QList<Token> tokens;
    for_each_word(line, [&](QStringView word) {
        tokens.append(Token{word, word.data() - line.data()});
    });
    return tokens;
}

// Where the chord name of a token lies: its edge marks and trailing decoration set aside.
struct BareToken {
    qsizetype start = 0;
    qsizetype end = 0;
};

BareToken bare_of(QStringView token) {
    qsizetype start = 0;
    qsizetype end = token.size();
    while (start < end && TOKEN_EDGE_CHARACTERS.contains(token[start])) {
        ++start;
    }
    // In any order: "A,." and "A.," both end a list with a chord.
    while (end > start && (TOKEN_EDGE_CHARACTERS.contains(token[end - 1]) ||
                           TOKEN_DECORATION.contains(token[end - 1]))) {
        --end;
    }
    return BareToken{start, end};
}

// The token with its chord moved; other tokens come back unchanged.
// "D-Dsus": chords played one after the other, written as one token joined by dashes.
// Nothing when a part is no chord.
std::optional<QList<ChordName>> chord_run(QStringView run, ChordNames names) {
    if (!run.contains(u'-')) {
        return std::nullopt;
    }
    QList<ChordName> chords;
    for (const QStringView part : run.split(u'-')) {
        std::optional<ChordName> chord = read_chord(part, names);
        if (!chord) {
            return std::nullopt;
        }
        chords.append(std::move(*chord));
    }
    return chords;
}

// Each chord of a run moves.
std::optional<QString> moved_run(QStringView run, int semitones, const ChordWriting& writing,
                                 ChordNames names) {
    const std::optional<QList<ChordName>> chords = chord_run(run, names);
    if (!chords) {
        return std::nullopt;
    }
    QStringList moved;
    for (const ChordName& chord : *chords) {
        moved.append(move_chord(chord, semitones, writing).text());
    }
    return moved.join(u'-');
}

QString moved_token(QStringView token, int semitones, const ChordWriting& writing,
                    ChordNames names) {
    const BareToken bare = bare_of(token);
    const QStringView name = token.sliced(bare.start, bare.end - bare.start);
    const std::optional<ChordName> chord = read_chord(name, names);
    const std::optional<QString> moved =
        chord ? std::optional<QString>(move_chord(*chord, semitones, writing).text())
              : moved_run(name, semitones, writing, names);
    if (!moved) {
        return token.toString();
    }
    return token.first(bare.start).toString() + *moved + token.sliced(bare.end).toString();
}

bool is_word_end(QStringView text, qsizetype at) {
    return at >= text.size() || !(text[at].isLetterOrNumber());
}

// A whole number with its ordinal ending ("2", "2nd", "3rd", "2e", "2ème", "2º", "2.") or a
// Roman numeral; -1 when the word is neither.
int fret_number(QStringView word) {
    static const QStringList ROMAN = {
        QStringLiteral("i"),  QStringLiteral("ii"), QStringLiteral("iii"), QStringLiteral("iv"),
        QStringLiteral("v"),  QStringLiteral("vi"), QStringLiteral("vii"), QStringLiteral("viii"),
        QStringLiteral("ix"), QStringLiteral("x"),  QStringLiteral("xi")};
    static const QStringList ORDINALS = {QString(),
                                         QStringLiteral("st"),
                                         QStringLiteral("nd"),
                                         QStringLiteral("rd"),
                                         QStringLiteral("th"),
                                         QStringLiteral("e"),
                                         QStringLiteral("er"),
                                         QStringLiteral("ère"),
                                         QStringLiteral("ème"),
                                         QStringLiteral("eme"),
                                         QStringLiteral("de"),
                                         QStringLiteral("ste"),
                                         QStringLiteral("º"),
                                         QStringLiteral("°"),
                                         QStringLiteral("ª"),
                                         QStringLiteral("o"),
                                         QStringLiteral("a"),
                                         QStringLiteral(".")};
    qsizetype digits = 0;
    while (digits < word.size() && word[digits] >= u'0' && word[digits] <= u'9') {
        ++digits;
    }
    if (digits == 0) {
        const qsizetype roman = ROMAN.indexOf(word.toString());
        return roman < 0 ? -1 : int(roman) + 1;
    }
    if (digits > 2 || !ORDINALS.contains(word.sliced(digits).toString())) {
        return -1;
    }
    return word.first(digits).toInt();
}

// The fret a capo line states, after its capo word; -1 when the line is no capo line.
int capo_after_word(QStringView rest) {
    static const QStringList FILLERS = {
        // en, nl, de, fr, es, it, pt
        QStringLiteral("on"),     QStringLiteral("at"),     QStringLiteral("the"),
        QStringLiteral("fret"),   QStringLiteral("in"),     QStringLiteral("op"),
        QStringLiteral("de"),     QStringLiteral("het"),    QStringLiteral("positie"),
        QStringLiteral("im"),     QStringLiteral("am"),     QStringLiteral("auf"),
        QStringLiteral("dem"),    QStringLiteral("bund"),   QStringLiteral("en"),
        QStringLiteral("sur"),    QStringLiteral("la"),     QStringLiteral("le"),
        QStringLiteral("case"),   QStringLiteral("frette"), QStringLiteral("el"),
        QStringLiteral("traste"), QStringLiteral("al"),     QStringLiteral("sul"),
        QStringLiteral("tasto"),  QStringLiteral("na"),     QStringLiteral("no"),
        QStringLiteral("em"),     QStringLiteral("a"),      QStringLiteral("casa"),
        QStringLiteral("to"),     QStringLiteral("fr")};
    static const QStringList NONE = {
        QStringLiteral("none"),   QStringLiteral("geen"),    QStringLiteral("kein"),
        QStringLiteral("keiner"), QStringLiteral("ohne"),    QStringLiteral("sans"),
        QStringLiteral("aucun"),  QStringLiteral("sin"),     QStringLiteral("ninguna"),
        QStringLiteral("senza"),  QStringLiteral("nessuno"), QStringLiteral("sem"),
        QStringLiteral("nenhum")};
    constexpr int MOST_WORDS = 6;
    qsizetype at = 0;
    for (int words = 0; words < MOST_WORDS; ++words) {
        while (at < rest.size() &&
               (is_space(rest[at]) || QStringView(u":-=,").contains(rest[at]))) {
            ++at;
        }
        qsizetype end = at;
        while (end < rest.size() && !is_space(rest[end]) &&
               !QStringView(u":-=,)]").contains(rest[end])) {
            ++end;
        }
        if (end == at) {
            return -1;
        }
        const QString word = rest.sliced(at, end - at).toString().toLower();
        const int fret = fret_number(word);
        if (fret >= 0) {
            return fret;
        }
        if (NONE.contains(word)) {
            return 0; // "Capo: none" states that there is none
        }
        if (!FILLERS.contains(word)) {
            return -1;
        }
        at = end;
    }
    return -1;
}

constexpr std::array<QStringView, 7> CAPO_WORDS = {
    u"capodastre", u"capotraste", u"capotasto", u"kapodaster", u"cejilla", u"capo", u"kapo"};

// Every capo word begins so, in lowercase.
constexpr bool begins_as_capo_word(char16_t first, char16_t second) {
    return (first == u'c' && (second == u'a' || second == u'e')) ||
           (first == u'k' && second == u'a');
}

static_assert(std::all_of(CAPO_WORDS.begin(), CAPO_WORDS.end(),
                          [](QStringView word) {
                              return begins_as_capo_word(word[0].unicode(), word[1].unicode());
                          }),
              "begins_as_capo_word knows how every capo word begins");

// Whether a line whose first character that is no space is at `at` can be a capo line: it
// begins, perhaps after a bracket, as a capo word does. Most lines fail at once, among them
// the many chord lines that begin with C.
bool may_be_capo_line(QStringView text, qsizetype at) {
    if (at < text.size() && (text[at] == u'[' || text[at] == u'(')) {
        ++at;
    }
    return at + 1 < text.size() && begins_as_capo_word(folded(text[at]), folded(text[at + 1]));
}

int capo_of_line(QStringView line) {
    QStringView text = trimmed(line);
    if (!text.isEmpty() && (text[0] == u'[' || text[0] == u'(')) {
        text = text.sliced(1);
    }
    if (text.isEmpty() || (folded(text[0]) != u'c' && folded(text[0]) != u'k')) {
        return -1;
    }
    for (const QStringView word : CAPO_WORDS) {
        if (starts_with_folded(text, 0, word) && is_word_end(text, word.size())) {
            return capo_after_word(text.sliced(word.size()));
        }
    }
    return -1;
}

std::optional<Key> key_of_line(QStringView line, ChordNames names) {
    static constexpr std::array<QStringView, 10> KEY_WORDS = {
        u"key",      u"tonart",   u"tonalité",  u"tonalite", u"tonalidad",
        u"tonalità", u"tonalita", u"toonsoort", u"toonaard", u"tom"};
    static const QStringList MINOR = {QStringLiteral("minor"), QStringLiteral("moll"),
                                      QStringLiteral("menor"), QStringLiteral("mineur"),
                                      QStringLiteral("minore")};
    QStringView text = trimmed(line);
    if (!text.isEmpty() && text[0] == u'[') {
        text = text.sliced(1);
    }
    if (text.isEmpty() || (text[0].toLower() != u'k' && text[0].toLower() != u't')) {
        return std::nullopt;
    }
    const QString lower = text.first(std::min<qsizetype>(text.size(), 12)).toString().toLower();
    for (const QStringView word : KEY_WORDS) {
        if (!lower.startsWith(word)) {
            continue;
        }
        QStringView rest = trimmed(text.sliced(word.size()));
        if (!rest.startsWith(u':')) {
            return std::nullopt;
        }
        const QList<QStringView> words = split_at_whitespace(rest.sliced(1));
        if (words.isEmpty()) {
            return std::nullopt;
        }
        QStringView name = words[0];
        while (!name.isEmpty() && QStringView(u"]),.;").contains(name.back())) {
            name.chop(1);
        }
        const std::optional<ChordName> chord = parse_chord(name, names);
        if (!chord) {
            return std::nullopt;
        }
        Key key = key_of(*chord);
        if (words.size() > 1 && MINOR.contains(words[1].toString().toLower())) {
            key.minor = true;
        }
        return key;
    }
    return std::nullopt;
}

template <typename Visit> void for_each_line(QStringView text, Visit visit) {
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r' &&
               text[end] != u'\f') {
            ++end;
        }
        if (visit(text.sliced(start, end - start))) {
            return;
        }
        start = end + 1;
    }
}

} // namespace

std::optional<ChordNames> chord_names_from(QStringView name) {
    for (const ChordNames names : {ChordNames::letters, ChordNames::letters_extended,
                                   ChordNames::german, ChordNames::latin}) {
        if (name == chord_names_name(names)) {
            return names;
        }
    }
    return std::nullopt;
}

QString chord_names_name(ChordNames names) {
    switch (names) {
    case ChordNames::letters_extended:
        return QStringLiteral("letters-extended");
    case ChordNames::german:
        return QStringLiteral("german");
    case ChordNames::latin:
        return QStringLiteral("latin");
    case ChordNames::letters:
        break;
    }
    return QStringLiteral("letters");
}

std::optional<Spelling> spelling_from(QStringView name) {
    for (const Spelling spelling : {Spelling::automatic, Spelling::sharps, Spelling::flats}) {
        if (name == spelling_name(spelling)) {
            return spelling;
        }
    }
    return std::nullopt;
}

QString spelling_name(Spelling spelling) {
    switch (spelling) {
    case Spelling::sharps:
        return QStringLiteral("sharps");
    case Spelling::flats:
        return QStringLiteral("flats");
    case Spelling::automatic:
        break;
    }
    return QStringLiteral("auto");
}

namespace {

// An alteration straight after a plain root would read as the root's sign: B with b5 is
// written B(b5), not Bb5, and F with B2 F(B2), as the letter rule takes a capital B for a
// flat there too. A parsed chord never has one there, so nothing read changes.
QString written_rest(const NoteName& root, const QString& rest) {
    if (!root.accidental.isEmpty() || rest.isEmpty() ||
        !QStringView(u"bB#\u266D\u266F").contains(rest[0])) {
        return rest;
    }
    qsizetype end = 1;
    while (end < rest.size() && rest[end].isDigit()) {
        ++end;
    }
    return u'(' + rest.first(end) + u')' + rest.sliced(end);
}

} // namespace

QString ChordName::text() const {
    QString written = root.name + root.accidental + written_rest(root, rest);
    if (bass) {
        written += u'/' + bass->name + bass->accidental;
    }
    return written + after_bass;
}

bool ChordName::is_minor() const {
    if (rest.startsWith(u'-')) {
        return rest.size() == 1 || !rest[1].isDigit();
    }
    return rest.startsWith(u'm') && !rest.startsWith(QStringLiteral("maj"));
}

std::optional<ChordName> parse_chord(QStringView token, ChordNames names) {
    switch (names) {
    case ChordNames::letters:
        return parse_with(token, Grammar{NoteName::Kind::letter, true});
    case ChordNames::letters_extended:
    case ChordNames::german: {
        const NoteName::Kind kind =
            names == ChordNames::german ? NoteName::Kind::german : NoteName::Kind::letter;
        if (std::optional<ChordName> chord = parse_with(token, Grammar{kind, true})) {
            return chord;
        }
        return parse_with(token, Grammar{kind, false});
    }
    case ChordNames::latin:
        if (std::optional<ChordName> chord =
                parse_with(token, Grammar{NoteName::Kind::latin, false})) {
            return chord;
        }
        return parse_chord(token, ChordNames::letters_extended);
    }
    return std::nullopt;
}

NoteName spell_note(int pitch, Spelling spelling, const NoteName& like) {
    pitch = wrap_pitch(pitch);
    const bool flats = spelling == Spelling::flats;
    QStringView name;
    if (like.kind == NoteName::Kind::latin) {
        name = flats ? FLAT_SYLLABLES[pitch] : SHARP_SYLLABLES[pitch];
    } else if (like.kind == NoteName::Kind::german && pitch == 11) {
        name = u"H";
    } else if (like.kind == NoteName::Kind::german && pitch == 10 && flats) {
        name = u"B";
    } else {
        name = flats ? FLAT_LETTERS[pitch] : SHARP_LETTERS[pitch];
    }
    // No plain note name ends in a sign, so a final "#" or "b" is always the accidental.
    const qsizetype split =
        name.endsWith(u'#') || name.endsWith(u'b') ? name.size() - 1 : name.size();
    NoteName note;
    note.kind = like.kind;
    note.pitch = pitch;
    note.name = case_like(name.first(split), like);
    note.accidental = name.sliced(split).toString();
    return note;
}

std::optional<QString> transpose_chord_run(QStringView run, int semitones, Spelling spelling,
                                           ChordNames names) {
    return moved_run(run, semitones, ChordWriting{spelling, {}}, names);
}

ChordName transpose_chord(const ChordName& chord, int semitones, Spelling spelling) {
    ChordName moved = chord;
    moved.root = spell_note(chord.root.pitch + semitones, spelling, chord.root);
    if (chord.bass) {
        moved.bass = spell_note(chord.bass->pitch + semitones, spelling, *chord.bass);
    }
    return moved;
}

Spelling spelling_for_key(int key_pitch, bool minor) {
    return signature_of(Key{key_pitch, minor});
}

Key key_of(const ChordName& chord) {
    return Key{chord.root.pitch, chord.is_minor()};
}

namespace {

// A German note with its sign written as the names say it: F# as Fis, Eb as Es, Ab as As.
NoteName in_german_words(NoteName note) {
    if (note.kind != NoteName::Kind::german || note.accidental.isEmpty()) {
        return note;
    }
    const char16_t letter = note.name[0].toUpper().unicode();
    if (note.accidental == u"#") {
        note.accidental = QStringLiteral("is");
    } else if (note.accidental == u"b") {
        note.accidental =
            letter == u'E' || letter == u'A' ? QStringLiteral("s") : QStringLiteral("es");
    }
    return note;
}

ChordName spelled_move(const ChordName& chord, int semitones, const ChordWriting& writing) {
    if (writing.spelling != Spelling::automatic) {
        return transpose_chord(chord, semitones, writing.spelling);
    }
    if (semitones % 12 == 0) {
        return chord; // written in another notation only: the song's own spelling stays
    }
    ChordName moved = chord;
    moved.root = spell_in_key(chord.root.pitch + semitones, writing.key, chord.root);
    if (chord.bass) {
        moved.bass = spell_bass_in_key(chord.bass->pitch + semitones, chord.root.pitch + semitones,
                                       writing.key, *chord.bass);
    }
    return moved;
}

} // namespace

ChordName move_chord(const ChordName& chord, int semitones, const ChordWriting& writing) {
    ChordName moved = spelled_move(chord, semitones, writing);
    if (writing.german_words) {
        moved.root = in_german_words(moved.root);
        if (moved.bass) {
            moved.bass = in_german_words(*moved.bass);
        }
    }
    if (writing.written == WrittenChords::nashville) {
        moved.root = NoteName{nashville_degree(moved.root.pitch, writing.key),
                              {},
                              moved.root.pitch,
                              NoteName::Kind::letter};
        if (moved.bass) {
            moved.bass = NoteName{nashville_degree(moved.bass->pitch, writing.key),
                                  {},
                                  moved.bass->pitch,
                                  NoteName::Kind::letter};
        }
    } else if (writing.written != WrittenChords::as_read) {
        moved.root = written_as(moved.root, writing.written);
        if (moved.bass) {
            moved.bass = written_as(*moved.bass, writing.written);
        }
    }
    return moved;
}

namespace {

// The letter (C ... B) and the sign (-2 ... 2) a note is written with, in any notation.
struct LetterAndSign {
    char16_t letter = u'C';
    int sign = 0;
};

LetterAndSign letter_and_sign(const NoteName& note) {
    static constexpr std::array<char16_t, 12> NATURALS = {u'C', 0,    u'D', 0,    u'E', u'F',
                                                          0,    u'G', 0,    u'A', 0,    u'B'};
    int sign = note.accidental == u"B" ? -1 : accidental_shift(note.accidental);
    // The German B is the B flat, written without a sign.
    const bool german_b =
        note.kind == NoteName::Kind::german && note.name.compare(u"B", Qt::CaseInsensitive) == 0;
    if (german_b) {
        sign = -1;
    }
    const char16_t natural = NATURALS[wrap_pitch(note.pitch - sign)];
    if (natural == 0) { // no sign reaches a natural note: take the sharp
        return LetterAndSign{NATURALS[wrap_pitch(note.pitch - 1)], 1};
    }
    return LetterAndSign{natural, sign};
}

QString signs(int sign) {
    return QString(std::abs(sign), sign > 0 ? u'#' : u'b');
}

} // namespace

NoteName written_as(const NoteName& note, WrittenChords written) {
    static constexpr std::array<std::pair<char16_t, QStringView>, 7> SYLLABLE_OF = {
        {{u'C', u"Do"},
         {u'D', u"Re"},
         {u'E', u"Mi"},
         {u'F', u"Fa"},
         {u'G', u"Sol"},
         {u'A', u"La"},
         {u'B', u"Si"}}};
    const LetterAndSign spelled = letter_and_sign(note);
    NoteName result;
    result.pitch = note.pitch;
    switch (written) {
    case WrittenChords::latin:
        result.kind = NoteName::Kind::latin;
        for (const auto& [letter, syllable] : SYLLABLE_OF) {
            if (letter == spelled.letter) {
                result.name = syllable.toString();
            }
        }
        result.accidental = signs(spelled.sign);
        return result;
    case WrittenChords::german:
        result.kind = NoteName::Kind::german;
        if (spelled.letter == u'B' && spelled.sign <= 0) {
            result.name = spelled.sign == 0 ? QStringLiteral("H") : QStringLiteral("B");
            result.accidental = spelled.sign == 0 ? QString() : signs(spelled.sign + 1);
            return result;
        }
        result.name = QString(QChar(spelled.letter));
        result.accidental = signs(spelled.sign);
        return in_german_words(result);
    default:
        result.kind = NoteName::Kind::letter;
        result.name = QString(QChar(spelled.letter));
        result.accidental = signs(spelled.sign);
        return result;
    }
}

QString nashville_degree(int pitch, const Key& key) {
    static constexpr std::array<QStringView, 12> DEGREES = {
        u"1", u"b2", u"2", u"b3", u"3", u"4", u"#4", u"5", u"b6", u"6", u"b7", u"7"};
    return DEGREES[wrap_pitch(pitch - key.pitch)].toString();
}

std::optional<WrittenChords> written_chords_from(QStringView name) {
    for (const WrittenChords written :
         {WrittenChords::as_read, WrittenChords::letters, WrittenChords::latin,
          WrittenChords::german, WrittenChords::nashville}) {
        if (name == written_chords_name(written)) {
            return written;
        }
    }
    return std::nullopt;
}

QString written_chords_name(WrittenChords written) {
    switch (written) {
    case WrittenChords::letters:
        return QStringLiteral("letters");
    case WrittenChords::latin:
        return QStringLiteral("latin");
    case WrittenChords::german:
        return QStringLiteral("german");
    case WrittenChords::nashville:
        return QStringLiteral("nashville");
    case WrittenChords::as_read:
        break;
    }
    return QStringLiteral("as-read");
}

bool NoteName::in_german_words() const {
    return kind == Kind::german &&
           (accidental == u"is" || accidental == u"es" || accidental == u"s");
}

std::optional<ChordName> read_chord(QStringView token, ChordNames names) {
    if (names == ChordNames::letters) {
        if (std::optional<ChordName> chord = parse_chord(token, names)) {
            return chord;
        }
        return parse_chord(token, ChordNames::letters_extended);
    }
    return parse_chord(token, names);
}

QList<ChordName> chords_of_line(QStringView line, ChordNames names) {
    QList<ChordName> chords;
    for (const Token& token : tokens_of(line)) {
        const BareToken bare = bare_of(token.text);
        const QStringView name = token.text.sliced(bare.start, bare.end - bare.start);
        if (std::optional<ChordName> chord = read_chord(name, names)) {
            chords.append(std::move(*chord));
        } else if (const std::optional<QList<ChordName>> run = chord_run(name, names)) {
            chords.append(*run);
        }
    }
    return chords;
}

TransposedLine transpose_chord_line(QStringView line, int semitones, Spelling spelling,
                                    ChordNames names) {
    return move_chord_line(line, semitones, ChordWriting{spelling, {}}, names);
}

TransposedLine move_chord_line(QStringView line, int semitones, const ChordWriting& writing,
                               ChordNames names) {
    TransposedLine result;
    qsizetype written_columns = 0; // code points written so far
    qsizetype source_columns = 0;  // code points of the source up to `source_at`
    qsizetype source_at = 0;
    bool first = true;
    for (const Token& token : tokens_of(line)) {
        const QStringView gap = line.sliced(source_at, token.start - source_at);
        const qsizetype column = source_columns + code_point_count(gap);
        const QString moved = moved_token(token.text, semitones, writing, names);
        const qsizetype target = first ? column : std::max(column, written_columns + 1);
        if (target > column) {
            ++result.moved_chords;
        }
        // A gap that still fits is kept as written; one that must change becomes spaces.
        if (target == column && written_columns + code_point_count(gap) == target) {
            result.text += gap;
        } else {
            result.text += QString(target - written_columns, u' ');
        }
        result.text += moved;
        written_columns = target + code_point_count(moved);
        source_columns = column + code_point_count(token.text);
        source_at = token.start + token.text.size();
        first = false;
    }
    result.text += line.sliced(source_at);
    return result;
}

namespace {

// The capo a line states, after may_be_capo_line let it through; -1 when it states none.
int capo_of_line_at(QStringView text, qsizetype start, qsizetype at) {
    const qsizetype end = blocks::find_line_end(text.utf16(), at, text.size());
    return capo_of_line(text.sliced(start, end - start));
}

// Words that lead into a capo inside a line ("... with capo 2"), in the interface languages.
bool leads_to_capo(QStringView word) {
    static const QStringList WITH = {
        QStringLiteral("with"), QStringLiteral("met"), QStringLiteral("mit"),
        QStringLiteral("avec"), QStringLiteral("con"), QStringLiteral("com"),
        QStringLiteral("and"),  QStringLiteral("en"),  QStringLiteral("und"),
        QStringLiteral("et"),   QStringLiteral("y"),   QStringLiteral("e")};
    return WITH.contains(word.toString().toLower());
}

// Whether a capo word at `at` begins a phrase of its own inside a metadata line: after a
// comma, bracket, dash or the like ("Dropped D tuning, capo 4th fret"), or after "with".
bool begins_capo_phrase(QStringView line, qsizetype at) {
    qsizetype before = at;
    while (before > 0 && is_space(line[before - 1])) {
        --before;
    }
    if (before == 0) {
        return false; // a line that begins with the word is read as a capo line already
    }
    if (QStringView(u",;([-/|:\u2013\u2014").contains(line[before - 1])) {
        return true;
    }
    qsizetype word_start = before;
    while (word_start > 0 && line[word_start - 1].isLetter()) {
        --word_start;
    }
    return leads_to_capo(line.sliced(word_start, before - word_start));
}

// A capo stated inside a line rather than at its start; -1 when there is none.
int capo_inside_line(QStringView line) {
    for (qsizetype at = 1; at + 3 < line.size(); ++at) {
        if (line[at - 1].isLetterOrNumber() ||
            !begins_as_capo_word(folded(line[at]), folded(line[at + 1]))) {
            continue;
        }
        for (const QStringView word : CAPO_WORDS) {
            if (starts_with_folded(line, at, word) && is_word_end(line, at + word.size()) &&
                begins_capo_phrase(line, at)) {
                if (const int fret = capo_after_word(line.sliced(at + word.size())); fret >= 0) {
                    return fret;
                }
                break;
            }
        }
    }
    return -1;
}

bool mentions_capo(QStringView line) {
    return line.contains(u"apo", Qt::CaseInsensitive) ||
           line.contains(u"cejilla", Qt::CaseInsensitive);
}

} // namespace

int read_capo(QStringView text) {
    // Every pagination reads the whole song for it, so a line is looked at only as far as
    // its first two letters, and the line ends are found in blocks.
    const qsizetype size = text.size();
    int fret = -1;
    blocks::for_each_line_start(text.utf16(), size, [&](qsizetype start) {
        // Most lines begin with a printable ASCII character that no capo line begins with.
        const char16_t first = start < size ? text[start].unicode() : u'\n';
        const bool may_begin = !(first > u' ' && first < 0x80 && (first | 0x20) != u'c' &&
                                 (first | 0x20) != u'k' && first != u'[' && first != u'(');
        const qsizetype end = blocks::find_line_end(text.utf16(), start, size);
        const QStringView line = text.sliced(start, end - start);
        if (may_begin) {
            qsizetype at = start;
            while (at < size && !is_line_end(text[at].unicode()) && is_space(text[at])) {
                ++at;
            }
            fret = may_be_capo_line(text, at) ? capo_of_line_at(text, start, at) : -1;
        }
        if (fret < 0 && mentions_capo(line)) {
            fret = capo_inside_line(line);
        }
        return fret < 0;
    });
    return fret >= 1 && fret <= 11 ? fret : 0;
}

bool states_capo(QStringView line) {
    const int fret = capo_of_line(line);
    return fret >= 1 && fret <= 11;
}

std::optional<Key> read_key(QStringView text, ChordNames names) {
    std::optional<Key> key;
    for_each_line(text, [&](QStringView line) {
        key = key_of_line(line, names);
        return key.has_value();
    });
    return key;
}

int reduced_semitones(int semitones) {
    return semitones % 12;
}

} // namespace lirovan
