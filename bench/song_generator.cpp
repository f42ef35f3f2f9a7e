/*
 * Builds the song texts and stress inputs for the benchmarks. A seeded Random picks from small
 * tables of chords, words and headers; lines are collected until there are enough, then cut to the
 * exact count and joined with LF. The text depends on the number and order of the draws, so
 * adding, dropping or moving one changes what follows for the same seed. The byte-file builders
 * stop before they would pass the requested size, and the pathological lines repeat one short
 * unit.
 */
#include "song_generator.h"

#include <array>
#include <cstdint>

namespace lirovan::bench {

namespace {

// Small, fast and the same on every platform, unlike std::uniform_int_distribution.
class Random {
public:
    // The + 1 gives seed 0 the state 1: a state of zero would stay zero through the shifts and
    // xors in next().
    explicit Random(quint32 seed) : state_(seed * 2654435761u + 1u) {}
    quint32 next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to bound - 1; bound must be above 0.
    qsizetype below(qsizetype bound) { return static_cast<qsizetype>(next() % bound); }

private:
    quint32 state_;
};

const std::array CHORDS = {"Am",  "G",     "C",   "F",  "D",     "Em",  "E7",   "Dsus4",
                           "G/B", "Cmaj7", "F#m", "Bb", "Asus2", "Dm7", "C#m7", "Em(add9)"};
const std::array WORDS = {"walking", "down",  "the",   "morning", "road", "singing", "softly",
                          "on",      "my",    "own",   "hold",    "till", "day",     "is",
                          "done",    "river", "light", "home",    "we",   "never",   "again",
                          "heart",   "Don't", "stop",  "yeah",    "ooh",  "love",    "you"};
const std::array HEADERS = {"[Verse 1]",  "[Verse 2]", "[Chorus]", "Chorus x2", "[Bridge]",
                            "Pre-Chorus", "(Intro)",   "[Outro]",  "Solo:",     "[Chorus] (x2)"};
const std::array METADATA = {"Capo: 2nd fret", "Tuning: E A D G B E", "Key: G", "Tabbed by someone",
                             "Strumming pattern: D DU UDU"};
const std::array TAB_LINES = {"e|-----0-----|", "B|---1-------|", "(x2)", "------------------",
                              "PAGINA 1/2"};

QString chord_line(Random& random) {
    QString line;
    // Two to five chords, each followed by 2 to 9 spaces; trimming drops the run after the last
    // one.
    const qsizetype count = 2 + random.below(4);
    for (qsizetype i = 0; i < count; ++i) {
        line += QLatin1String(CHORDS[random.below(CHORDS.size())]);
        line += QString(2 + random.below(8), QLatin1Char(' '));
    }
    return line.trimmed();
}

QString lyric_line(Random& random) {
    QString line;
    const qsizetype count = 4 + random.below(6);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            line += QLatin1Char(' ');
        line += QLatin1String(WORDS[random.below(WORDS.size())]);
    }
    // There are at least four words, so a first character exists to capitalise.
    line[0] = line[0].toUpper();
    return line;
}

// One section: a header, pairs of chord and lyric lines, now and then a line of its own
// kind, and a blank line after it.
void append_section(QStringList& lines, Random& random) {
    lines.append(QLatin1String(HEADERS[random.below(HEADERS.size())]));
    // A section comes to 6 to 12 lines: the header, 4 to 8 lines in pairs, up to two extras and
    // the blank.
    const qsizetype pairs = 2 + random.below(3);
    for (qsizetype i = 0; i < pairs; ++i) {
        lines.append(chord_line(random));
        lines.append(lyric_line(random));
    }
    if (random.below(4) == 0)
        lines.append(QLatin1String(TAB_LINES[random.below(TAB_LINES.size())]));
    if (random.below(6) == 0)
        lines.append(QLatin1String(METADATA[random.below(METADATA.size())]));
    lines.append(QString());
}

const std::array TITLES = {
    "Morning Road", "River Light",      "Hold Till Day", "Never Again",
    "Home",         "Softly On My Own", "Don't Stop",    "The Long Way Down"};
const std::array ARTISTS = {"The Examples", "Anna Sample",    "Los Ejemplos",
                            "Test Pilots",  "De Voorbeelden", "Mock Orchestra"};
const std::array TAB_BLOCK = {"e|-----0-----0---|", "B|---1-----1-----|", "G|-2-----2-------|",
                              "D|---------------|", "A|---------------|", "E|-3-------------|"};
const std::array NOTICE = {"Please note: this is our own arrangement of the song.",
                           "Corrections and ratings are welcome.", "##"};

// A tab block as sites print a riff: a label, six string lines and a blank line.
void append_tab_block(QStringList& lines) {
    lines.append(QStringLiteral("Riff:"));
    for (const char* line : TAB_BLOCK)
        lines.append(QLatin1String(line));
    lines.append(QString());
}

} // namespace

QString chord_sheet(qsizetype line_count, quint32 seed) {
    Random random(seed);
    QStringList lines;
    lines.reserve(line_count + 16);
    lines.append(QStringLiteral("%1 Chords by %2")
                     .arg(QLatin1String(TITLES[random.below(TITLES.size())]),
                          QLatin1String(ARTISTS[random.below(ARTISTS.size())])));
    for (qsizetype i = 0, count = 1 + random.below(3); i < count; ++i)
        lines.append(QLatin1String(METADATA[random.below(METADATA.size())]));
    lines.append(QString());
    const bool notice = random.below(4) == 0;
    // Room for the notice is taken off first: with line_count 60 the body stops at 57 and the
    // three notice lines bring it back to 60.
    const qsizetype body = line_count - (notice ? qsizetype(NOTICE.size()) : 0);
    while (lines.size() < body) {
        if (random.below(8) == 0)
            append_tab_block(lines);
        append_section(lines, random);
        // The section ends in a blank line, so the one before it is the last with text. A line
        // without a space, such as "(x2)", skips the draw below as well as the tab.
        QString& last_filled = lines[lines.size() - 2];
        if (const qsizetype space = last_filled.indexOf(QLatin1Char(' '));
            space >= 0 && random.below(10) == 0)
            last_filled[space] = QLatin1Char('\t');
    }
    // The last section usually overshoots and is cut wherever the count falls, even between a
    // chord line and its lyric.
    lines.resize(body);
    if (notice) {
        for (const char* line : NOTICE)
            lines.append(QLatin1String(line));
    }
    // The join puts LF only between lines; the last line needs its own for the LF count to equal
    // line_count.
    QString text = lines.join(QLatin1Char('\n'));
    text += QLatin1Char('\n');
    return text;
}

qsizetype chord_sheet_length(int index) {
    Random random(quint32(index) + 1000);
    if (random.below(20) == 0)
        return 120 + random.below(231); // 120 to 350
    // Two draws of 0 to 35 give 40 to 110, and summing them makes lengths near 75 more common than
    // the ends.
    return 40 + random.below(36) + random.below(36);
}

QString generate_song(qsizetype line_count, quint32 seed) {
    Random random(seed);
    QStringList lines;
    // The loop passes line_count by at most 11 lines, a 12-line section begun one line short, so
    // 16 spare places are enough.
    lines.reserve(line_count + 16);
    lines.append(QStringLiteral("Morning Road Chords by The Examples"));
    lines.append(QStringLiteral("Difficulty: novice"));
    lines.append(QStringLiteral("Capo: 2nd fret"));
    lines.append(QString());
    while (lines.size() < line_count)
        append_section(lines, random);
    lines.resize(line_count);
    QString text = lines.join(QLatin1Char('\n'));
    text += QLatin1Char('\n');
    return text;
}

QByteArray chord_lines_file(qint64 size, quint32 seed) {
    Random random(seed);
    QByteArray bytes;
    bytes.reserve(size);
    while (true) {
        const QByteArray line = chord_line(random).toUtf8() + '\n';
        // The first line that does not fit ends the file instead of being cut. The longest has 77
        // bytes (five 8-character chords, four 9-space gaps, the LF), so the file falls at most 76
        // bytes short.
        if (bytes.size() + line.size() > size)
            break;
        bytes += line;
    }
    return bytes;
}

QByteArray blank_lines_file(qint64 size) {
    return QByteArray(size, '\n');
}

namespace {

QByteArray repeated(const QByteArray& unit, qint64 size) {
    // Integer division keeps whole units only: a size of 11 with the four-byte "C" and "a" pair
    // gives two copies, 8 bytes.
    return unit.repeated(size / unit.size());
}

} // namespace

QByteArray one_letter_lines_file(qint64 size) {
    return repeated("a\n", size);
}

QByteArray chord_lyric_pairs_file(qint64 size) {
    return repeated("C\na\n", size);
}

QByteArray repeated_song_file(qint64 size) {
    const QByteArray song = generate_song(100'000).toUtf8();
    QByteArray bytes;
    bytes.reserve(size);
    // Only whole songs go in, so a size below one song gives an empty result.
    while (bytes.size() + song.size() <= size)
        bytes += song;
    return bytes;
}

const QList<PathologicalKind>& pathological_kinds() {
    // Each entry is name, unit, head, tail. A unit must not be empty, or the loop in
    // pathological_line would never end.
    static const QList<PathologicalKind> kinds = {
        {"spaces", QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("b")},
        {"spaces_by", QStringLiteral(" "), QStringLiteral("a"), QStringLiteral(" by")},
        {"spaces_chord_by", QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("chord by")},
        {"chord", QStringLiteral("chord "), QStringLiteral("a "), QString()},
        {"chords_by", QStringLiteral("a chords by "), QString(), QString()},
        {"by", QStringLiteral("by "), QStringLiteral("a chords "), QString()},
        {"open_brackets", QStringLiteral("["), QString(), QString()},
        {"close_brackets", QStringLiteral("]"), QStringLiteral("["), QString()},
        {"bracket_pairs", QStringLiteral("[a] "), QString(), QStringLiteral("x")},
        {"open_parens", QStringLiteral("("), QString(), QString()},
        {"close_parens", QStringLiteral(")"), QStringLiteral("("), QStringLiteral("x")},
        {"paren_pairs", QStringLiteral("(a) "), QString(), QStringLiteral("(")},
        {"bars", QStringLiteral("|"), QStringLiteral("Am"), QStringLiteral("x")},
        {"hyphens", QStringLiteral("-"), QStringLiteral("C"), QStringLiteral("x")},
        {"digits", QStringLiteral("7"), QStringLiteral("Cmaj"), QStringLiteral("x")},
        {"chord_tokens", QStringLiteral("Am "), QString(), QString()},
        {"bar_tokens", QStringLiteral("| Am "), QString(), QStringLiteral("|")},
        {"page_label", QStringLiteral(" 1"), QStringLiteral("page"), QStringLiteral(" /")},
        {"mix", QStringLiteral("[( |-1 chord by) ]"), QStringLiteral("C"), QStringLiteral("x")},
        {"mix_spaced", QStringLiteral("  chords  by  [ ( | - 7 ) ]  "), QStringLiteral("a"),
         QStringLiteral("b")},
    };
    return kinds;
}

QString pathological_line(const PathologicalKind& kind, qsizetype length) {
    QString line = kind.head;
    line.reserve(length);
    // Room for the tail is held back before filling. For "chord" at length 19, the head takes 2
    // and two 6-character units fit in the 17 left, giving 14 characters. length must be at least
    // head plus tail, since both go in whatever it is.
    const qsizetype body = length - kind.head.size() - kind.tail.size();
    while (line.size() + kind.unit.size() <= kind.head.size() + body)
        line += kind.unit;
    line += kind.tail;
    return line;
}

} // namespace lirovan::bench
