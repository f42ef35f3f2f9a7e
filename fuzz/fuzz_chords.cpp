// Chord names and chord lines: reading, writing back and transposing.
//
// Input layout: byte 0 picks the notation, byte 1 the semitones (-11 to +11), byte 2 the
// spelling; the rest is UTF-8 text, judged line by line. Every broken promise aborts, so
// libFuzzer keeps the input that broke it.

#include "check.h"
#include "chord_property.h"
#include "chords/chords.h"
#include "clean/chord_rules.h"
#include "clean/classify.h"
#include "layout/paginator.h"
#include "text/unicode_text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace lirovan::fuzz {
namespace {

constexpr std::array<ChordNames, 4> NOTATIONS = {ChordNames::letters, ChordNames::letters_extended,
                                                 ChordNames::german, ChordNames::latin};
constexpr std::size_t MOST_BYTES = 4096;

QStringView bare_token(QStringView token) {
    while (!token.isEmpty() && QStringView(u"|,;:").contains(token.front())) {
        token = token.sliced(1);
    }
    while (!token.isEmpty() && QStringView(u"|,;:.*").contains(token.back())) {
        token.chop(1);
    }
    return token;
}

// What the letter notation reads is what the chord-line rule accepts; each wider notation
// reads at least what the letters do, and every chord is written back as it was read.
void check_token(QStringView token) {
    const std::optional<ChordName> letters = parse_chord(token);
    const bool capital_root = !token.isEmpty() && token[0] >= u'A' && token[0] <= u'G';
    check(letters.has_value() == (capital_root && matches_whole(CHORD_RE(), token)),
          "the letter notation and the chord rule disagree");
    for (const ChordNames names : NOTATIONS) {
        const std::optional<ChordName> chord = parse_chord(token, names);
        check(!chord || chord->text() == token, "a chord is not written back as it was read");
        check(!letters || chord, "a wider notation rejects a letter chord");
        const std::optional<ChordName> read = read_chord(token, names);
        check(!chord || read == chord, "read_chord reads a chord otherwise than its notation");
        check(!read || read->text() == token, "a chord read is not written back as it was");
    }
}

struct Pitches {
    int root = -1;
    int bass = -1;
    bool operator==(const Pitches&) const = default;
};

QList<Pitches> pitches_of(QStringView line, ChordNames names, QStringList& others) {
    QList<Pitches> pitches;
    for_each_word(line, [&](QStringView token) {
        if (const auto chords = test::chords_of_token(bare_token(token), names)) {
            for (const ChordName& chord : *chords) {
                pitches.append({chord.root.pitch, chord.bass ? chord.bass->pitch : -1});
            }
        } else {
            others.append(token.toString());
        }
    });
    return pitches;
}

// Roots and basses move by the semitones, the rest stays, columns kept where a space remains:
// with a fixed spelling and with each note spelled by its degree in a key.
void check_promise(QStringView line, ChordNames names, int semitones, const ChordWriting& writing) {
    const QString moved = move_chord_line(line, semitones, writing, names).text;
    const QString fault = test::transposition_fault(line, moved, semitones, names);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\nline:  [%s]\nmoved: [%s]\n", fault.toUtf8().constData(),
                     line.toString().toUtf8().toPercentEncoding(" ").constData(),
                     moved.toUtf8().toPercentEncoding(" ").constData());
        fail("a transposition broke its promise");
    }
}

void check_line(QStringView line, ChordNames names, int semitones, Spelling spelling) {
    check_promise(line, names, semitones, ChordWriting{spelling, {}});
    check_promise(line, names, semitones,
                  ChordWriting{Spelling::automatic, Key{(semitones + 12) % 12, semitones < 0}});
    const TransposedLine up = transpose_chord_line(line, semitones, spelling, names);
    const TransposedLine back = transpose_chord_line(up.text, -semitones, spelling, names);
    QStringList others_before;
    QStringList others_after;
    const QList<Pitches> before = pitches_of(line, names, others_before);
    const QList<Pitches> after = pitches_of(back.text, names, others_after);
    check(before == after, "there and back changed a pitch");
    check(others_before == others_after, "a token that is no chord changed");
    const LineRules rules{names};
    // A form the rule does not take may move to one it takes (Bbb up to B), never back.
    check(!is_chord_line(line, rules) || is_chord_line(up.text, rules),
          "transposing made a chord line no chord line");
    const bool own_spelling = transpose_chord_line(line, 0, spelling, names).text == line;
    // A gap that had to grow or shrink comes back as plain spaces, as cleaning leaves them.
    const bool plain_gaps =
        std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || !is_space(c); });
    if (own_spelling && plain_gaps && up.moved_chords == 0 && back.moved_chords == 0 &&
        back.text != line) {
        std::fprintf(stderr, "line: [%s]\nup:   [%s]\nback: [%s]\n",
                     line.toString().toUtf8().toPercentEncoding(" ").constData(),
                     up.text.toUtf8().toPercentEncoding(" ").constData(),
                     back.text.toUtf8().toPercentEncoding(" ").constData());
        fail("there and back in the line's own spelling changed the text");
    }
    if (semitones == 0 && own_spelling) {
        check(up.moved_chords == 0, "a line moved by nothing moved chords");
    }
}

// Transposition never changes which lines pair or where pages break; with the options at
// their defaults the output is that of the positional call.
void check_song(const QString& text, ChordNames names, int semitones, Spelling spelling) {
    const PaginationResult today = paginate_text(text, 16);
    PaginationOptions options;
    check(paginate_text(text, options).lines == today.lines, "default options changed the output");
    options.chord_names = names;
    const PaginationResult plain = paginate_text(text, options);
    options.transpose = semitones;
    options.spelling = spelling;
    const PaginationResult moved = paginate_text(text, options);
    check(moved.lines.size() == plain.lines.size(), "transposing changed the layout");
    check(moved.chord_pairs == plain.chord_pairs, "transposing changed the chord pairs");
    check(moved.capo == today.capo && plain.capo == read_capo(text), "the capo differs");
    check(moved.capo >= 0 && moved.capo <= 11, "capo out of range");
}

void run(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size > MOST_BYTES) {
        return;
    }
    const ChordNames names = NOTATIONS[data[0] % NOTATIONS.size()];
    const int semitones = data[1] % 23 - 11;
    const Spelling spelling = data[2] % 2 == 0 ? Spelling::sharps : Spelling::flats;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        for_each_word(line, [](QStringView token) { check_token(bare_token(token)); });
        check_line(line, names, semitones, spelling);
    }
    check_song(text, names, semitones, data[2] % 3 == 2 ? Spelling::automatic : spelling);
}

} // namespace
} // namespace lirovan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lirovan::fuzz::run(data, size);
    return 0;
}
