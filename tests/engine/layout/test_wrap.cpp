/*
 * Checks how lines wider than the page are cut, from single pieces up to whole paginated texts.
 * Fixture files give complete pages to compare with, and the same fixtures show that pagination is
 * unchanged with wrapping off or with room to spare. Two slower, plainer methods act as
 * references: a column-by-column scan for the cuts of a chord and lyric pair, and a layout built
 * from units already cut into line lists. The remaining tables pin down how a unit's lines are
 * classified, where cuts fall, and how cut lines group into runs that fit a page. The fixtures are
 * found through an environment variable, which must be set before the tests run.
 */
#include "case_file.h"
#include "clean/clean.h"
#include "clean/line_table.h"
#include "layout/paginator.h"
#include "layout/wrap.h"
#include "page_fill.h"
#include "text/unicode_text.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>
#include <algorithm>
#include <random>

using namespace lirovan;
using namespace lirovan::test;

namespace {

// A worked case: NAME.input.txt is the song as read from disk; NAME.expected.txt starts
// with "key: value" lines (and "#" comments), then gives the output with wrap on, page by
// page, each page opened by "~~~ page N". Continuations start with spaces, so only
// trailing whitespace is a fault of the case file.
const QStringList CASE_KEYS = {
    u"input"_qs,       u"lines_per_page"_qs, u"max_characters"_qs, u"wrap_indent"_qs,
    u"chord_pairs"_qs, u"padding_lines"_qs,  u"wrapped_lines"_qs,  u"long_line_numbers"_qs,
};
const QString SHOW_CHORDS = u"show_chords"_qs; // optional, true when left out
// Must stay below CASE_KEYS and SHOW_CHORDS, since objects at namespace scope in one file are
// initialised in the order they are defined. SHOW_CHORDS is in the first list and not in the
// second, which is how it may be left out of a case file.
const CaseFormat CASE_FORMAT{CASE_KEYS + QStringList{SHOW_CHORDS}, CASE_KEYS, false, true, {}};

QString data_folder(const QString& name) {
    // The variable names the parent of the "wrap" and "paginate" folders. If it is unset the
    // result is "/wrap", at the root of the file system.
    return qEnvironmentVariable("LIROVAN_TEST_DATA") + u'/' + name;
}

// Fields not set here, such as wrap_indent and show_chords, keep the defaults of
// PaginationOptions; worked_cases() sets those two itself.
PaginationOptions options(int lines_per_page, int max_characters, bool wrap) {
    PaginationOptions chosen;
    chosen.lines_per_page = lines_per_page;
    chosen.max_characters = max_characters;
    chosen.wrap = wrap;
    return chosen;
}

// Pieces written as "column|chords|lyric", so that a table row reads as the output does.
QStringList described(const QList<WrapPiece>& pieces) {
    QStringList lines;
    for (const WrapPiece& piece : pieces) {
        lines.append(QString::number(piece.column) + u'|' + piece.chords + u'|' + piece.lyric);
    }
    return lines;
}

// A unit's parts as letters: A alone, H header, C and L a pair's two lines.
QString part_letters(const QList<LinePart>& parts) {
    QString letters;
    for (const LinePart part : parts) {
        letters += part == LinePart::Alone        ? u'A'
                   : part == LinePart::Header     ? u'H'
                   : part == LinePart::PairChords ? u'C'
                                                  : u'L';
    }
    return letters;
}

// The cut rule read column by column, the way it is stated: the oracle for the search that
// looks only at the columns around each cut.
class ColumnScan {
public:
    ColumnScan(const QString& chords, const QString& lyric)
        : chords_(chords), lyric_(lyric), chord_starts_(starts_of(chords)),
          lyric_starts_(starts_of(lyric)) {
        // Both lists end with an extra entry for the end of the line, hence the minus one. "C   G"
        // over "Hold on" has 6 and 8 entries, so the width is 7 columns.
        width_ = std::max(chord_starts_.size(), lyric_starts_.size()) - 1;
    }

    QList<WrapPiece> pieces(int max_characters, int indent) {
        const int spaces = std::max(indent, 0);
        QList<WrapPiece> found;
        // One scan is asked for pieces again and again with other limits, so the mark left by the
        // previous call has to go.
        chords_from_ = 0;
        for (qsizetype from = 0; from < width_;) {
            // Continuations lose the indent from their room, which may drop to zero or below: a
            // maximum of 5 with an indent of 9 leaves -4. Progress does not depend on room,
            // because piece_end() gives a column past from in any case.
            const qint64 room = qint64(max_characters) - (from == 0 ? 0 : spaces);
            const qsizetype to = piece_end(from, room);
            // A negative result means that lyric and chords are cut at different columns.
            // piece_end() hands back just the lyric's cut, so split_end() is asked again for the
            // chords' end. For "Cmaj7" over "a bcde" with a maximum of 5, the lyric is cut at 2
            // and the chords at 5, giving "Cmaj7" over "a", then "bcde" alone.
            const qsizetype split = to < 0 ? split_end(from, room) : -1;
            const qsizetype lyric_to = to >= 0 ? to : -to;
            // The chord cut must not move back before chords_from_, or chords already given to an
            // earlier piece would be printed twice.
            const qsizetype chords_to = std::max(split >= 0 ? split : lyric_to, chords_from_);
            const qsizetype chords_start = std::max(from, chords_from_);
            QString chord_text = text(chords_, chord_starts_, chords_start, chords_to, spaces);
            if (!chord_text.isEmpty() && from > 0) {
                // After a split the chords resume further right than the lyric, and the difference
                // is filled with spaces. If the lyric resumes at 2 and the chords at 5, three
                // spaces go in after the indent, so a chord at column 6 still stands over the
                // lyric's column 6.
                chord_text.insert(spaces, QString(chords_start - from, u' '));
            }
            found.append({from, chord_text, text(lyric_, lyric_starts_, from, lyric_to, spaces)});
            from = lyric_to;
            chords_from_ = chords_to;
        }
        return found;
    }

private:
    // Where each code point starts, and the end: a lone surrogate is a column of its own.
    static QList<qsizetype> starts_of(const QString& line) {
        QList<qsizetype> starts;
        for (qsizetype i = 0; i < line.size(); ++i) {
            // The test for i == 0 comes first so that line[i - 1] is not read before the start. A
            // low surrogate is skipped only right after a high one: a clef outside the basic plane
            // followed by " a" has 4 code units but 3 columns.
            if (i == 0 || !line[i].isLowSurrogate() || !line[i - 1].isHighSurrogate()) {
                starts.append(i);
            }
        }
        // The end marker lets text() slice up to the last column, and gives an empty line the
        // single entry 0, meaning no columns.
        starts.append(line.size());
        return starts;
    }

    static bool shown(const QString& line, const QList<qsizetype>& starts, qsizetype column) {
        // Columns before the start or past the end count as blank. The callers rely on this: they
        // ask about column - 1 and run along a chord without bounds checks, and the two lines may
        // differ in length.
        return column >= 0 && column < starts.size() - 1 && !is_space(line[starts[column]]);
    }

    // Chords before chords_from_ went with the piece before.
    bool chord(qsizetype column) const {
        return column >= chords_from_ && shown(chords_, chord_starts_, column);
    }
    bool lyric(qsizetype column) const { return shown(lyric_, lyric_starts_, column); }
    bool blank(qsizetype column) const { return !chord(column) && !lyric(column); }

    // A cut just before this column is clean when it goes through neither a chord nor a word, that
    // is, when no unbroken run of characters in either line crosses it.
    bool clean(qsizetype column) const {
        return !(chord(column - 1) && chord(column)) && !(lyric(column - 1) && lyric(column));
    }

    // Allows a cut inside a word where a chord starts, provided that chord also reaches the start
    // of a later word. With "Dsus4" from column 5 over "loving me", the chord covers the "m" at
    // column 7, so the cut at 5 is allowed and leaves "lovin" and "g me".
    bool syllable(qsizetype column) const {
        if (chord(column - 1) || !chord(column)) {
            return false;
        }
        for (qsizetype at = column + 1; chord(at); ++at) {
            if (!lyric(at - 1) && lyric(at)) {
                return true;
            }
        }
        return false;
    }

    // Where the chords end when the lyric is cut at a word that the chord above reaches over:
    // the last such word whose chord ends within the room, with some lyric before it.
    qsizetype split_end(qsizetype from, qint64 room) const {
        qsizetype found = -1;
        for (qsizetype column = from + 1; column < width_; ++column) {
            // Looks for the first letter of a word with the same chord above both it and the
            // column before. Anything else is no place for a split.
            if (lyric(column - 1) || !lyric(column) || !chord(column - 1) || !chord(column)) {
                continue;
            }
            qsizetype end = column;
            while (chord(end)) {
                ++end;
            }
            bool lyric_before = false;
            for (qsizetype at = from; at < column; ++at) {
                lyric_before = lyric_before || lyric(at);
            }
            // Without lyric before the word, the piece would hold chords and no words. The room is
            // measured to the chord's end, since the whole chord stays in this piece. Later
            // matches overwrite earlier ones, so the last one wins.
            if (lyric_before && end - from <= room) {
                found = end;
                // Kept for piece_end(), which needs the lyric's cut while the return value carries
                // the chords' end. It is meaningful only when the result is not negative.
                split_lyric_ = column;
            }
        }
        return found;
    }

    // Every column in turn: the last clean cut that fits, else (as -column) a split at a
    // word a chord reaches over, else the last syllable cut that fits, else the first cut
    // of any kind; a piece holds content before its cut.
    qsizetype piece_end(qsizetype from, qint64 room) const {
        qsizetype last_clean = -1;
        qsizetype last_syllable = -1;
        qsizetype first_cut = -1;
        qsizetype last_content = -1;
        for (qsizetype column = from + 1; column < width_; ++column) {
            last_content = blank(column - 1) ? last_content : column - 1;
            // A cut needs content before it and a shown character at it. A gap therefore stays
            // with the piece before, where it is trimmed, and the next piece opens on a chord or a
            // letter.
            if (last_content < 0 || blank(column) || !(clean(column) || syllable(column))) {
                continue;
            }
            first_cut = first_cut < 0 ? column : first_cut;
            // The width runs to the last content, not to the cut, so a trailing gap costs nothing.
            // In "one two three" with a maximum of 9, the cut at column 8 has its last content at
            // 6 and needs 7 columns.
            if (last_content - from + 1 <= room) {
                (clean(column) ? last_clean : last_syllable) = column;
            }
        }
        // The loop looks at the column before each cut and so leaves out the last column of all,
        // which has to be counted before deciding whether the rest fits.
        if (width_ > from && !blank(width_ - 1)) {
            last_content = width_ - 1;
        }
        if (last_content < 0 || last_content - from + 1 <= room) {
            return width_; // the rest fits
        }
        // split_end() must run before split_lyric_ is read, as it sets it. The split column is at
        // least from + 1, so its negative cannot be mistaken for a real column.
        if (last_clean < 0 && split_end(from, room) >= 0) {
            return -split_lyric_;
        }
        // first_cut may be too wide for the room, but it keeps words whole and the walk moving:
        // "one two" with a maximum of 0 is still cut at column 4. With no cut at all, the rest
        // becomes one piece.
        return last_clean >= 0      ? last_clean
               : last_syllable >= 0 ? last_syllable
               : first_cut >= 0     ? first_cut
                                    : width_;
    }

    static QString text(const QString& line, const QList<qsizetype>& starts, qsizetype from,
                        qsizetype to, int spaces) {
        const qsizetype columns = starts.size() - 1;
        const qsizetype first = starts[std::min(from, columns)];
        // Both ends are clamped to the line's own length, because the other line may be longer; a
        // line that has run out gives an empty piece.
        const QString piece =
            right_trimmed(QStringView(line).sliced(first, starts[std::min(to, columns)] - first))
                .toString();
        // An empty piece gets no indent, so it stays truly empty, and the piece from column 0
        // keeps the line's own indentation instead.
        return piece.isEmpty() || from == 0 ? piece : QString(spaces, u' ') + piece;
    }

    QString chords_;
    QString lyric_;
    QList<qsizetype> chord_starts_;
    QList<qsizetype> lyric_starts_;
    qsizetype width_ = 0;
    // First chord column not yet given to a piece. It runs ahead of the lyric's position after a
    // split, and chord() treats everything before it as blank.
    qsizetype chords_from_ = 0;
    mutable qsizetype split_lyric_ = 0;
};

// Every line over alphabet up to max_size characters long, the empty one first.
QStringList all_lines(const QString& alphabet, int max_size) {
    QStringList lines{QString()};
    // The list grows while it is read, which is why it is walked by index with its size read anew
    // each round. Two letters and a limit of 6 give 1 + 2 + 4 + ... + 64 = 127 lines.
    for (qsizetype first = 0; first < lines.size(); ++first) {
        if (lines[first].size() < max_size) {
            for (const QChar c : alphabet) {
                lines.append(lines[first] + c);
            }
        }
    }
    return lines;
}

// A line the same on every platform: raw engine numbers, not a distribution.
QString generated_line(std::mt19937& random, const QStringList& pieces, int max_pieces) {
    QString line;
    // The remainder is taken by max_pieces + 1, so a limit of 24 gives 0 to 24 pieces and empty
    // lines turn up too. The list of pieces must not be empty, since its size is a divisor below.
    for (auto count = random() % std::uint32_t(max_pieces + 1); count > 0; --count) {
        line += pieces[qsizetype(random() % std::uint32_t(pieces.size()))];
    }
    return line;
}

QString shown(const QString& text) {
    // Quotes and a visible \t make spaces at the ends and tabs readable in a failure message.
    return u'"' + QString(text).replace(u'\t', u"\\t"_qs) + u'"';
}

} // namespace

class TestWrap : public QObject {
    Q_OBJECT
private slots:
    void worked_cases_data();
    void worked_cases();

    void wrap_off_keeps_output_data();
    void wrap_off_keeps_output();

    // Qt Test finds a test's rows by its name plus "_data", so sharing the fixture rows takes a
    // forwarding function.
    void cut_in_place_as_line_lists_data() { wrap_off_keeps_output_data(); }
    void cut_in_place_as_line_lists();

    void unit_parts_data();
    void unit_parts();

    void pieces_data();
    void pieces();

    void pieces_as_a_column_scan_finds_them_data();
    void pieces_as_a_column_scan_finds_them();

    void cut_unit_views_data();
    void cut_unit_views();
};

void TestWrap::worked_cases_data() {
    add_case_rows(QDir(data_folder(u"wrap"_qs)));
}

void TestWrap::worked_cases() {
    QFETCH(QString, case_path);
    CaseFile expected;
    const QString error = load_case(case_path, CASE_FORMAT, expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray input =
        read_bytes(QDir(data_folder(u"wrap"_qs)).filePath(expected.keys.value(u"input"_qs)));
    QVERIFY2(!input.isEmpty(), "input file missing or empty");

    PaginationOptions chosen = options(number(expected, u"lines_per_page"_qs),
                                       number(expected, u"max_characters"_qs), true);
    chosen.wrap_indent = number(expected, u"wrap_indent"_qs);
    const QString show_chords = expected.keys.value(SHOW_CHORDS, u"true"_qs);
    // Accepts just the two exact words. A misspelt value such as "False" stops the case here
    // instead of quietly turning the chords off.
    QVERIFY2(show_chords == u"true"_qs || show_chords == u"false"_qs, "show_chords: true or false");
    chosen.show_chords = show_chords == u"true"_qs;
    const PaginationResult result = paginate_text(QString::fromUtf8(input), chosen);

    QCOMPARE(result.lines, joined(expected.pages));
    QCOMPARE(result.pages, expected.pages);
    QCOMPARE(result.chord_pairs, number(expected, u"chord_pairs"_qs));
    QCOMPARE(result.padding_lines, number(expected, u"padding_lines"_qs));
    QCOMPARE(result.wrapped_lines, number(expected, u"wrapped_lines"_qs));
    QCOMPARE(result.long_line_numbers, numbers(expected.keys.value(u"long_line_numbers"_qs)));
}

// Every fixture, paginated with and without the option: off must be today's output, and on
// with room for every line must be the same too.
void TestWrap::wrap_off_keeps_output_data() {
    QTest::addColumn<QString>("input_path");
    QTest::addColumn<int>("max_characters");
    for (const QString& folder_name : {u"paginate"_qs, u"wrap"_qs}) {
        const QDir folder(data_folder(folder_name));
        for (const QString& name : folder.entryList({u"*.input.txt"_qs}, QDir::Files)) {
            for (const int max_characters : {12, 55}) {
                const QString row =
                    folder_name + u'/' + name + u'@' + QString::number(max_characters);
                // Folder, file and width all go into the row's name, which keeps rows apart when
                // both folders hold a file of the same name.
                QTest::newRow(row.toUtf8().constData()) << folder.filePath(name) << max_characters;
            }
        }
    }
}

void TestWrap::wrap_off_keeps_output() {
    QFETCH(QString, input_path);
    QFETCH(int, max_characters);
    const QString text = QString::fromUtf8(read_bytes(input_path));
    QVERIFY(!text.isEmpty());

    const PaginationResult today = paginate_text(text, 6, max_characters);
    const PaginationResult off = paginate_text(text, options(6, max_characters, false));
    QCOMPARE(off.lines, today.lines);
    QCOMPARE(off.long_line_numbers, today.long_line_numbers);
    QCOMPARE(off.padding_lines, today.padding_lines);
    QCOMPARE(off.wrapped_lines, 0);

    // Relies on the fixtures' lines being no wider than 1000 characters; a wider one could be cut
    // and would then differ.
    const PaginationResult roomy = paginate_text(text, options(6, 1000, true));
    QCOMPARE(roomy.lines, paginate_text(text, 6, 1000).lines);
    QCOMPARE(roomy.wrapped_lines, 0);
}

// The layout cuts only the units that need it, in place among the others; cutting every
// unit's line list and laying those out is the plain reading of the rule, and must agree.
void TestWrap::cut_in_place_as_line_lists() {
    QFETCH(QString, input_path);
    QFETCH(int, max_characters);
    const QString text = QString::fromUtf8(read_bytes(input_path));
    for (const int lines_per_page : {6, 16}) {
        const PaginationOptions on = options(lines_per_page, max_characters, true);
        const Units units = make_units(normalize_text(text));
        const WrappedUnits cut = wrap_units(units, max_characters, on.wrap_indent, lines_per_page);
        Units cut_units;
        // Only the line lists come from the cut. The pair count and the removed labels are taken
        // from before it, so that a pair cut into several pieces still counts once.
        cut_units.units = cut.units;
        cut_units.chord_pairs = units.chord_pairs;
        cut_units.removed_page_labels = units.removed_page_labels;
        const PaginationResult expected = test::filled(cut_units, lines_per_page, max_characters);

        const PaginationResult result = paginate_text(text, on);
        QCOMPARE(result.lines, expected.lines);
        QCOMPARE(result.pages, expected.pages);
        QCOMPARE(result.padding_lines, expected.padding_lines);
        QCOMPARE(result.long_line_numbers, expected.long_line_numbers);
        QCOMPARE(result.chord_pairs, expected.chord_pairs);
        QCOMPARE(result.wrapped_lines, cut.wrapped_lines);

        // The encoded output is built by another call, so it is held against the encoded form of
        // the same expected lines.
        const PaginatedOutput bytes = paginate_to_output(text, on, u"utf-8"_qs);
        QCOMPARE(bytes.encoded.bytes, encode_output_checked(expected.lines, u"utf-8"_qs).bytes);
        QCOMPARE(bytes.long_line_numbers, expected.long_line_numbers);
    }
}

void TestWrap::unit_parts_data() {
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QString>("parts"); // A alone, H header, C and L a pair's two lines

    QTest::newRow("pair") << QStringList{u"C   G"_qs, u"Hold on"_qs} << u"CL"_qs;
    QTest::newRow("header over a pair")
        << QStringList{u"[Chorus]"_qs, u"C   G"_qs, u"Hold on"_qs} << u"HCL"_qs;
    QTest::newRow("header, blank, lyric")
        << QStringList{u"Chorus"_qs, QString(), u"Hold on"_qs} << u"HAA"_qs;
    QTest::newRow("header over a header") << QStringList{u"[Intro]"_qs, u"[Verse]"_qs} << u"HH"_qs;
    QTest::newRow("chord line under a header, nothing after")
        << QStringList{u"[Intro]"_qs, u"Am G"_qs} << u"HA"_qs;
    QTest::newRow("lone lyric") << QStringList{u"Hold on"_qs} << u"A"_qs;
}

void TestWrap::unit_parts() {
    QFETCH(QStringList, unit);
    QFETCH(QString, parts);
    // Needs the lirovan:: prefix, because inside this class the plain name unit_parts means the
    // test function.
    QCOMPARE(part_letters(lirovan::unit_parts(unit)), parts);
    // make_units agrees: the unit comes back whole, with the same parts and as many pairs.
    const Units units = make_units(unit);
    // Holds only if the row is already one complete unit, which is a condition for any row added
    // to the table.
    QCOMPARE(units.units, QList<QStringList>{unit});
    QCOMPARE(units.parts, lirovan::unit_parts(unit));
    QCOMPARE(units.chord_pairs, parts.count(u'C'));
}

void TestWrap::pieces_data() {
    QTest::addColumn<QString>("chords");
    QTest::addColumn<QString>("lyric");
    QTest::addColumn<int>("max_characters");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("short enough: one piece")
        << u"C   G"_qs << u"Hold on"_qs << 7 << 2 << QStringList{u"0|C   G|Hold on"_qs};
    // Taking in the G at column 10 would make the first piece 11 columns wide, so it is cut before
    // it. The second piece has the indent of 2 plus the 4 spaces left between columns 10 and 14,
    // hence 6 before "love".
    QTest::newRow("chord over the gap starts the next piece")
        << u"          G"_qs << u"Hold on       love"_qs << 10 << 2
        << QStringList{u"0||Hold on"_qs, u"10|  G|      love"_qs};
    // The four leading spaces count towards the width: up to "two" would be 11 columns, over the
    // 10 allowed. The continuation has room for 8, and "two three" needs 9.
    QTest::newRow("lyric indentation kept on the first piece only")
        << QString() << u"    one two three"_qs << 10 << 2
        << QStringList{u"0||    one"_qs, u"8||  two"_qs, u"12||  three"_qs};
    QTest::newRow("no room at all: one word a piece")
        << QString() << u"one two"_qs << 0 << 2 << QStringList{u"0||one"_qs, u"4||  two"_qs};
    QTest::newRow("indent wider than the maximum")
        << QString() << u"one two"_qs << 5 << 9 << QStringList{u"0||one"_qs, u"4||         two"_qs};
    QTest::newRow("negative indent is none")
        << QString() << u"one two"_qs << 5 << -3 << QStringList{u"0||one"_qs, u"4||two"_qs};
    // The chord covers columns 0 to 7 and "bcdefghij" starts at 2 beneath it. A split there would
    // need 8 columns for the chord, more than 4, so the first cut of any kind is at 12.
    QTest::newRow("a chord over two words binds them")
        << u"Cmaj7sus"_qs << u"a bcdefghij klm"_qs << 4 << 0
        << QStringList{u"0|Cmaj7sus|a bcdefghij"_qs, u"12||klm"_qs};
    QTest::newRow("chords only past the lyric")
        << u"C    G    D"_qs << u"La"_qs << 6 << 1 << QStringList{u"0|C    G|La"_qs, u"10| D|"_qs};
}

void TestWrap::pieces() {
    QFETCH(QString, chords);
    QFETCH(QString, lyric);
    QFETCH(int, max_characters);
    QFETCH(int, indent);
    QFETCH(QStringList, pieces);
    // An empty chords column selects wrap_line(). Pairs with an empty chord line are covered by
    // the column scan, whose short lines include the empty one.
    const QList<WrapPiece> found = chords.isEmpty()
                                       ? wrap_line(lyric, max_characters, indent)
                                       : wrap_pair(chords, lyric, max_characters, indent);
    QCOMPARE(described(found), pieces);
}

void TestWrap::pieces_as_a_column_scan_finds_them_data() {
    QTest::addColumn<QStringList>("chord_lines");
    QTest::addColumn<QStringList>("lyrics");

    // Every pair of short lines: chords and words of one to several letters, gaps anywhere.
    QTest::newRow("every short pair") << all_lines(u" G"_qs, 6) << all_lines(u" x"_qs, 6);
    // Long pairs with pairs of surrogates, lone surrogates, tabs and wide gaps.
    std::mt19937 random(20261221);
    // The lone high surrogate is in this list and the lone low one in the lyric list, so the two
    // halves cannot meet in one line and become an ordinary pair.
    const QStringList chord_pieces = {
        u" "_qs,     u"   "_qs, u"G"_qs,          u"Am7"_qs,
        u"Dsus4"_qs, u"\t"_qs,  u"\U0001D11E"_qs, QString(QChar(0xD834))};
    const QStringList lyric_pieces = {u" "_qs,
                                      u"  "_qs,
                                      u"la"_qs,
                                      u"love"_qs,
                                      u"x"_qs,
                                      u"\U0001F3B5"_qs,
                                      QString(QChar(0xDD1E)),
                                      u"\t"_qs,
                                      u"word,"_qs};
    QStringList chord_lines;
    QStringList lyrics;
    for (int i = 0; i < 3000; ++i) {
        // Chords and lyric draw in turn from the same engine, so changing the order of the calls
        // or either list changes the lines generated after it.
        chord_lines.append(generated_line(random, chord_pieces, 24));
        lyrics.append(generated_line(random, lyric_pieces, 24));
    }
    QTest::newRow("generated long pairs") << chord_lines << lyrics;
}

void TestWrap::pieces_as_a_column_scan_finds_them() {
    QFETCH(QStringList, chord_lines);
    QFETCH(QStringList, lyrics);
    // Must match the row's name exactly. That row crosses all 127 chord lines with all 127 lyrics,
    // 16129 pairs, where the other row pairs lines of equal index.
    const bool every_pair = QTest::currentDataTag() == QLatin1String("every short pair");
    // Returns a message instead of checking on the spot, because the Qt Test macros leave by a
    // bare return, which a lambda returning QString cannot contain.
    const auto check = [](const QString& chords, const QString& lyric) {
        ColumnScan scan(chords, lyric);
        for (const int max_characters : {0, 1, 2, 3, 5, 8}) {
            for (const int indent : {0, 1, 3}) {
                const QStringList found =
                    described(wrap_pair(chords, lyric, max_characters, indent));
                const QStringList expected = described(scan.pieces(max_characters, indent));
                if (found != expected) {
                    return u"chords "_qs + shown(chords) + u", lyric "_qs + shown(lyric) +
                           u", max "_qs + QString::number(max_characters) + u", indent "_qs +
                           QString::number(indent) + u": "_qs + found.join(u" / ") +
                           u" instead of "_qs + expected.join(u" / ");
                }
            }
        }
        return QString();
    };
    qsizetype checked = 0;
    for (qsizetype i = 0; i < chord_lines.size(); ++i) {
        for (qsizetype k = every_pair ? 0 : i; k < (every_pair ? lyrics.size() : i + 1); ++k) {
            const QString fault = check(chord_lines[i], lyrics[k]);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            ++checked;
        }
    }
    QVERIFY(checked >= chord_lines.size());
}

// The form the layout cuts with: views into the unit's own lines, so that only the
// continuations need characters of their own, and the runs a page may hold.
void TestWrap::cut_unit_views_data() {
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QString>("parts"); // as in unit_parts
    QTest::addColumn<int>("max_characters");
    QTest::addColumn<int>("lines_per_page");
    QTest::addColumn<QStringList>("runs"); // lines joined by '|', continuations with a '>'
    QTest::addColumn<int>("wrapped_lines");

    QTest::newRow("nothing long: left alone")
        << QStringList{u"C   G"_qs, u"Hold on"_qs} << u"CL"_qs << 10 << 16 << QStringList() << 0;
    // Headers are not cut however wide they are, and "Hold on" fits, so the unit counts as uncut
    // and has no runs.
    QTest::newRow("a long header only: left alone")
        << QStringList{u"[A very long chorus header]"_qs, u"Hold on"_qs} << u"HA"_qs << 10 << 16
        << QStringList() << 0;
    // Both lines of the pair continue, so wrapped_lines is 2. The next row's chords all fit in the
    // first piece, and there it is 1: source lines are counted, not pieces.
    QTest::newRow("long pair under a header, in one run")
        << QStringList{u"[Chorus]"_qs, u"C       G"_qs, u"Hold on my love "_qs} << u"HCL"_qs << 9
        << 16 << QStringList{u"[Chorus]|C|Hold on|>G|>my love"_qs} << 2;
    QTest::newRow("lyric cut, chords in the first piece only")
        << QStringList{u"C  G"_qs, u"Hold on my love"_qs} << u"CL"_qs << 9 << 16
        << QStringList{u"C  G|Hold on|>my love"_qs} << 1;
    QTest::newRow("blank and short lone lines stay, the long one is cut")
        << QStringList{u"   "_qs, u"one two three four"_qs, u"five"_qs} << u"AAA"_qs << 9 << 16
        << QStringList{u"   |one two|>three|>four|five"_qs} << 1;
    // Continuations have room for 3, so each word stands alone and "three" stays whole although
    // too wide. Seven pieces on pages of 6 lines give runs of 6 and 1.
    QTest::newRow("longer than a page: runs end at a piece")
        << QStringList{u"one two three four five six seven"_qs} << u"A"_qs << 5 << 6
        << QStringList{u"one|>two|>three|>four|>five|>six"_qs, u">seven"_qs} << 1;
}

void TestWrap::cut_unit_views() {
    QFETCH(QStringList, unit);
    QFETCH(QString, parts);
    QFETCH(int, max_characters);
    QFETCH(int, lines_per_page);
    QFETCH(QStringList, runs);
    QFETCH(int, wrapped_lines);
    const QList<LinePart> given = lirovan::unit_parts(unit);
    QCOMPARE(part_letters(given), parts);
    const QList<QStringView> views(unit.cbegin(), unit.cend());
    CutUnit cut;
    // A leftover line shows that cut_unit() clears what it is given; otherwise it would turn up in
    // the runs or fail the check for empty lines.
    cut.lines.push_back(CutLine{u"left from another unit"}); // the storage is reused
    cut_unit(std::span(views.constData(), std::size_t(views.size())),
             std::span(given.constData(), std::size_t(given.size())), max_characters, 2, cut);
    QCOMPARE(cut.cut, !runs.isEmpty());
    QCOMPARE(cut.wrapped_lines, qsizetype(wrapped_lines));
    QStringList found;
    if (!cut.cut) {
        QVERIFY(cut.lines.empty()); // the caller keeps the unit as it was
    } else {
        for_each_run(cut, lines_per_page, [&](qsizetype start, qsizetype size) {
            QStringList lines;
            for (qsizetype k = start; k < start + size; ++k) {
                const CutLine& line = cut.lines[std::size_t(k)];
                // Every piece is a view into the very line it comes from.
                const QString& source = unit[line.source];
                // These checks compare addresses, so they fail for a copy even when its text is
                // equal. The unit must outlive the views taken from it.
                QVERIFY(line.text.data() >= source.constData());
                QVERIFY(line.text.data() + line.text.size() <= source.constData() + source.size());
                // The indent is a flag and not part of the text, as spaces added to a view would
                // need storage of their own; '>' makes the flag visible in the table.
                lines.append((line.indented ? u">"_qs : QString()) + line.text.toString());
            }
            found.append(lines.join(u'|'));
        });
    }
    // For an uncut unit nothing was appended, which matches the row's empty list.
    QCOMPARE(found, runs);
}

QTEST_APPLESS_MAIN(TestWrap)
#include "test_wrap.moc"
