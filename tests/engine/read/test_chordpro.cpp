/*
 * Checks the way of a ChordPro song from file to pages: whether a text is taken for ChordPro, what
 * chords-over-lyrics text it becomes, where the output goes and how forced breaks, capo and key
 * shape the pages. Worked songs from case files run the whole chain: decode, read_song_texts,
 * apply_song_format, then paginate_text. The table-driven tests after them take one stage or a
 * pair of stages at a time, with small texts written in place. The test data is found through the
 * environment variable LIROVAN_TEST_DATA, which must be set before the run.
 */
#include "case_file.h"
#include "clean/line_table.h"
#include "layout/paginator.h"
#include "read/chordpro.h"
#include "read/decode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// A case may hold these keys. The last four, from song to hide_comments, are missing from
// REQUIRED_KEYS, and worked_songs has an answer for a case without them.
const QStringList CASE_KEYS = {
    u"input"_qs,
    u"source_format"_qs,
    u"key"_qs,
    u"capo"_qs,
    u"directives_dropped"_qs,
    u"dropped"_qs,
    u"lines_per_page"_qs,
    u"chord_pairs"_qs,
    u"padding_lines"_qs,
    u"song"_qs,
    u"title"_qs,
    u"transpose"_qs,
    u"hide_comments"_qs,
};
// worked_songs reads these without first asking whether they are there, so a key that it comes to
// read in that way belongs in this list too.
const QStringList REQUIRED_KEYS = {
    u"input"_qs,          u"source_format"_qs,      u"key"_qs,
    u"capo"_qs,           u"directives_dropped"_qs, u"dropped"_qs,
    u"lines_per_page"_qs, u"chord_pairs"_qs,        u"padding_lines"_qs,
};
// The chords-over-lyrics text comes first; "~~~ new page" in it stands for a forced break.
const CaseFormat CASE_FORMAT{CASE_KEYS, REQUIRED_KEYS, true, true, u"~~~ new page"_qs};

// The converted text with its line marks as the cases write them: "^" opens a chord line,
// "!" a comment, and "_" ends an annotation.
QString visible(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        // A chord or comment mark counts only as the first character of its line, and a line is
        // shown with one or the other. The same character further in stays as it is, so a
        // misplaced mark makes the comparison fail.
        if (line.startsWith(CHORD_LINE_MARK)) {
            line.replace(0, 1, u'^');
        } else if (line.startsWith(COMMENT_MARK)) {
            line.replace(0, 1, u'!');
        }
        // Unlike the line marks, this one is replaced wherever it stands, as it can come more than
        // once in a line: "[*G7 A]slow" shows as "^G7_A_" over "slow".
        line.replace(ANNOTATION_MARK, u'_');
    }
    return lines.join(u'\n');
}

// With the variable unset its value reads as empty, and the path becomes "/chordpro" at the root
// of the disk.
QString data_folder() {
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u"/chordpro"_qs;
}

// Form feeds are made to break pages here because forced_page_breaks hands its text straight to
// paginate_text, with no song whose format could set the options.
PaginationOptions chordpro_options(int lines_per_page) {
    PaginationOptions options;
    options.lines_per_page = lines_per_page;
    options.form_feed_breaks_page = true;
    return options;
}

// Every song file the tests read today, besides the ChordPro songs themselves.
QStringList plain_fixtures() {
    // The data folder lies two levels below the tests' folder, so the walk starts two levels up
    // and meets the data of the other tests as well.
    const QDir tests(
        QDir::cleanPath(QDir(qEnvironmentVariable("LIROVAN_TEST_DATA")).filePath(u"../.."_qs)));
    QStringList files;
    QDirIterator it(tests.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Judged inside the tests' folder, whatever the folders above it are called.
        const QString inside = u'/' + tests.relativeFilePath(path);
        // The slash put in front of the relative path lets a "data" folder directly under the
        // tests' folder match too: "data/a.txt" is judged as "/data/a.txt".
        if (inside.contains(u"/data/"_qs) && !inside.contains(u"/chordpro/"_qs)) {
            files.append(path);
        }
    }
    // QDirIterator promises no order; sorting makes the first file to fail the same one on each
    // run.
    files.sort();
    return files;
}

} // namespace

// Qt Test runs the private slots, and before a slot it calls the one of the same name ending in
// _data, if there is one, to fill the rows. The names and types that QFETCH asks for must match
// the columns added there, or the test aborts while it runs.
class TestChordPro : public QObject {
    Q_OBJECT
private slots:
    void worked_songs_data();
    void worked_songs();

    void recognised_data();
    void recognised();
    void no_fixture_of_today_is_taken_for_chordpro();
    void marks_are_found_wherever_they_stand();

    void conversion_data();
    void conversion();
    void a_plain_text_passes_through();

    void output_path_data();
    void output_path();

    void forced_page_breaks_data();
    void forced_page_breaks();
    void form_feeds_end_lines_without_the_option();
    void page_size_is_checked_with_breaks_too();

    void capo_and_key_reach_the_chord_options_data();
    void capo_and_key_reach_the_chord_options();
};

// worked_songs fetches a column called case_path, so add_case_rows has to supply it for each row.
void TestChordPro::worked_songs_data() {
    add_case_rows(QDir(data_folder()));
}

void TestChordPro::worked_songs() {
    QFETCH(QString, case_path);
    CaseFile expected;
    const QString error = load_case(case_path, CASE_FORMAT, expected);
    // QVERIFY2 leaves the function when it fails, so nothing below reads a case that was loaded in
    // part.
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QString input_path = QDir(data_folder()).filePath(expected.keys.value(u"input"_qs));
    const QByteArray input = read_bytes(input_path);
    QVERIFY2(!input.isEmpty(), "input file missing or empty");

    const QList<SongText> songs = read_song_texts(input_path, decode_text(input).text);
    // Songs are counted from 1 in a case, and a case without the key means the first. The range
    // check has to stand before the indexing: "song 2" reads songs[1], and a file that gave no
    // songs at all fails here.
    const qsizetype which = expected.keys.contains(u"song"_qs) ? number(expected, u"song"_qs) : 1;
    QVERIFY2(which >= 1 && which <= songs.size(), "the file holds fewer songs");
    const SongText& song = songs[which - 1];
    QCOMPARE(song.format == SourceFormat::chordpro ? u"chordpro"_qs : u"text"_qs,
             expected.keys.value(u"source_format"_qs));
    // Splitting an empty text gives a list of one empty line, while a case with no text lines
    // holds an empty list. The two mean the same, so the empty list is turned into one empty line
    // first.
    QCOMPARE(visible(song.text).split(u'\n'),
             expected.text->isEmpty() ? QStringList{QString()} : *expected.text);
    QCOMPARE(song.chordpro.key, expected.keys.value(u"key"_qs));
    QCOMPARE(song.chordpro.capo, number(expected, u"capo"_qs));
    QCOMPARE(song.chordpro.directives_dropped, number(expected, u"directives_dropped"_qs));
    // The names stand in one value, separated by spaces. Without SkipEmptyParts an empty value
    // would give one empty name instead of no names. The order of the names counts too.
    QCOMPARE(song.chordpro.dropped_names,
             expected.keys.value(u"dropped"_qs).split(u' ', Qt::SkipEmptyParts));
    if (expected.keys.contains(u"title"_qs)) {
        QCOMPARE(song.chordpro.title, expected.keys.value(u"title"_qs));
    }

    PaginationOptions options = chordpro_options(number(expected, u"lines_per_page"_qs));
    if (expected.keys.contains(u"transpose"_qs)) {
        options.transpose = number(expected, u"transpose"_qs);
    }
    // Comments are hidden by the exact word "yes"; a missing key reads as empty and leaves them
    // shown.
    options.show_comments = expected.keys.value(u"hide_comments"_qs) != u"yes"_qs;
    // Has to run before paginate_text, which receives just the text and the options: what the song
    // says of its capo and key can reach the pages only through the options.
    apply_song_format(song, options);
    const PaginationResult result = paginate_text(song.text, options);
    // The case gives pages alone. Joined end to end they must equal the flat list of lines, so
    // both forms of the result are held against one expectation.
    QCOMPARE(result.lines, joined(expected.pages));
    QCOMPARE(result.pages, expected.pages);
    QCOMPARE(result.chord_pairs, number(expected, u"chord_pairs"_qs));
    QCOMPARE(result.padding_lines, number(expected, u"padding_lines"_qs));
}

void TestChordPro::recognised_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chordpro");
    // Full of brackets, but they hold section headers, and its chords stand on lines of their own.
    // Where a row with this text expects true, the file's extension alone must have decided.
    const QString plain = u"[Verse 1]\nG      D\nWalking down\n\n[Chorus]\nC   G\nHold on\n"_qs;
    // Two of its three lines carry inline chords, which is more than half.
    const QString inline_song = u"[G]Walking [D]down\n[C]Hold [G]on\nno chords here\n"_qs;

    QTest::newRow("extension .cho, any content") << u"song.cho"_qs << plain << true;
    QTest::newRow("extension in capitals") << u"SONG.CHO"_qs << plain << true;
    QTest::newRow("extension .chopro") << u"a/b.chopro"_qs << QString() << true;
    QTest::newRow("extension .chordpro") << u"C:\\Songs\\b.chordpro"_qs << plain << true;
    QTest::newRow("extension .pro") << u"song.pro"_qs << plain << true;
    QTest::newRow("a folder named .cho is no extension") << u"x.cho/song"_qs << plain << false;
    // The dot opens the name, so ".cho" is the whole name and not an extension. output_path_data
    // keeps to the same reading.
    QTest::newRow("hidden name .cho") << u".cho"_qs << plain << false;
    QTest::newRow(".crd plain chords over lyrics") << u"song.crd"_qs << plain << false;
    QTest::newRow(".crd with inline chords") << u"song.crd"_qs << inline_song << true;
    QTest::newRow("chord-site text with bracketed headers") << u"song.txt"_qs << plain << false;
    QTest::newRow("title directive") << u"song.txt"_qs << u"{title: Road}\nla la\n"_qs << true;
    QTest::newRow("short title, no space") << u"song"_qs << u"{t:Road}\n"_qs << true;
    QTest::newRow("title with spaces inside braces")
        << u"song"_qs << u" { Title : Road } "_qs << true;
    QTest::newRow("start of chorus") << u"song"_qs << u"la\n{soc}\nla\n{eoc}\n"_qs << true;
    QTest::newRow("start of verse, labelled")
        << u"song"_qs << u"{start_of_verse: One}\nla\n"_qs << true;
    // A directive in braces is not enough by itself: the rows that expect true on a directive
    // alone have a title or the start of a section.
    QTest::newRow("another directive alone") << u"song"_qs << u"{tempo: 90}\nla la\n"_qs << false;
    QTest::newRow("title directive in a comment")
        << u"song"_qs << u"# {title: x}\nla\n"_qs << false;
    // The directive must have its line to itself. Spaces around it do no harm, as other rows show,
    // but a word before it makes the line a lyric.
    QTest::newRow("title word inside a lyric") << u"song"_qs << u"my {title: x} song\n"_qs << false;
    QTest::newRow("inline chords on most lines") << u"song.txt"_qs << inline_song << true;
    // One line of two is exactly half, and that is too few.
    QTest::newRow("inline chords on half the lines")
        << u"song.txt"_qs << u"[G]Walking [D]down\nno chords\n"_qs << false;
    // Two of the five lines have inline chords, which would be too few. With the two headers left
    // out it is two of three.
    QTest::newRow("headers do not count against inline chords")
        << u"song.txt"_qs << u"[Verse]\n[G]Walking [D]down\n[Chorus]\n[C]Hold on\nla\n"_qs << true;
    QTest::newRow("worded headers do not count against inline chords")
        << u"song.txt"_qs << u"Verse 1:\n[G]Walking [D]down\nChorus\n[C]Hold on\nla\n"_qs << true;
    // Without the headers one line of three has chords. If the headers counted in favour, it would
    // be three of five and the answer would wrongly turn to yes.
    QTest::newRow("worded headers do not make up for lyrics")
        << u"song.txt"_qs << u"Verse 1:\n[G]Walking [D]down\nChorus\nla\nlo\n"_qs << false;
    QTest::newRow("bracketed words are no chords")
        << u"song.txt"_qs << u"I said [loudly] no\n[x2] again\n"_qs << false;
    QTest::newRow("lowercase chord names are words")
        << u"song.txt"_qs << u"[am]la\n[g]la\n"_qs << false;
    QTest::newRow("escaped brackets are no chords")
        << u"song.txt"_qs << u"\\[Am] la\n\\[G] la\n"_qs << false;
    QTest::newRow("empty text") << u"song.txt"_qs << QString() << false;
    QTest::newRow("title directive after a carriage return")
        << u"song.txt"_qs << u"la la\r{title: Road}"_qs << true;
    QTest::newRow("start of chorus after a form feed")
        << u"song.txt"_qs << u"la la\f  {soc}\nla\n"_qs << true;
    // The title is the last line after forty copies of the plain text, so judging by the beginning
    // of a file would miss it.
    QTest::newRow("title directive far down, no line end")
        << u"song.txt"_qs << plain.repeated(40) + u"{t:Road}"_qs << true;
    // The sixty copies give 120 lines with inline chords and 60 without; the ten plain copies add
    // 40 lines that are neither blank nor headers. That makes 120 of 220, just over half, while
    // the opening lines alone would say no.
    QTest::newRow("inline chords only far down")
        << u"song.txt"_qs << plain.repeated(10) + inline_song.repeated(60) << true;
    QTest::newRow("a brace before inline chords on one line")
        << u"song.txt"_qs << u"la {x} [G]la [D]lo\n"_qs << true;
    QTest::newRow("braces and brackets that make nothing")
        << u"song.txt"_qs << u"{tempo: 90}\nmy {x} song\n[x2]\n{\n[\n"_qs << false;
    // Two of three lines have chords only if the first one counts, so an unclosed brace must not
    // end the search of its line.
    QTest::newRow("inline chords on a line that holds a brace first")
        << u"song.txt"_qs << u"{ [G]la\n[D]lo\nla\n"_qs << true;
}

void TestChordPro::recognised() {
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(bool, chordpro);
    QCOMPARE(is_chordpro(path, text), chordpro);
    // is_chordpro and read_song_text are asked separately, as the reader must come to the same
    // verdict as the test of the text.
    QCOMPARE(read_song_text(path, text).format,
             chordpro ? SourceFormat::chordpro : SourceFormat::text);
}

void TestChordPro::marks_are_found_wherever_they_stand() {
    // Brackets and braces are searched for several characters at a time: every column and
    // every length of the line before must give the same answers.
    for (qsizetype before = 0; before <= 9; ++before) {
        // The comment line takes before + 2 characters, its "#" and line end included, so the
        // first mark of an unindented-word sample moves through offsets 2 to 20 of the text.
        for (qsizetype indent = 0; indent <= 9; ++indent) {
            // A comment line, which counts neither for nor against inline chords.
            const QString first = u'#' + QString(before, u'x') + u'\n';
            const QString spaces(indent, u' ');
            const QString where = QStringLiteral("%1 %2").arg(before).arg(indent);
            QVERIFY2(is_chordpro(u"a.txt"_qs, first + spaces + u"{soc}"_qs), qPrintable(where));
            // The same directive after a word: the brace is there to be found, but the answer must
            // be no.
            QVERIFY2(!is_chordpro(u"a.txt"_qs, first + spaces + u"la {soc}"_qs), qPrintable(where));
            QVERIFY2(is_chordpro(u"a.txt"_qs, first + spaces + u"[G]la [D]lo"_qs),
                     qPrintable(where));
            QVERIFY2(!is_chordpro(u"a.txt"_qs, first + spaces + u"[Verse 1]"_qs),
                     qPrintable(where));
        }
    }
}

void TestChordPro::no_fixture_of_today_is_taken_for_chordpro() {
    const QStringList files = plain_fixtures();
    qsizetype judged = 0;
    for (const QString& path : files) {
        QString text;
        try {
            // Decoding comes first because is_chordpro judges text, not bytes; a DecodeError
            // leaves the file out of the count.
            text = decode_text(read_bytes(path)).text;
        } catch (const DecodeError&) {
            continue; // a file no one can open is never converted
        }
        QVERIFY2(!is_chordpro(path, text), qPrintable(path));
        ++judged;
    }
    // Without this floor a wrong data folder would give an empty list, and the test would pass
    // without having judged a single file.
    QVERIFY(judged >= 20);
}

// The text column is written in the notation of visible(), so "^" and "_" stand for marks. The
// last column is the number of directives that the conversion dropped.
void TestChordPro::conversion_data() {
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dropped");
    QTest::newRow("space instead of colon")
        << u"{title Morning Road}"_qs << u"Morning Road"_qs << 0;
    QTest::newRow("names in any case") << u"{TITLE: A}\n{St: B}"_qs << u"A\nB"_qs << 0;
    QTest::newRow("metadata apart from the lyric") << u"{t: A}\nla"_qs << u"A\n\nla"_qs << 0;
    QTest::newRow("empty braces are dropped") << u"{}\nla"_qs << u"la"_qs << 1;
    QTest::newRow("an unclosed brace is a lyric") << u"{title: A"_qs << u"{title: A"_qs << 0;
    QTest::newRow("an unclosed bracket is a lyric") << u"[Am Walking"_qs << u"[Am Walking"_qs << 0;
    QTest::newRow("escaped backslash and braces")
        << u"a \\\\ b \\{c\\} \\x"_qs << u"a \\ b {c} \\x"_qs << 0;
    QTest::newRow("a lone chord gives a chord line") << u"[Am]"_qs << u"^Am"_qs << 0;
    QTest::newRow("header with a remark stays") << u"[Chorus] (x2)"_qs << u"[Chorus] (x2)"_qs << 0;
    QTest::newRow("annotation over the lyric") << u"[*Rit.]slow"_qs << u"^Rit.\nslow"_qs << 0;
    QTest::newRow("an annotation that reads as chords is one marked token")
        << u"[*G7 A]slow"_qs << u"^G7_A_\nslow"_qs << 0;
    // The tab becomes four spaces, which puts "a" in column 4 and "b" in column 5, counted from 0;
    // the chord line therefore has five spaces before G.
    QTest::newRow("tab counts four columns") << u"\ta[G]b"_qs << u"^     G\n    ab"_qs << 0;
    // Chords are placed by column, so the ellipsis must be widened before the place is counted:
    // "Oh... " is six characters long and G stands after six spaces.
    QTest::newRow("ellipsis before a chord is three full stops")
        << u"Oh\u2026 [G]now"_qs << u"^      G\nOh... now"_qs << 0;
    QTest::newRow("ellipsis in a line without chords stays")
        << u"Oh\u2026 now"_qs << u"Oh\u2026 now"_qs << 0;
    // A carriage return with a line feed is one line end, not two; a lone carriage return or form
    // feed ends a line as well.
    QTest::newRow("line ends of every kind")
        << u"[G]a\r\n[D]b\rc\fd"_qs << u"^G\na\n^D\nb\nc\nd"_qs << 0;
    QTest::newRow("file comment") << u"# arranger's note\nla"_qs << u"la"_qs << 0;
    // The chorus runs to the {chorus} line when no {eoc} closes it, and the repeat brings its
    // header and chords along.
    QTest::newRow("unclosed chorus still repeats")
        << u"{soc}\n[G]la\n{chorus}"_qs << u"[Chorus]\n^G\nla\n\n[Chorus]\n^G\nla"_qs << 0;
    QTest::newRow("label in single quotes") << u"{soc: label='Refrein'}"_qs << u"[Refrein]"_qs << 0;
    QTest::newRow("brackets leave a label") << u"{sob: [Brug]}"_qs << u"[Brug]"_qs << 0;
    QTest::newRow("empty comment shows nothing") << u"{c:}\nla"_qs << u"la"_qs << 0;
    QTest::newRow("capo out of range is dropped") << u"{capo: 30}"_qs << QString() << 1;
    // Two of the three share a name, yet the count is 3: directives are counted, not different
    // names.
    QTest::newRow("repeated directives counted each time")
        << u"{tempo: 1}\n{tempo: 2}\n{time: 3/4}"_qs << QString() << 3;
    QTest::newRow("page break ends a block") << u"{t: A}\n{np}\nla"_qs << u"A\n\f\nla"_qs << 0;
    QTest::newRow("a line in braces that reads as no directive is dropped")
        << u"{a(x)}\nla"_qs << u"la"_qs << 1;
    // The value is put in after the chords are told apart, or at least is not searched for them:
    // its "[G]" stays as text in the lyric.
    QTest::newRow("a value's brackets are no chord")
        << u"{subtitle: [G] major}\nIn %{subtitle}"_qs << u"[G] major\n\nIn [G] major"_qs << 0;
    QTest::newRow("a substitution across a chord") << u"{t: A}\n%{t[G]}la"_qs << u"A\n\nla"_qs << 0;
    // The opposite case: here the brackets are the song's own, and the key's value fills in the
    // chord name between them.
    QTest::newRow("a chord from the metadata") << u"{key: D}\n[%{key}]la"_qs << u"^D\nla"_qs << 0;
    // Taking out the inner "<b>" joins what is left into a new "<b>", so one pass over the tags
    // would not do.
    QTest::newRow("a tag that taking out another makes goes too")
        << u"<<b>b>bold</b>"_qs << u"bold"_qs << 0;
    // The brackets and angle signs that come out of entities must not be read again as markup, or
    // "<b>" would vanish and "[G]" become a chord.
    QTest::newRow("an entity is the lyric's own text, never a tag or a chord")
        << u"&lt;b&gt; &#91;G&#93;"_qs << u"<b> [G]"_qs << 0;
    // The artist is set, so the part after the first bar is used, and "%{}" in it stands for "X".
    // No album is set and no other text is given for that, so it adds nothing: "by X".
    QTest::newRow("nested substitutions")
        << u"{artist: X}\n%{artist|by %{}%{album| on %{}}|anon}"_qs << u"X\n\nby X"_qs << 0;
    QTest::newRow("a section's label fills in the metadata")
        << u"{t: A}\n{soc: %{title} again}\nla\n{eoc}"_qs << u"A\n\n[A again]\nla"_qs << 0;
    QTest::newRow("a label attribute fills in the metadata")
        << u"{t: A}\n{sov: label=\"%{title|In %{}|None}\"}\nla"_qs << u"A\n\n[In A]\nla"_qs << 0;
    // The label given in the call replaces "[Chorus]" for this repeat. The title gives "A", and
    // the key, which is not set, gives nothing.
    QTest::newRow("a called chorus's label fills in the metadata")
        << u"{t: A}\n{soc}\nla\n{eoc}\n{chorus: %{title}%{key}}"_qs
        << u"A\n\n[Chorus]\nla\n\n[A]\nla"_qs << 0;
}

void TestChordPro::conversion() {
    QFETCH(QString, song);
    QFETCH(QString, text);
    QFETCH(int, dropped);
    const ChordProSong converted = chordpro_to_text(song);
    QCOMPARE(visible(converted.text), text);
    QCOMPARE(converted.directives_dropped, dropped);
}

void TestChordPro::a_plain_text_passes_through() {
    const QString text = u"Song chords by Band\r\n[Chorus]\r\nAm  G\r\nla {x} la\r\n"_qs;
    const SongText song = read_song_text(u"song.txt"_qs, text);
    QCOMPARE(song.format, SourceFormat::text);
    // The line ends are still carriage return and line feed, which conversion would have changed,
    // so the text must come back untouched.
    QCOMPARE(song.text, text);
    QCOMPARE(song.chordpro.directives_dropped, 0);
}

// A converted song is no longer ChordPro, so its output is named .txt; a plain text keeps its
// extension, capitals included. The addition goes before the extension, and dots in folder names
// do not count as one.
void TestChordPro::output_path_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("chordpro");
    QTest::addColumn<QString>("output");
    QTest::newRow("cho") << u"song.cho"_qs << true << u"song_YAMAHA.txt"_qs;
    QTest::newRow("capitals") << u"SONG.CHO"_qs << true << u"SONG_YAMAHA.txt"_qs;
    QTest::newRow("folder and dots")
        << u"/songs/my.song.pro"_qs << true << u"/songs/my.song_YAMAHA.txt"_qs;
    QTest::newRow("Windows folder")
        << u"C:\\Songs\\song.chopro"_qs << true << u"C:\\Songs\\song_YAMAHA.txt"_qs;
    QTest::newRow("dotted folder, no extension")
        << u"x.d/song"_qs << true << u"x.d/song_YAMAHA.txt"_qs;
    QTest::newRow("hidden name") << u".cho"_qs << true << u".cho_YAMAHA.txt"_qs;
    QTest::newRow("ChordPro named .txt") << u"song.txt"_qs << true << u"song_YAMAHA.txt"_qs;
    QTest::newRow("plain text keeps its extension")
        << u"song.crd"_qs << false << u"song_YAMAHA.crd"_qs;
    QTest::newRow("plain text, capitals") << u"song.TXT"_qs << false << u"song_YAMAHA.TXT"_qs;
}

void TestChordPro::output_path() {
    QFETCH(QString, source);
    QFETCH(bool, chordpro);
    QFETCH(QString, output);
    QCOMPARE(song_output_path(source, chordpro ? SourceFormat::chordpro : SourceFormat::text),
             output);
}

// The pages have six lines here. The padding column is the number of blank lines added to fill
// pages, and long_lines numbers the lines from 1.
void TestChordPro::forced_page_breaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("show_chords");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qsizetype>("padding");
    QTest::addColumn<int>("max_characters");
    QTest::addColumn<QList<qsizetype>>("long_lines");
    const QString wide(60, u'w');
    // "a" and "b" leave four lines of the first page free; these are padded and "c" opens the
    // second.
    QTest::newRow("break inside a page pads to its end")
        << u"a\nb\n\fc"_qs << true << QStringList{u"a"_qs, u"b"_qs, {}, {}, {}, {}, u"c"_qs}
        << qsizetype(4) << 55 << QList<qsizetype>{};
    QTest::newRow("break on a full page adds nothing")
        << u"1\n2\n3\n4\n5\n6\n\f7"_qs << true
        << QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs}
        << qsizetype(0) << 55 << QList<qsizetype>{};
    // Breaks in a row act as one, and those at the start or end add no blank page: just the five
    // lines after "a" are padding.
    QTest::newRow("breaks in a row, at start and end")
        << u"\f\fa\f\f\f\nb\n\f"_qs << true << QStringList{u"a"_qs, {}, {}, {}, {}, {}, u"b"_qs}
        << qsizetype(5) << 55 << QList<qsizetype>{};
    // The chorus needs three lines and the page has two left, so 2 are padded; after "la" another
    // 3 fill the second page. The two kinds add up to 5.
    QTest::newRow("padding inside a piece adds up")
        << u"a\nb\nc\nd\n[Chorus]\nC G\nla\n\fe"_qs << true
        << QStringList{u"a"_qs,   u"b"_qs,  u"c"_qs, u"d"_qs, {}, {},     u"[Chorus]"_qs,
                       u"C G"_qs, u"la"_qs, {},      {},      {}, u"e"_qs}
        << qsizetype(5) << 55 << QList<qsizetype>{};
    QTest::newRow("long lines counted over the whole output")
        << (wide + u"\f"_qs + wide) << true << QStringList{wide, {}, {}, {}, {}, {}, wide}
        << qsizetype(5) << 55 << QList<qsizetype>{1, 7};
    // With a limit of -1 even an empty line is too long, so the five padding lines between the
    // pieces must appear among the numbers.
    QTest::newRow("padding between pieces is judged like any line")
        << u"a\fb"_qs << true << QStringList{u"a"_qs, {}, {}, {}, {}, {}, u"b"_qs} << qsizetype(5)
        << -1 << QList<qsizetype>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("hidden chords in every piece")
        << u"Am G\nla\f  C\nlo"_qs << false << QStringList{u"la"_qs, {}, {}, {}, {}, {}, u"lo"_qs}
        << qsizetype(5) << 55 << QList<qsizetype>{};
    // The middle piece loses both its lines in cleaning. It must not leave a blank page: the
    // padding is 5, as for a single break.
    QTest::newRow("a piece that cleans to nothing")
        << u"a\f(x2)\n------\fb"_qs << true << QStringList{u"a"_qs, {}, {}, {}, {}, {}, u"b"_qs}
        << qsizetype(5) << 55 << QList<qsizetype>{};
}

void TestChordPro::forced_page_breaks() {
    QFETCH(QString, text);
    QFETCH(bool, show_chords);
    QFETCH(QStringList, lines);
    QFETCH(qsizetype, padding);
    QFETCH(int, max_characters);
    QFETCH(QList<qsizetype>, long_lines);
    PaginationOptions options = chordpro_options(6);
    options.show_chords = show_chords;
    options.max_characters = max_characters;
    const PaginationResult result = paginate_text(text, options);
    QCOMPARE(result.lines, lines);
    QCOMPARE(result.padding_lines, padding);
    QCOMPARE(result.long_line_numbers, long_lines);
    QList<QStringList> pages;
    // The expected pages are cut from the expected lines, six at a time. The last may be shorter,
    // since nothing pads the end of the output.
    for (qsizetype start = 0; start < lines.size(); start += 6) {
        pages.append(lines.mid(start, 6));
    }
    QCOMPARE(result.pages, pages);
}

void TestChordPro::form_feeds_end_lines_without_the_option() {
    const QString text = u"[Verse]\fAm G\fla\f\f\fPage 1/2\fb"_qs;
    PaginationOptions options;
    options.lines_per_page = 6;
    const PaginationResult plain = paginate_text(text, options);
    // The form feeds count as plain line ends here: the page label goes, and the blank lines
    // around it shrink to one. The extra parentheses keep the macro from splitting the list at its
    // commas.
    QCOMPARE(plain.lines, (QStringList{u"[Verse]"_qs, u"Am G"_qs, u"la"_qs, {}, u"b"_qs}));
    // The overload that takes just the page size must agree with the one that takes options left
    // at their defaults.
    const PaginationResult positional = paginate_text(text, 6);
    QCOMPARE(positional.lines, plain.lines);
    QCOMPARE(positional.removed_page_labels, 1);
}

void TestChordPro::page_size_is_checked_with_breaks_too() {
    // The size must be checked before the text is cut at its breaks: a lone form feed or an empty
    // text leaves no lines to lay out, but 5 and 41 must still be refused.
    for (const QString& text : {u"\f"_qs, u"a\fb"_qs, QString()}) {
        QVERIFY_THROWS_EXCEPTION(PaginationError, paginate_text(text, chordpro_options(5)));
        QVERIFY_THROWS_EXCEPTION(PaginationError, paginate_text(text, chordpro_options(41)));
    }
}

void TestChordPro::capo_and_key_reach_the_chord_options_data() {
    QTest::addColumn<QString>("song");
    QTest::addColumn<int>("transpose");
    QTest::addColumn<bool>("sounding");
    QTest::addColumn<QString>("chords");
    QTest::addColumn<int>("capo");

    // The capo raises the shapes by two half steps, so G becomes A and D becomes E. The second
    // chord stays in column 6, over "world".
    QTest::newRow("{capo} sounds with --sounding")
        << u"{capo: 2}\n[G]Hello [D]world"_qs << 0 << true << u"A     E"_qs << 2;
    QTest::newRow("no {capo}: nothing to add")
        << u"{title: T}\n[G]Hello [D]world"_qs << 0 << true << u"G     D"_qs << 0;
    // Up a half step from C is Db, a flat key; the first chord alone (B, up to C) would have
    // chosen sharps.
    QTest::newRow("{key} decides the spelling")
        << u"{key: C}\n[B]Hello [D]world"_qs << 1 << false << u"C     Eb"_qs << 0;
    // Without it the chords decide: B major (D its borrowed third), up to C, where that
    // third is the flat one.
    QTest::newRow("without {key} the chords decide")
        << u"{title: T}\n[B]Hello [D]world"_qs << 1 << false << u"C     Eb"_qs << 0;
}

void TestChordPro::capo_and_key_reach_the_chord_options() {
    QFETCH(QString, song);
    QFETCH(int, transpose);
    QFETCH(bool, sounding);
    QFETCH(QString, chords);
    QFETCH(int, capo);
    const SongText text = read_song_text(u"song.cho"_qs, song);
    PaginationOptions options;
    options.lines_per_page = 6;
    options.transpose = transpose;
    options.sounding = sounding;
    // Called once the test's own options are set, so that the song's capo and key join the
    // transpose and sounding values.
    apply_song_format(text, options);
    const PaginationResult result = paginate_text(text.text, options);
    // contains() compares whole lines, so the spaces between the chords are checked along with
    // their names.
    QVERIFY2(result.lines.contains(chords), qPrintable(result.lines.join(u'|')));
    QCOMPARE(result.capo, capo);
}

// This main creates no application object, so a test that needs an event loop would call for
// another macro. The moc include has to follow the class, because Q_OBJECT is used in a source
// file and not in a header.
QTEST_APPLESS_MAIN(TestChordPro)
#include "test_chordpro.moc"
