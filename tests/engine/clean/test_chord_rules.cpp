/*
 * Checks how the choice of chord notation changes which lines count as chords, which count as
 * section headers, and what cleaning and chord hiding then do with them. The notation travels in a
 * LineRules value passed to each engine call. Table rows cover single lines, the two last tests
 * follow short texts through normalize_text and remove_chord_lines, and one test ties default
 * rules to the calls that take no rules at all.
 */
#include "clean/chord_rules.h"
#include "clean/classify.h"
#include "clean/clean.h"

#include <QTest>

using namespace lirovan;

Q_DECLARE_METATYPE(lirovan::ChordNames)

class TestChordRules : public QObject {
    Q_OBJECT
private slots:
    void chord_line_data();
    void chord_line();
    void section_line_data();
    void section_line();
    void letters_are_todays_rule_data();
    void letters_are_todays_rule();
    void cleaning_keeps_headers_of_every_language();
    void hidden_chords_follow_the_notation();
};

// The same line appears under several notations with different answers, so a row tests the pairing
// and not the line alone. In "H7     E      Hm     B" the letter rules know just E and B, two
// tokens of four, which is too few.
void TestChordRules::chord_line_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<ChordNames>("names");
    QTest::addColumn<bool>("expected");
    const QString latin = u"Lam       Fa        Do        Sol7"_qs;
    QTest::newRow("Latin line, Latin names") << latin << ChordNames::latin << true;
    QTest::newRow("Latin line, letters") << latin << ChordNames::letters << false;
    QTest::newRow("Latin line, German names") << latin << ChordNames::german << false;
    QTest::newRow("Latin sharps and slash")
        << u"Fa#m   Sib   Re/Fa#   DO7"_qs << ChordNames::latin << true;
    // Latin names come on top of the letter names and do not replace them, so a song may mix both.
    // This is also why "Am  G" is hidden under Latin names in the last test.
    QTest::newRow("letters still read under Latin") << u"Am  G  C"_qs << ChordNames::latin << true;
    QTest::newRow("a Spanish lyric") << u"La vida es bella"_qs << ChordNames::latin << false;
    QTest::newRow("an Italian lyric") << u"Mi manchi Sole"_qs << ChordNames::latin << false;
    QTest::newRow("lowercase syllables are words") << u"do re mi"_qs << ChordNames::latin << false;
    const QString german = u"H7     E      Hm     B"_qs;
    QTest::newRow("German line, German names") << german << ChordNames::german << true;
    QTest::newRow("German line, letters") << german << ChordNames::letters << false;
    QTest::newRow("German line, extended letters")
        << german << ChordNames::letters_extended << false;
    const QString extended = u"A7sus4   C6/9   C6add9   Cmaj7#11"_qs;
    QTest::newRow("extended forms, extended letters")
        << extended << ChordNames::letters_extended << true;
    QTest::newRow("extended forms, German names") << extended << ChordNames::german << true;
    QTest::newRow("extended forms, Latin names") << extended << ChordNames::latin << true;
    QTest::newRow("extended forms, letters") << extended << ChordNames::letters << false;
    QTest::newRow("symbols") << u"C°  Cø7  C+  Bb7(#9)/D"_qs << ChordNames::letters_extended
                             << true;
    QTest::newRow("fillers and bars count under every notation")
        << u"| Lam | N.C. | x2 |"_qs << ChordNames::latin << true;
    // Three chords in four tokens do not make a chord line; the share has to be higher than 75
    // percent. A change to that threshold shows here first.
    QTest::newRow("one word among three chords")
        << u"Lam Fa Hola Do"_qs << ChordNames::latin << false;
    QTest::newRow("an English lyric, extended")
        << u"A man walks in"_qs << ChordNames::letters_extended << false;
    QTest::newRow("a header is no chord line") << u"Coro"_qs << ChordNames::latin << false;
}

void TestChordRules::chord_line() {
    QFETCH(QString, line);
    QFETCH(ChordNames, names);
    QFETCH(bool, expected);
    QCOMPARE(is_chord_line(line, LineRules{names}), expected);
}

// The column letters holds the answer under plain letters, and others the shared answer under the
// three remaining notations. Section words of other languages are headers just under the latter,
// while English words and square brackets count everywhere.
void TestChordRules::section_line_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("letters");
    QTest::addColumn<bool>("others");
    QTest::newRow("Italian verse") << u"Strofa 1"_qs << false << true;
    QTest::newRow("Italian chorus") << u"Ritornello"_qs << false << true;
    QTest::newRow("French verse") << u"Couplet 2:"_qs << false << true;
    QTest::newRow("Spanish chorus") << u"Estribillo x2"_qs << false << true;
    QTest::newRow("Spanish chorus in brackets") << u"(Coro)"_qs << false << true;
    QTest::newRow("Portuguese chorus") << u"Refrão"_qs << false << true;
    QTest::newRow("Portuguese pre-chorus") << u"Pré-refrão:"_qs << false << true;
    QTest::newRow("German verse") << u"STROPHE 3"_qs << false << true;
    QTest::newRow("Dutch chorus") << u"Refrein"_qs << false << true;
    QTest::newRow("Dutch bridge") << u"<Brug>"_qs << false << true;
    QTest::newRow("English words stay headers") << u"Chorus x2"_qs << true << true;
    QTest::newRow("brackets stay headers") << u"[Estrofa 1]"_qs << true << true;
    // Nothing but a number or a repeat count may follow a section word, and a space must come
    // between. The last three rows keep lyrics that merely start with such a word from being taken
    // for headers.
    QTest::newRow("a word after the number") << u"Couplet 1 encore"_qs << false << false;
    QTest::newRow("a word after the section word") << u"Coro de ángeles"_qs << false << false;
    QTest::newRow("a number glued on") << u"Strofa1"_qs << false << false;
}

void TestChordRules::section_line() {
    QFETCH(QString, line);
    QFETCH(bool, letters);
    QFETCH(bool, others);
    QCOMPARE(is_section_line(line, LineRules{ChordNames::letters}), letters);
    // The header words do not depend on which of these notations is chosen, so a German song may
    // carry an Italian header. One expected value therefore serves all three.
    for (const ChordNames names :
         {ChordNames::letters_extended, ChordNames::german, ChordNames::latin}) {
        QCOMPARE(is_section_line(line, LineRules{names}), others);
    }
}

void TestChordRules::letters_are_todays_rule_data() {
    QTest::addColumn<QString>("line");
    // The lines sit on both sides of the rule: clear chords, borderline shares, headers, an empty
    // line, and forms or names that just the other notations know. No expected value is stored,
    // because the test compares two calls with each other.
    for (const char* line : {"Am   G   C   F", "Am G Hello C F", "Am G Hello C", "A man walks in",
                             "[Chorus]", "Intro: Am G C F D", "Am  (x2)  G  C  D", "---", "",
                             "A7sus4 C6/9", "Hm H7", "Lam Fa", "Refrein", "N.C."}) {
        QTest::newRow(line) << QString::fromUtf8(line);
    }
}

// Default-built rules must behave exactly like leaving the argument out. Callers that pass no
// rules and callers that pass unchanged ones would otherwise disagree about the same line.
void TestChordRules::letters_are_todays_rule() {
    QFETCH(QString, line);
    const LineRules letters;
    QCOMPARE(is_chord_line(line, letters), is_chord_line(line));
    QCOMPARE(is_section_line(line, letters), is_section_line(line));
    QCOMPARE(_chord_tokens_dominate(line, letters), _chord_tokens_dominate(line));
}

// Without the section test, the parenthesis rule would drop "(Coro)" as a stage remark.
void TestChordRules::cleaning_keeps_headers_of_every_language() {
    // "(Ooh)" is a section word in no notation and is dropped both times, which shows that the
    // parenthesis rule still works while "(Coro)" is kept. Under plain letters "(Coro)" is dropped
    // too.
    const QString text = u"(Coro)\nLam  Fa\nCanta\n(Ooh)"_qs;
    QCOMPARE(normalize_text(text, true, LineRules{ChordNames::latin}),
             QStringList({u"(Coro)"_qs, u"Lam  Fa"_qs, u"Canta"_qs}));
    QCOMPARE(normalize_text(text, true, LineRules{}), QStringList({u"Lam  Fa"_qs, u"Canta"_qs}));
    QCOMPARE(normalize_text(text, true, LineRules{}), normalize_text(text, true));
}

void TestChordRules::hidden_chords_follow_the_notation() {
    const QStringList lines = {u"Strofa 1"_qs, u"Lam   Fa   Do"_qs, u"Canta"_qs, u"Am  G"_qs};
    QCOMPARE(remove_chord_lines(lines, LineRules{ChordNames::latin}),
             QStringList({u"Strofa 1"_qs, u"Canta"_qs}));
    // Under plain letters the Latin line is a lyric, so it stays, and its runs of spaces shrink to
    // single ones. "Am  G" is a chord line in both notations and goes both times.
    QCOMPARE(remove_chord_lines(lines, LineRules{}),
             QStringList({u"Strofa 1"_qs, u"Lam Fa Do"_qs, u"Canta"_qs}));
}

QTEST_GUILESS_MAIN(TestChordRules)
#include "test_chord_rules.moc"
