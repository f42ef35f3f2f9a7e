/*
 * Checks the classification of lines and tokens under the default letter rules: section headers,
 * chord tokens and chord lines. Most tables go through add_line_column and add_rows, which store a
 * text with the answer expected for it. Two further tests guard the regular expressions
 * themselves, comparing them with simpler backtracking forms and with the handwritten whitespace
 * test, so that a faster pattern or a handwritten loop cannot drift from the plain meaning.
 */
#include "backtracking_patterns.h"
#include "clean/classify.h"
#include "text/unicode_text.h"

#include <QTest>

using namespace lirovan;

namespace {

// Must run before add_rows, which streams its values in this column order. The text column is
// called line even where a row holds a single token.
void add_line_column() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("expected");
}

// Takes one expected answer for the whole list. The answer also goes into the row name, so a
// failing row tells which way it was meant to go.
void add_rows(const QStringList& lines, bool expected) {
    for (const QString& line : lines) {
        const QByteArray name =
            (expected ? QByteArray("yes: ") : QByteArray("no: ")) + line.toUtf8();
        QTest::newRow(name.constData()) << line << expected;
    }
}

} // namespace

class TestClassify : public QObject {
    Q_OBJECT
private slots:
    void patterns_compile();
    void whitespace_is_what_the_patterns_call_whitespace();

    void section_line_data();
    void section_line();
    void patterns_equal_their_backtracking_forms_data();
    void patterns_equal_their_backtracking_forms();

    void token_is_chord_data();
    void token_is_chord();

    void chord_line_data();
    void chord_line();
};

void TestClassify::patterns_compile() {
    // An invalid QRegularExpression matches nothing, so the tables' "no" rows would still pass
    // with a broken pattern. This check names the error directly.
    for (const QRegularExpression* pattern : {&SECTION_RE(), &SECTION_LABEL_RE(), &CHORD_RE()}) {
        QVERIFY2(pattern->isValid(), qPrintable(pattern->errorString()));
    }
    // The sizes are fixed so that a word lost or added by accident is noticed. An intended change
    // to either set has to update its number here.
    QCOMPARE(SECTION_WORDS().size(), 19);
    QCOMPARE(FILLER_TOKENS().size(), 15);
}

// Trimming and splitting are written by hand; they must cut where the patterns' \s does.
void TestClassify::whitespace_is_what_the_patterns_call_whitespace() {
    const QRegularExpression space = whole_string_pattern(QStringLiteral(R"(\s)"));
    // The counter is wider than the 16-bit units it walks through. A char16_t would wrap from
    // 0xFFFF to 0 and the loop would not end.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const QChar c{char16_t(unit)};
        // Half of a surrogate pair is not valid UTF-16 on its own and cannot be put to the
        // pattern, so is_space is checked alone here and must say no.
        if (c.isSurrogate()) {
            QVERIFY(!is_space(c));
            continue;
        }
        const bool pattern_says = space.match(QString(c)).hasMatch();
        QVERIFY2(is_space(c) == pattern_says, qPrintable(QString::number(unit, 16)));
    }
}

void TestClassify::section_line_data() {
    add_line_column();
    add_rows({u"[Verse 1]"_qs,
              u"[Chorus] (x2)"_qs,
              u"Chorus x2"_qs,
              u"Chorus 2"_qs,
              u"Verse 2:"_qs,
              u"Verse:"_qs,
              u"(Chorus)"_qs,
              u"<Bridge>"_qs,
              u"Pre-Chorus"_qs,
              u"Prechorus"_qs,
              u"pre chorus"_qs,
              u"Post chorus 2"_qs,
              u"VERSE 1"_qs,
              u"Chords"_qs,
              u"Tab"_qs,
              u"Tabs"_qs,
              u"Riff 1"_qs,
              u"Solo:"_qs,
              u"Intro x12"_qs,
              u"Chorus X2"_qs,
              u"  [Bridge]  "_qs,
              u"[ ]"_qs,
              u"[Verse 1: lead vocal]"_qs,
              u"[Chorus]   (repeat twice)  "_qs,
              u"(Chorus"_qs,
              u"Chorus)"_qs,
              u"[Verse 2>"_qs,
              u"( Verse 3 )"_qs,
              u"\tOutro"_qs,
              u"Verse\u00A01"_qs,
              u"Chorus\u3000x2"_qs,
              u"Verse \u0663"_qs,
              u"[Capo 2]"_qs,
              u"[[Verse]"_qs},
             true);
    // Many rows differ from an accepted one by a single detail. "[Chorus] (x2)" passes but
    // "[Chorus] x2" and "[Chorus](x2)" do not; "[ ]" passes but "[]" does not, as something must
    // stand between the brackets; a superscript two is not a number.
    add_rows({u"[Chorus] x2"_qs,  u"Chorus 2x"_qs,    u"Outro (x2)"_qs, u"Verse 1 x2"_qs,
              u"Verse one"_qs,    u"Refrein"_qs,      u"Couplet 1"_qs,  u"[Intro] Am G"_qs,
              u"Intro:2"_qs,      u"[]"_qs,           u"Verse1"_qs,     u"Chorusx2"_qs,
              u"[Chorus](x2)"_qs, u"[Chorus] (x2"_qs, u"[Verse]]"_qs,   u"((Chorus))"_qs,
              u"Pre  chorus"_qs,  u"Pre_chorus"_qs,   u"Verse 1 2"_qs,  u"Chorus x"_qs,
              u"Chorus:)"_qs,     u"Verse \u00B2"_qs, u""_qs,           u"   "_qs},
             false);
}

void TestClassify::section_line() {
    QFETCH(QString, line);
    QFETCH(bool, expected);
    QCOMPARE(is_section_line(line), expected);
}

// The engine's patterns are possessive where a run cannot be split usefully, so that long
// runs cannot make them backtrack; here they meet their plain forms on tricky lines.
void TestClassify::patterns_equal_their_backtracking_forms_data() {
    QTest::addColumn<QString>("line");
    // The lines stress the places where one run meets the next: doubled spaces, digits before more
    // digits, unclosed brackets, and endings that fail after a long partial match.
    const QStringList lines = {
        u"[Verse 1]"_qs,
        u"[Chorus] (x2)"_qs,
        u"[Chorus]  (x2)  "_qs,
        u"[Chorus] (x2) (x3)"_qs,
        u"[Chorus] ("_qs,
        u"[a]b]"_qs,
        u"[ ]"_qs,
        u"[]"_qs,
        u"Chorus x2"_qs,
        u"Chorus  x2 :"_qs,
        u"Chorus x"_qs,
        u"Chorus 2 :"_qs,
        u"( Verse 3 )"_qs,
        u"<  Intro"_qs,
        u"Tabs"_qs,
        u"Tab s"_qs,
        u"Tabs 2>"_qs,
        u"pre-chorus"_qs,
        u"Pre chorus:"_qs,
        u"Verse 2 2"_qs,
        u"Verse x 2"_qs,
        u"Verse\u00A0\u00A02"_qs,
        u"Solo::"_qs,
        u"Riff 12 ) "_qs,
        u"  [ Bridge ] "_qs,
        u"Verse     z"_qs,
        u"[     z"_qs,
        u"Chorus 2x"_qs,
        u"Cmaj7"_qs,
        u"Cmaj77x"_qs,
        u"C7b9"_qs,
        u"C77b99+11"_qs,
        u"C7-"_qs,
        u"Bbm7b5/Ab"_qs,
        u"Em(add9)"_qs,
        u"Em(add9"_qs,
        u"Em()"_qs,
        u"Em(a)(b)"_qs,
        u"C\u0663\u0663"_qs,
        u"Cm7/"_qs,
    };
    for (const QString& line : lines) {
        QTest::newRow(line.toUtf8().constData()) << line;
    }
}

void TestClassify::patterns_equal_their_backtracking_forms() {
    // A possessive run gives no character back, so it would refuse a line whose remainder needs
    // one of them. Comparing whether both forms match catches that. It does not compare the
    // matched text or captures.
    QFETCH(QString, line);
    QCOMPARE(SECTION_RE().match(line).hasMatch(),
             backtracking::section_re().match(line).hasMatch());
    QCOMPARE(CHORD_RE().match(line).hasMatch(), backtracking::chord_re().match(line).hasMatch());
    QCOMPARE(SECTION_LABEL_RE().match(line).hasMatch(),
             backtracking::section_label_re().match(line).hasMatch());
}

void TestClassify::token_is_chord_data() {
    add_line_column();
    // Bars and punctuation around a chord are ignored, and a token with nothing left after that,
    // even the empty one, counts as a chord so that it does not weigh against its line. Fillers
    // match in any letter case.
    add_rows({u"Am"_qs, u"A"_qs, u"C#m7"_qs, u"Bb"_qs, u"BB"_qs, u"Bbm7b5"_qs, u"Gsus4"_qs,
              u"Dsus2/F#"_qs, u"Cadd9"_qs, u"Cmaj7"_qs, u"CM7"_qs, u"CMAJ7"_qs, u"C-7"_qs,
              u"C+5"_qs, u"Caug"_qs, u"F#dim"_qs, u"Cdim7"_qs, u"Em(add9)"_qs, u"D/F#"_qs,
              u"Cm7/Bb"_qs, u"C13"_qs, u"Cmin7"_qs, u"C7b9"_qs, u"Am*"_qs, u"Am..."_qs, u"G*.*"_qs,
              u"|Am"_qs, u"Am|"_qs, u"Am,"_qs, u":Am"_qs, u"||Am;:"_qs, u" Am "_qs,
              u"C\u0661\u0663"_qs,
              // Fillers, in any letter case.
              u"N.C."_qs, u"n.c."_qs, u"NC"_qs, u"x2"_qs, u"X4"_qs, u"Repeat"_qs, u"REPEAT"_qs,
              u"..."_qs, u"--"_qs, u"/"_qs, u"\\"_qs, u"|N.C.|"_qs,
              // Punctuation runs and tokens that strip to nothing.
              u"***"_qs, u"---"_qs, u"_"_qs, u"-./\\|*_"_qs, u"|"_qs, u",;:|"_qs, u""_qs},
             true);
    // Close neighbours of accepted tokens. The root must be a capital, so "bb" fails where "BB"
    // passes; "x4" is a filler but "x5" is not; "N.C." needs its last dot; and brackets around a
    // chord are not peeled off.
    add_rows({u"am"_qs,      u"a"_qs,           u"bb"_qs,     u"Hm"_qs,     u"Do"_qs,
              u"Bad"_qs,     u"Be"_qs,          u"Add"_qs,    u"Dim"_qs,    u"A7sus4"_qs,
              u"C6add9"_qs,  u"C6/9"_qs,        u"C+"_qs,     u"C-"_qs,     u"(Am)"_qs,
              u"N.C"_qs,     u"x5"_qs,          u"Intro:"_qs, u"Chorus"_qs, u"Am.x"_qs,
              u"Am-"_qs,     u"C/H"_qs,         u"Cmaj7("_qs, u"\u2026"_qs, u"..a"_qs,
              u"\u00E9A"_qs, u"\U0001D44EA"_qs, u"[Am]"_qs},
             false);
}

void TestClassify::token_is_chord() {
    QFETCH(QString, line);
    QFETCH(bool, expected);
    QCOMPARE(_token_is_chord(line), expected);
}

void TestClassify::chord_line_data() {
    add_line_column();
    // The share of chord tokens decides. "Am G Hello C F" has four of five and passes, "Intro: Am
    // G C F D" has five of six; below, "Am G Hello C" and "Intro: Am G C" have three of four and
    // fail.
    add_rows({u"Am   G   C   F"_qs, u"Am G C F x2"_qs, u"G D Em C"_qs, u"| Am | G | C |"_qs,
              u"N.C."_qs, u"x2"_qs, u"--"_qs, u"---"_qs, u"E"_qs, u"A A A A B"_qs,
              u"Intro: Am G C F D"_qs, u"Am  (x2)  G  C  D"_qs, u"Am G Hello C F"_qs,
              u"  Am\tG  "_qs, u"Am\u3000G\u00A0C"_qs, u"|: Am | G :|"_qs, u"Am - G"_qs},
             true);
    // "| | ;" fails although each of its tokens alone passes as a chord token, because tokens that
    // strip to nothing do not make a chord line by themselves. An empty line and a line of spaces
    // fail as well.
    add_rows({u"A man walks in"_qs, u"Am G Hello C"_qs, u"Intro: Am G C"_qs, u"Am (x2)"_qs,
              u"[Chorus]"_qs, u"Chorus"_qs, u"Chorus x2"_qs, u""_qs, u"   "_qs, u"| | ;"_qs,
              u"Am G C F Hello world"_qs, u"Hello"_qs},
             false);
}

void TestClassify::chord_line() {
    QFETCH(QString, line);
    QFETCH(bool, expected);
    QCOMPARE(is_chord_line(line), expected);
}

QTEST_GUILESS_MAIN(TestClassify)
#include "test_classify.moc"
