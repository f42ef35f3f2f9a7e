/*
 * Pins down how song text is cleaned by feeding small texts to normalize_text and comparing the
 * list of lines that comes back. Most checks are tables: a function ending in _data adds rows, and
 * Qt Test runs the slot of the same name once per row. Other checks hold the engine's fast paths
 * against a slower reference built in the test, such as the title expression or replacements made
 * one at a time. Chord lines are a second stage: remove_chord_lines takes the list normalize_text
 * produced, so what the first stage does to dashes decides what the second recognises.
 */
#include "clean/classify.h"
#include "clean/clean.h"
#include "text/unicode_text.h"

#include <QTest>

using namespace lirovan;

namespace {

// A line between two lyric lines, so that a dropped line leaves them and nothing else.
QString between(const QString& line) {
    return u"before\n"_qs + line + u"\nafter"_qs;
}

const QStringList KEPT_ALONE = {u"before"_qs, u"after"_qs};

// The rows fill three columns, so the calling _data function must first add text, smart and
// expected, in that order and with those types.
void add_dropped_rows(const QStringList& lines) {
    for (const QString& line : lines) {
        // The row name is built from a temporary byte array, which lives until the end of the
        // whole statement, long enough for newRow to read the pointer.
        QTest::newRow(("dropped: " + line.toUtf8()).constData())
            << between(line) << true << KEPT_ALONE;
    }
}

// A kept line is expected back character for character, leading spaces included. Lines listed here
// must therefore have no trailing whitespace, which cleaning would trim.
void add_kept_rows(const QStringList& lines) {
    for (const QString& line : lines) {
        QTest::newRow(("kept: " + line.toUtf8()).constData())
            << between(line) << true << QStringList{u"before"_qs, line, u"after"_qs};
    }
}

} // namespace

class TestClean : public QObject {
    Q_OBJECT
private slots:
    void tables_hold_their_entries();
    void every_listed_prefix_drops_its_line_data();
    void every_listed_prefix_drops_its_line();
    void replacements_equal_replacing_one_after_another();

    void line_ends_tabs_and_blank_lines_data();
    void line_ends_tabs_and_blank_lines();
    void metadata_tablature_remarks_and_separators_data();
    void metadata_tablature_remarks_and_separators();
    void notices_data();
    void notices();
    void titles_data();
    void titles();
    void smart_punctuation_data();
    void smart_punctuation();

    void title_part_equals_the_expression_data();
    void title_part_equals_the_expression();

    void remove_chord_lines_data();
    void remove_chord_lines();
    void smart_switch_decides_what_is_a_chord_line();
    void words_are_found_at_every_place_in_a_line();
    void line_feeds_and_tabs_are_found_at_every_place();
};

void TestClean::tables_hold_their_entries() {
    // The count is pinned, so adding or removing a table entry means changing this number too.
    QCOMPARE(SMART_REPLACEMENTS().size(), 14);
    // A QRegularExpression with a broken pattern matches nothing instead of throwing, so validity
    // is checked by itself; otherwise titles and separators would just stop being recognised.
    QVERIFY(TITLE_RE().isValid());
    QVERIFY(SEPARATOR_RE().isValid());
}

void TestClean::every_listed_prefix_drops_its_line_data() {
    QTest::addColumn<QString>("line");
    // Rows are made from the engine's own list, so a new prefix is tested without touching this
    // file.
    for (const std::u16string_view prefix : REMOVE_PREFIXES) {
        // The size is passed along because a string view need not end in a null character.
        const QString word = QString::fromUtf16(prefix.data(), qsizetype(prefix.size()));
        QTest::newRow(qPrintable(word + u" as listed"_qs)) << word + u" something"_qs;
        // The capitals row shows that a prefix is compared without regard to case.
        QTest::newRow(qPrintable(word + u" in capitals"_qs)) << word.toUpper() + u" SOMETHING"_qs;
    }
}

// The list is the one cleaning reads: a prefix added to it drops its lines.
void TestClean::every_listed_prefix_drops_its_line() {
    QFETCH(QString, line);
    // The neighbours must end up adjacent: a dropped line leaves no empty string behind. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(normalize_text(u"kept\n"_qs + line + u"\nkept too"_qs),
             (QStringList{u"kept"_qs, u"kept too"_qs}));
}

void TestClean::line_ends_tabs_and_blank_lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QStringList>("expected");

    // CR LF counts as one line end. Were it two, there would be three blank lines here, and the
    // later merging of blanks would hide the difference, so the row proves only that the empty
    // line survives.
    QTest::newRow("CR LF with an empty line")
        << u"a\r\n\r\nb"_qs << true << QStringList{u"a"_qs, u""_qs, u"b"_qs};
    QTest::newRow("lone CR") << u"a\rb"_qs << true << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("form feed") << u"a\fb"_qs << true << QStringList{u"a"_qs, u"b"_qs};
    // Only the order CR LF forms a pair. In LF CR each character ends a line, which gives a, an
    // empty line, then b.
    QTest::newRow("LF CR is two line ends")
        << u"a\n\rb"_qs << true << QStringList{u"a"_qs, u""_qs, u"b"_qs};
    QTest::newRow("final LF adds no line") << u"a\nb\n"_qs << true << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("tab inside becomes four spaces")
        << u"a\tb"_qs << true << QStringList{u"a    b"_qs};
    // With tab stops the tab after "abc" would widen to a single space; here it becomes four, and
    // the two tabs in a row become eight.
    QTest::newRow("tabs are not tab stops")
        << u"abc\td\t\te"_qs << true << QStringList{u"abc    d        e"_qs};
    QTest::newRow("leading tab is kept as indentation")
        << u"\tlyric"_qs << true << QStringList{u"    lyric"_qs};
    QTest::newRow("trailing tab goes with the right-trim")
        << u"a\t"_qs << true << QStringList{u"a"_qs};
    // Smart replacement is off in this row, so the wide spaces go through trimming alone.
    QTest::newRow("trailing Unicode whitespace goes")
        << u"a\u3000\u2003"_qs << false << QStringList{u"a"_qs};
    // Empty text gives an empty list, not a list holding one empty string.
    QTest::newRow("empty text") << QString() << true << QStringList();
    QTest::newRow("only blank lines") << u"\n  \n\t\n\u3000"_qs << true << QStringList();
    QTest::newRow("three blank lines become one")
        << u"v1\n\n\n\nv2"_qs << true << QStringList{u"v1"_qs, u""_qs, u"v2"_qs};
    QTest::newRow("lines of spaces are blank lines too")
        << u"v1\n   \n\t\nv2"_qs << true << QStringList{u"v1"_qs, u""_qs, u"v2"_qs};
    // Only the right side is trimmed: " v " keeps its leading space and loses the trailing one.
    QTest::newRow("blank lines at start and end vanish")
        << u"\n\n v \n\n\n"_qs << true << QStringList{u" v"_qs};
    // Blank lines are merged after lines are dropped. Once "(x2)" is gone the two blanks around it
    // touch and count as one run; merging first would leave both.
    QTest::newRow("a dropped line between blanks leaves one blank")
        << u"v1\n\n(x2)\n\nv2"_qs << true << QStringList{u"v1"_qs, u""_qs, u"v2"_qs};
}

void TestClean::line_ends_tabs_and_blank_lines() {
    QFETCH(QString, text);
    QFETCH(bool, smart);
    QFETCH(QStringList, expected);
    QCOMPARE(normalize_text(text, smart), expected);
}

void TestClean::metadata_tablature_remarks_and_separators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QStringList>("expected");

    // Several entries sit right at a rule's edge. "Sheriff" goes because "riff" is looked for
    // anywhere in a word, "(Ooh) yeah (ooh)" because it starts and ends with a parenthesis, and
    // "****" because four marks are enough for a separator.
    add_dropped_rows({u"Capo: 2nd fret"_qs,
                      u"Tuning: E A D G B E"_qs,
                      u"KEY: G"_qs,
                      u"  Difficulty: novice"_qs,
                      u"Tempo: 96"_qs,
                      u"Artist: Someone"_qs,
                      u"Album: Something"_qs,
                      u"Written by someone"_qs,
                      u"Tabbed by me"_qs,
                      u"Transcribed by us"_qs,
                      u"Submitted by a user"_qs,
                      u"Strumming pattern: D DU"_qs,
                      u"Fingerpicking"_qs,
                      u"e|-----0---|"_qs,
                      u"B|---1---"_qs,
                      u"E|--"_qs,
                      u"G|0 2 3"_qs,
                      u"a|--"_qs,
                      u"E |--"_qs,
                      u"| Am - G |"_qs,
                      u"(Ooh) yeah (ooh)"_qs,
                      u"(x2)"_qs,
                      u"(Repeat Chorus)"_qs,
                      u"Play the riff twice"_qs,
                      u"Sheriff"_qs,
                      u"Riffs"_qs,
                      u"Guitar riff"_qs,
                      u"Riff (x2)"_qs,
                      u"------"_qs,
                      u"====="_qs,
                      u"****"_qs,
                      u"||||"_qs,
                      u"  _#_#  "_qs,
                      u"\u212AEY: G"_qs}); // a Kelvin sign lowercases to "k"
    // Near misses of the dropped rows. "Capo 2" lacks the colon, "Written  by someone" has two
    // spaces where the prefix has one, "g|0 2 3" differs from the dropped "G|0 2 3" only in case,
    // "---" is one mark short, and "(Ooh) yeah" has a parenthesis at one end only. Section names
    // such as "(Chorus)", "Riff 1" and "[Riff]" stay although they resemble remarks or riffs.
    add_kept_rows({u"Keyboard intro"_qs, u"Capo 2"_qs, u"Written  by someone"_qs, u"g|0 2 3"_qs,
                   u"| Am | G |"_qs, u"Am - G"_qs, u"(Ooh) yeah"_qs, u"Yeah (ooh)"_qs,
                   u"(Chorus x2)"_qs, u"(Chorus)"_qs, u"Riff 1"_qs, u"[Riff]"_qs, u"[Solo]"_qs,
                   u"[Capo 2]"_qs, u"[Key: G]"_qs, u"---"_qs, u"- - - -"_qs, u"  indented lyric"_qs,
                   u"   [Chorus]"_qs,
                   // Lowercase forms decide: a long s stays itself, U+0130 gains a dot.
                   u"\u017Ftrumming"_qs, u"D\u0130fficulty: easy"_qs, u"Sher\u0130ff"_qs});
}

void TestClean::metadata_tablature_remarks_and_separators() {
    QFETCH(QString, text);
    QFETCH(bool, smart);
    QFETCH(QStringList, expected);
    QCOMPARE(normalize_text(text, smart), expected);
}

// A line containing "please note" opens a block that is dropped up to and including the line that
// closes it, which is one ending in ## or a separator. The rows fix where a block opens, what
// closes it and which other rules it overrides.
void TestClean::notices_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QStringList>("expected");

    // The block ends at "of the song ##". The dashes after it are outside the block and go as an
    // ordinary separator, so "la" is the first line kept.
    QTest::newRow("closed by ## then a separator of its own")
        << u"Please note: this is our interpretation\nof the song ##\n------------------\nla"_qs
        << true << QStringList{u"la"_qs};
    QTest::newRow("closed by a separator")
        << u"a\nPLEASE NOTE\nsite text\n=====\nb"_qs << true << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("its own ## does not close it")
        << u"## Please note ##\nstill notice\nends here ##\nla"_qs << true << QStringList{u"la"_qs};
    // The opening line's own ## is ignored, so "## second line ##" closes the block. The third
    // line is then ordinary text and stays, while both rows of # go as separators.
    QTest::newRow("framed box")
        << u"#####\n## Please note ... ##\n## second line ##\n## third line ##\n#####"_qs << true
        << QStringList{u"## third line ##"_qs};
    QTest::newRow("a lyric line opens one too")
        << u"a\nI said please note this\nb\nc ##\nd"_qs << true << QStringList{u"a"_qs, u"d"_qs};
    // Nothing here ends in ## and no separator follows, so the block runs to the end of the text
    // and takes b and c with it.
    QTest::newRow("a blank line does not close it")
        << u"a\nplease note\n\nb\n\nc"_qs << true << QStringList{u"a"_qs};
    QTest::newRow("it drops a header that says it")
        << u"[Chorus please note]\nx ##\ny"_qs << true << QStringList{u"y"_qs};
    // The notice test comes before the title test; the other way round, "Please note" would be
    // kept as a song title.
    QTest::newRow("it drops a title that says it")
        << u"Please note chords by Someone\nx ##\ny"_qs << true << QStringList{u"y"_qs};
    QTest::newRow("a long s is no s in lowercase")
        << u"a\nplea\u017Fe note\nb"_qs << true
        << QStringList{u"a"_qs, u"plea\u017Fe note"_qs, u"b"_qs};
    // Replacement happens before the rules look at a line: the no-break space is already a plain
    // one when "please note" is searched for.
    QTest::newRow("a no-break space is a space only with smart replacement")
        << u"please\u00A0note\nb ##\nc"_qs << true << QStringList{u"c"_qs};
    QTest::newRow("without smart replacement the no-break space stays")
        << u"please\u00A0note\nb ##\nc"_qs << false
        << QStringList{u"please\u00A0note"_qs, u"b ##"_qs, u"c"_qs};
}

void TestClean::notices() {
    QFETCH(QString, text);
    QFETCH(bool, smart);
    QFETCH(QStringList, expected);
    QCOMPARE(normalize_text(text, smart), expected);
}

void TestClean::titles_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QStringList>("expected");

    // The whole text is one line and one line is expected back, so each row shows exactly what a
    // title is cut down to, or that it stays as it was.
    const auto row = [](const char* name, const QString& line, const QString& kept) {
        QTest::newRow(name) << line << true << QStringList{kept};
    };
    row("title", u"Morning Road Chords by The Examples"_qs, u"Morning Road"_qs);
    row("singular chord", u"Song chord by Someone"_qs, u"Song"_qs);
    row("indentation goes", u"   Song chords by Someone"_qs, u"Song"_qs);
    row("tabs between the words", u"Song\tchords\tby\tSomeone"_qs, u"Song"_qs);
    row("wide gaps", u"Song   CHORDS   BY   Someone"_qs, u"Song"_qs);
    row("a lyric taken for a title", u"My chords by the river"_qs, u"My"_qs);
    // The earliest "chords by" splits the line, so "A" is kept and not "A chords by B".
    row("the first of two", u"A chords by B chords by C"_qs, u"A"_qs);
    // A title needs text on both sides. With nothing before "chords" or nothing after "by", the
    // line is left whole.
    row("nothing before chords", u"Chords by Band"_qs, u"Chords by Band"_qs);
    row("nothing after by", u"Song chords by"_qs, u"Song chords by"_qs);
    row("no gap before by", u"Song chordsby Someone"_qs, u"Song chordsby Someone"_qs);
    // "Sheriff" alone would be dropped for its "riff". Here the title rule runs first, and the
    // part it keeps is not put through the dropping rules again. The next two rows show the same
    // for prefixes and separators.
    row("before the riff test", u"Sheriff chords by X"_qs, u"Sheriff"_qs);
    row("before the prefix test", u"Capo: 2 chords by X"_qs, u"Capo: 2"_qs);
    row("before the separator test", u"----- chords by X"_qs, u"-----"_qs);
}

void TestClean::titles() {
    QFETCH(QString, text);
    QFETCH(bool, smart);
    QFETCH(QStringList, expected);
    QCOMPARE(normalize_text(text, smart), expected);
}

void TestClean::smart_punctuation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smart");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("on: apostrophe and ellipsis")
        << u"Don\u2019t stop\u2026"_qs << true << QStringList{u"Don't stop..."_qs};
    QTest::newRow("off: apostrophe and ellipsis stay")
        << u"Don\u2019t stop\u2026"_qs << false << QStringList{u"Don\u2019t stop\u2026"_qs};
    // Low quotation marks are replaced like the high ones: the single low mark becomes ' and the
    // double low mark becomes ".
    QTest::newRow("on: every quotation mark") << u"\u2018a\u2019 \u201Ab \u201Cc\u201D \u201Ed"_qs
                                              << true << QStringList{u"'a' 'b \"c\" \"d"_qs};
    QTest::newRow("on: dashes and no-break space")
        << u"a\u2013b\u2014c\u00A0d"_qs << true << QStringList{u"a-b-c d"_qs};
    // Four em dashes become "----" before the separator rule runs, so the ruler is dropped. With
    // replacement off, in the next row, it is no separator and stays.
    QTest::newRow("on: a ruler of em dashes is a separator")
        << u"a\n\u2014\u2014\u2014\u2014\nb"_qs << true << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("off: a ruler of em dashes stays")
        << u"a\n\u2014\u2014\u2014\u2014\nb"_qs << false
        << QStringList{u"a"_qs, u"\u2014\u2014\u2014\u2014"_qs, u"b"_qs};
}

void TestClean::smart_punctuation() {
    QFETCH(QString, text);
    QFETCH(bool, smart);
    QFETCH(QStringList, expected);
    QCOMPARE(normalize_text(text, smart), expected);
}

// The engine finds titles by hand, in one pass; the expression is the reference.
void TestClean::title_part_equals_the_expression_data() {
    QTest::addColumn<QString>("line");
    // No row states whether its line is a title; the expression decides that. The list therefore
    // mixes full matches with near misses, Unicode spaces, surrogate pairs and very short lines.
    const QStringList lines = {
        u"Morning Road Chords by The Examples"_qs,
        u"   a chords by b   "_qs,
        u"a  chords  by  b"_qs,
        u"a chord by b"_qs,
        u"a chords by b"_qs,
        u"a chordsby b"_qs,
        u"a chords byb"_qs,
        u"a chords by"_qs,
        u"a chords by  "_qs,
        u"a chords by x y"_qs,
        u"chords by x"_qs,
        u"x chords chords by y"_qs,
        u"x chordss by y"_qs,
        u"A chords by B chords by C"_qs,
        u"a CHORD\u017F BY b"_qs,
        u"a\u00A0chords\u3000by\u2028b"_qs,
        u"\U0001F600 chords by \U0001F3B8"_qs,
        u"a b c chord by d"_qs,
        u"a chor by b"_qs,
        u"a chords  by  "_qs,
        u"ab"_qs,
        u""_qs,
        u"x"_qs,
        u"a\tchords\tby\tb"_qs,
        u"a chords by b chords"_qs,
    };
    for (const QString& line : lines) {
        // The line itself names the row, so entries should differ, or a failure could not be
        // traced to one of them.
        QTest::newRow(line.toUtf8().constData()) << line;
    }
}

void TestClean::title_part_equals_the_expression() {
    QFETCH(QString, line);
    // The expression gets the trimmed line while _title_part gets the raw one, so _title_part has
    // to cope with outer whitespace by itself.
    const QRegularExpressionMatch match = TITLE_RE().match(trimmed(line));
    const std::optional<QString> part = _title_part(line);
    // Agreement on whether there is a title comes first; only then is there a part to compare.
    QCOMPARE(part.has_value(), match.hasMatch());
    if (part) {
        QCOMPARE(*part, trimmed(match.capturedView(1)).toString());
    }
}

void TestClean::remove_chord_lines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("chord line between header and lyric")
        << QStringList{u"[Chorus]"_qs, u"C       G"_qs, u"Hold on, hold on"_qs}
        << QStringList{u"[Chorus]"_qs, u"Hold on, hold on"_qs};
    // Parenthesised parts are removed before the chord test: "Am (x2)" becomes "Am", which is a
    // chord line and goes.
    QTest::newRow("the remark goes, then the chord line")
        << QStringList{u"Am (x2)"_qs} << QStringList();
    // A line emptied by losing its remark stays in the list as an empty string; only chord lines
    // are taken out.
    QTest::newRow("a remark alone becomes an empty line")
        << QStringList{u"(Chorus)"_qs} << QStringList{u""_qs};
    QTest::newRow("a header keeps its word")
        << QStringList{u"Chorus (x2)"_qs} << QStringList{u"Chorus"_qs};
    QTest::newRow("what is left can be a chord line")
        << QStringList{u"(Chorus) x2"_qs} << QStringList();
    QTest::newRow("the list can start with a blank line")
        << QStringList{u"Am G"_qs, u""_qs, u"y"_qs} << QStringList{u""_qs, u"y"_qs};
    // Taking out "G" leaves its two blank neighbours side by side. Blank runs are merged in
    // normalize_text, not here.
    QTest::newRow("no compaction follows") << QStringList{u"a"_qs, u""_qs, u"G"_qs, u""_qs, u"b"_qs}
                                           << QStringList{u"a"_qs, u""_qs, u""_qs, u"b"_qs};
    QTest::newRow("parts in parentheses go")
        << QStringList{u"Hello (echo) world"_qs} << QStringList{u"Hello world"_qs};
    // A group runs from an opening parenthesis to the first closing one, so "(b (c)" goes and " d)
    // e" is left.
    QTest::newRow("groups do not nest")
        << QStringList{u"a (b (c) d) e"_qs} << QStringList{u"a d) e"_qs};
    QTest::newRow("an unclosed parenthesis stays")
        << QStringList{u"open (never closed"_qs} << QStringList{u"open (never closed"_qs};
    QTest::newRow("indentation and inner runs go")
        << QStringList{u"   so   far \t away "_qs} << QStringList{u"so far away"_qs};
    QTest::newRow("a single odd space stays, a run becomes one space")
        << QStringList{u"a\u3000b\u3000\u3000c"_qs} << QStringList{u"a\u3000b c"_qs};
}

void TestClean::remove_chord_lines() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    // The namespace is spelled out because, inside this class, the bare name would find the test
    // slot remove_chord_lines.
    QCOMPARE(lirovan::remove_chord_lines(lines), expected);
}

void TestClean::smart_switch_decides_what_is_a_chord_line() {
    const QString text = u"Am \u2013 G\nla la"_qs;
    // The en dash has become a hyphen, and "Am - G" reads as chords. Without replacement the dash
    // is an unknown word and the line stays as lyrics.
    QCOMPARE(lirovan::remove_chord_lines(normalize_text(text, true)), QStringList{u"la la"_qs});
    QCOMPARE(lirovan::remove_chord_lines(normalize_text(text, false)),
             (QStringList{u"Am \u2013 G"_qs, u"la la"_qs}));
}

// Line ends and typographic characters are replaced in one pass each; the result must be
// that of replacing one table entry after another, on every short mix of them.
void TestClean::replacements_equal_replacing_one_after_another() {
    // Fourteen UTF-16 units, since the last character is a surrogate pair. Its halves are picked
    // separately, so the mixes also hold lone and reversed surrogates.
    const QString alphabet =
        QStringLiteral("\r\n\fa \u2019\u2026\u2014\u00A0\u201C\u266D\u266F\U0001D12A");
    const auto one_after_another = [](QString text) {
        // CR LF has to go first. If single CRs were replaced before it, each pair would turn into
        // two line feeds.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        text.replace(u'\f', u'\n');
        for (const auto& [character, replacement] : SMART_REPLACEMENTS()) {
            text.replace(character, replacement);
        }
        return text;
    };
    const qsizetype length = 5;
    qsizetype combinations = 1;
    for (qsizetype i = 0; i < length; ++i) {
        combinations *= alphabet.size();
    }
    // n is read as a five-digit number in base 14, lowest digit first, which gives 14^5 = 537824
    // texts. For n = 15 the digits are 1, 1, 0, 0, 0, and the text is LF LF CR CR CR.
    for (qsizetype n = 0; n < combinations; ++n) {
        QString text;
        for (qsizetype rest = n, i = 0; i < length; ++i, rest /= alphabet.size()) {
            text.append(alphabet[rest % alphabet.size()]);
        }
        // The right side has smart replacement off, because its text has already been replaced;
        // the reference does not lean on the replacement being tested.
        QCOMPARE(normalize_text(text, true), normalize_text(one_after_another(text), false));
        // A CR as the very last character has no successor to check for LF. Both sides agree even
        // when the text already ends in CR, since extra blank lines at the end vanish anyway.
        QCOMPARE(normalize_text(text + u'\r', false), normalize_text(text + u'\n', false));
    }
}

// The rules' words are looked for eight characters at a time: each word at every place of
// a line longer than two such groups, among letters the look passes over and letters it
// stops at, must still be found, and a near miss must not.
void TestClean::words_are_found_at_every_place_in_a_line() {
    constexpr qsizetype length = 26;
    // The search passes over q, while P and c are letters it stops at, so real words must also be
    // found among false stops.
    for (const QChar filler : {QChar(u'q'), QChar(u'P'), QChar(u'c')}) {
        // Eleven is the length of "Please note", the longest word tried, so it fits at places 0 to
        // 15.
        for (qsizetype place = 0; place + 11 <= length; ++place) {
            const auto line_with = [&](const QString& word) {
                QString line(length, filler);
                line.replace(place, word.size(), word);
                return line;
            };
            const QByteArray where = QByteArray::number(place) + " in " + QString(filler).toUtf8();
            QVERIFY2(normalize_text(between(line_with(u"RiFf"_qs))) == KEPT_ALONE, where);
            QVERIFY2(normalize_text(between(line_with(u"|x-"_qs))) == KEPT_ALONE, where);
            // Nothing closes this notice, so it swallows "after" as well and only "before" is
            // left.
            QVERIFY2(normalize_text(between(line_with(u"Please note"_qs))) ==
                         QStringList{u"before"_qs},
                     where);
            // The near miss has 16 characters and is cut to what fits, so the line stays 26 long;
            // at place 15 only "rifp-please" remains. Its dash has no bar before it, so the bar
            // rule must not apply either.
            const QString near_miss = line_with(u"rifp-please-nota"_qs.left(length - place));
            QVERIFY2(normalize_text(between(near_miss)) ==
                         (QStringList{u"before"_qs, near_miss, u"after"_qs}),
                     where);
        }
    }
}

// Line feeds and tabs are found eight characters at a time: one of each at every place of
// a text longer than two such groups, in either order, must split and widen the same way.
void TestClean::line_feeds_and_tabs_are_found_at_every_place() {
    constexpr qsizetype length = 21;
    for (qsizetype feed = 0; feed < length; ++feed) {
        for (qsizetype tab = 0; tab < length; ++tab) {
            // Both marks on one place would leave only the one written last.
            if (tab == feed) {
                continue;
            }
            QString text(length, u'q');
            text[feed] = u'\n';
            text[tab] = u'\t';
            QStringList expected;
            for (QString part : text.split(u'\n')) {
                part.replace(u'\t', u"    "_qs);
                // With a single line feed, a blank part can only be the first or last line, and
                // blanks there vanish. With the feed at 1 and the tab at 0, the first part is four
                // spaces and is not expected.
                if (!trimmed(part).isEmpty()) {
                    // A tab just before the feed or at the end of the text is widened and then
                    // trimmed away.
                    expected.append(right_trimmed(part).toString());
                }
            }
            QVERIFY2(normalize_text(text) == expected,
                     qPrintable(u"feed %1, tab %2"_qs.arg(feed).arg(tab)));
        }
    }
}

QTEST_GUILESS_MAIN(TestClean)
#include "test_clean.moc"
