/*
 * Builds random song texts from a single number, line by line. A Random object seeded from it is
 * passed by reference through every helper, so each draw moves the shared state on and shifts all
 * that follows. generated_song draws a line count, then a line and a line end in turn;
 * generated_line picks a kind of line, fills it from the fixed lists below and sometimes damages
 * it. The lists are part of the sequence too: adding, removing or reordering an entry changes the
 * songs existing seeds give.
 */
#pragma once

// Songs made by a seeded generator, rich in what the line rules look at: chord tokens and
// their look-alikes, headers, titles, notices, labels, rules, tabs, odd whitespace and line
// ends. The same seed gives the same song on every platform.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace lirovan::test {

// splitmix64: the same numbers on every platform and standard library.
class Random {
public:
    // Any seed will do, zero included, because the state is stepped before it is first used.
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next() {
        // Unsigned arithmetic wraps modulo 2^64, which the sequence relies on; a signed type would
        // overflow here.
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1 from one draw. The bound must be positive: zero would divide by zero.
    qsizetype below(qsizetype bound) { return static_cast<qsizetype>(next() % quint64(bound)); }
    // Returns a reference into the list, which must outlive it and must not be empty. An entry
    // listed twice is drawn twice as often.
    template <typename List> const auto& pick(const List& list) { return list[below(list.size())]; }

private:
    quint64 state_;
};

// Chord tokens as sites write them, decorated ones, fillers, near misses and look-alikes.
inline const QStringList CHORD_TOKENS = {
    u"Am"_qs,      u"G"_qs,         u"C#m7"_qs,     u"Bb"_qs,          u"BB"_qs,
    u"Bbm7b5"_qs,  u"Dsus2/F#"_qs,  u"Cadd9"_qs,    u"CMAJ7"_qs,       u"C-7"_qs,
    u"C+5"_qs,     u"F#dim"_qs,     u"Em(add9)"_qs, u"D/F#"_qs,        u"C13"_qs,
    u"Am*"_qs,     u"Am..."_qs,     u"|Am"_qs,      u"Am|"_qs,         u"Am,"_qs,
    u":Am"_qs,     u"N.C."_qs,      u"nc"_qs,       u"X2"_qs,          u"Repeat"_qs,
    u"..."_qs,     u"--"_qs,        u"***"_qs,      u"/"_qs,           u"\\"_qs,
    u"|"_qs,       u"am"_qs,        u"Hm"_qs,       u"A7sus4"_qs,      u"C6/9"_qs,
    u"C+"_qs,      u"(Am)"_qs,      u"N.C"_qs,      u"x5"_qs,          u"Intro:"_qs,
    u"E\u0308"_qs, u"C\u2026"_qs,   u"Cm\u0667"_qs, u"D\U0001D7D8"_qs, u"Csu\u017F4"_qs,
    u"\u212A"_qs,  u"Am\u2013G"_qs, u"__"_qs,
};

// Mixes in "A", "am", "|" and "-", which also occur in chord lines, and letters with unusual case
// mappings: U+017F uppercases to a plain S, and U+0130 is a dotted capital I.
inline const QStringList WORDS = {
    u"walking"_qs,
    u"down"_qs,
    u"the"_qs,
    u"road"_qs,
    u"Don\u2019t"_qs,
    u"stop\u2026"_qs,
    u"\u201Cyes\u201D"_qs,
    u"caf\u00E9"_qs,
    u"na\u00EFve"_qs,
    u"\u4E2D\u6587"_qs,
    u"\U0001F3B8"_qs,
    u"riff"_qs,
    u"Sheriff"_qs,
    u"R\u0130FF"_qs,
    u"R\u0131FF"_qs,
    u"please"_qs,
    u"note"_qs,
    u"pleaſe"_qs,
    u"chords"_qs,
    u"chord"_qs,
    u"by"_qs,
    u"BY"_qs,
    u"|"_qs,
    u"-"_qs,
    u"(echo)"_qs,
    u"(x2)"_qs,
    u"am"_qs,
    u"A"_qs,
    u"a"_qs,
    u"\u20AC5"_qs,
    u"\u0152uvre"_qs,
    u"\u017Ftrumming"_qs,
    u"Keyboard"_qs,
    u"##"_qs,
    u"x2"_qs,
};

// The single space is listed twice, so two picks in ten are ordinary and the rest are runs, tabs
// or Unicode spacing characters.
inline const QStringList SPACES = {
    u" "_qs,      u" "_qs,      u"  "_qs,     u"   "_qs,    u"\t"_qs,
    u"\u00A0"_qs, u"\u2003"_qs, u"\u180E"_qs, u"\u3000"_qs, u" \t "_qs,
};

// Each entry is a whole line. Well-formed headers stand beside mismatched or half-open brackets,
// empty brackets and non-ASCII digits.
inline const QStringList HEADERS = {
    u"[Verse 1]"_qs,
    u"[Chorus] (x2)"_qs,
    u"Chorus x2"_qs,
    u"Chorus 2"_qs,
    u"Verse 2:"_qs,
    u"(Chorus)"_qs,
    u"<Bridge>"_qs,
    u"Pre-Chorus"_qs,
    u"Prechorus"_qs,
    u"pre chorus"_qs,
    u"VERSE 1"_qs,
    u"Chords"_qs,
    u"Tabs"_qs,
    u"Riff 1"_qs,
    u"Solo:"_qs,
    u"Intro x12"_qs,
    u"  [Bridge]  "_qs,
    u"[ ]"_qs,
    u"[Chorus] x2"_qs,
    u"Chorus 2x"_qs,
    u"Outro (x2)"_qs,
    u"Verse 1 x2"_qs,
    u"Verse one"_qs,
    u"Intro:2"_qs,
    u"[]"_qs,
    u"[Intro] Am G"_qs,
    u"(Chorus x2)"_qs,
    u"[Capo 2]"_qs,
    u"Verse \u0663"_qs,
    u"Solo x\U0001D7D9"_qs,
    u"VER\u017FE"_qs,
    u"\u212Aey"_qs,
    u"[Verse 2>"_qs,
    u"post-chorus:"_qs,
    u"Post Chorus"_qs,
    u"Instrumental"_qs,
    u"interlude)"_qs,
    u"(Ending"_qs,
    u"LEAD 3"_qs,
    u"Refrain\u00A0x2"_qs,
    u"[Verse\u2003]"_qs,
    u"Chorus\u180E"_qs,
    u"chords by"_qs,
    u"Tab:"_qs,
};

// Lines are drawn one at a time, so entries that read as a pair, such as the notice opening and
// "of the song ##", follow each other only by chance.
inline const QStringList SPECIAL_LINES = {
    u"Morning Road Chords by The Examples"_qs,
    u"My chords by the river"_qs,
    u"A chords by B chords by C"_qs,
    u"Chords by Band"_qs,
    u"Sheriff chords by X"_qs,
    u"Song chord\u017F by X"_qs,
    u"Difficulty: novice"_qs,
    u"Tuning: E A D G B E"_qs,
    u"Capo: 2nd fret"_qs,
    u"KEY: G"_qs,
    u"\u212AEY: G"_qs,
    u"Written by someone"_qs,
    u"Written  by someone"_qs,
    u"Submitted by a user"_qs,
    u"Strumming pattern: D DU"_qs,
    u"Fingerpicking"_qs,
    u"Keyboard intro"_qs,
    u"Capo 2"_qs,
    u"D\u0130fficulty: easy"_qs,
    u"e|-----0---|"_qs,
    u"B|---1---"_qs,
    u"E|--"_qs,
    u"a|--"_qs,
    u"E |--"_qs,
    u"| Am | G |"_qs,
    u"| Am - G |"_qs,
    u"Am - G"_qs,
    u"Am \u2013 G"_qs,
    u"(Ooh) yeah (ooh)"_qs,
    u"(Ooh) yeah"_qs,
    u"Yeah (ooh)"_qs,
    u"------"_qs,
    u"====="_qs,
    u"****"_qs,
    u"||||"_qs,
    u"---"_qs,
    u"- - - -"_qs,
    u"\u2014\u2014\u2014\u2014"_qs,
    u"Please note: this is our interpretation"_qs,
    u"of the song ##"_qs,
    u"## Please note ##"_qs,
    u"#####"_qs,
    u"PAGINA 1/2"_qs,
    u"Page 2 / 2"_qs,
    u"  seite 3/4 "_qs,
    u"P\u00C1GINA 1/2"_qs,
    u"Page 2"_qs,
    u"Page 2/2:"_qs,
    u"===== PAGE 1/3 ====="_qs,
    u"page \u0661/\u0662"_qs,
    u"pa\u0121e 1/2"_qs,
    u"Page\u00A01/\U0001D7D9"_qs,
    u"\u00A0"_qs,
    u"Riff (x2)"_qs,
    u"Guitar riff"_qs,
    u"Riffs"_qs,
    u"Hello (echo) world"_qs,
    u"(Chorus) x2"_qs,
    u"Chorus (x2)"_qs,
    u"Am (x2)"_qs,
    u"Am  (x2)  G  C  D"_qs,
    u"Intro: Am G C F D"_qs,
    u"A man walks in"_qs,
    u"Am G Hello C F"_qs,
    u"\uFEFF[Verse]"_qs,
    u"\uFFFD"_qs,
};

// Three of the six entries are a plain newline, so half the picks are.
inline const QStringList LINE_ENDS = {u"\n"_qs, u"\n"_qs, u"\n"_qs, u"\r\n"_qs, u"\r"_qs, u"\f"_qs};

// A count of 3 gives three pieces and two gaps; zero gives an empty line.
inline QString joined(Random& random, const QStringList& pieces, qsizetype count) {
    QString line;
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0) {
            // One gap in five comes from SPACES, whose picks are odd eight times in ten, so about
            // 16% of gaps are not a single space.
            line += random.below(5) == 0 ? random.pick(SPACES) : u" "_qs;
        }
        line += random.pick(pieces);
    }
    return line;
}

inline QString generated_line(Random& random) {
    QString line;
    // Out of ten: three chord lines, three lyric lines, and one each of header, special, blank and
    // mixed.
    switch (random.below(10)) {
    case 0:
    case 1:
    case 2:
        line = joined(random, CHORD_TOKENS, 1 + random.below(6));
        break;
    case 3:
    case 4:
    case 5:
        line = joined(random, WORDS, 1 + random.below(8));
        break;
    case 6:
        line = random.pick(HEADERS);
        break;
    case 7:
        line = random.pick(SPECIAL_LINES);
        break;
    case 8:
        break; // blank
    default:
        line = joined(random, CHORD_TOKENS, 1 + random.below(4)) + random.pick(SPACES) +
               joined(random, WORDS, 1 + random.below(2));
        break;
    }
    // Applies to every kind, so a blank line can become one of whitespace only.
    if (random.below(6) == 0) {
        line.prepend(random.pick(SPACES));
    }
    if (random.below(6) == 0) {
        line.append(random.pick(SPACES));
    }
    if (random.below(200) == 0) {
        // The offset range covers U+D800 to U+DFFF, all surrogates, so the text can be invalid
        // UTF-16. The + 1 allows insertion at the end and keeps the bound positive for an empty
        // line.
        line.insert(random.below(line.size() + 1), QChar(char16_t(0xD800 + random.below(0x800))));
    }
    if (random.below(300) == 0) {
        // Adds a run of 60 to 259 hyphens or spaces before the title words, making a very long
        // line.
        line += QString(60 + random.below(200), random.below(2) ? u'-' : u' ') + u"chords by x"_qs;
    }
    return line;
}

inline QString generated_song(quint64 seed) {
    Random random(seed);
    // From 0 to 39; zero gives an empty song.
    const qsizetype lines = random.below(40);
    QString song;
    for (qsizetype i = 0; i < lines; ++i) {
        song += generated_line(random);
        // Every line but the last gets an end; the last gets one half the time. A "\r" followed by
        // an empty line ending in "\n" reads as one "\r\n", so the text may hold fewer lines than
        // were drawn.
        if (i + 1 < lines || random.below(2) == 0) {
            song += random.pick(LINE_ENDS);
        }
    }
    return song;
}

} // namespace lirovan::test
