// The engine matches some lines with code of its own, or with patterns rewritten so that
// they cannot backtrack without bound. Each must give the answer of the expression it
// stands for on every input; these tests compare the two on cases chosen by hand, on every
// short line over a small alphabet and on many generated lines.
#include "backtracking_patterns.h"
#include "clean/classify.h"
#include "clean/clean.h"
#include "clean/matchers.h"
#include "clean/page_labels.h"
#include "layout/paginator.h"
#include "text/unicode_text.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <array>
#include <functional>
#include <optional>
#include <random>

using namespace lirovan;

namespace {

QString shown(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Calls visit for every concatenation of up to max_pieces pieces, the empty one included.
void for_each_sequence(const QStringList& pieces, int max_pieces,
                       const std::function<void(const QString&)>& visit) {
    std::function<void(const QString&, int)> extend = [&](const QString& prefix, int left) {
        visit(prefix);
        if (left == 0) {
            return;
        }
        for (const QString& piece : pieces) {
            extend(prefix + piece, left - 1);
        }
    };
    extend(QString(), max_pieces);
}

// Lines of up to max_pieces random pieces; the seed is fixed so every run sees the same.
void for_each_generated(const QStringList& pieces, int max_pieces, int count,
                        const std::function<void(const QString&)>& visit) {
    std::mt19937 random(20240611);
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(random() % (max_pieces + 1));
        QString line;
        for (int j = 0; j < length; ++j) {
            line += pieces[static_cast<qsizetype>(random() % pieces.size())];
        }
        visit(line);
    }
}

// The first line on which the two answers differ, or nothing.
template <typename Answer> class Comparison {
public:
    using Judge = std::function<Answer(const QString&)>;

    Comparison(Judge expected, Judge actual)
        : expected_(std::move(expected)), actual_(std::move(actual)) {}

    void operator()(const QString& line) {
        ++compared;
        const Answer answer = expected_(line);
        positive += answer != Answer{} ? 1 : 0;
        if (!first_difference && answer != actual_(line)) {
            first_difference = line;
        }
    }

    std::optional<QString> first_difference;
    qsizetype compared = 0;
    qsizetype positive = 0; // lines with an answer other than "no", so both kinds are seen

private:
    Judge expected_;
    Judge actual_;
};

// What the title test asks of the expression: the captured part, trimmed, of a whole
// trimmed line.
std::optional<QString> title_by_expression(const QString& line) {
    const QRegularExpressionMatch match = TITLE_RE().match(trimmed(line));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return trimmed(match.capturedView(1)).toString();
}

// Whitespace, the words of the title with and without a space in front, and look-alikes:
// case variants, the long s that folds to "s", a character that is whitespace to the
// patterns but not to Qt, a no-break space, a line feed, and a lone surrogate, on which
// the expression matches nothing. Four pieces make a title.
const QStringList TITLE_PIECES = {
    QStringLiteral(" "),      QStringLiteral("\t"),     QStringLiteral("\u180E"),
    QStringLiteral("\u00A0"), QStringLiteral("\n"),     QStringLiteral("x"),
    QStringLiteral("chord"),  QStringLiteral(" ChOrD"), QStringLiteral("s"),
    QStringLiteral("\u017F"), QStringLiteral(" by"),    QStringLiteral("by "),
    QStringLiteral(" BY "),   QStringLiteral("y"),      QStringLiteral(" chords"),
    QString(QChar(0xD800)),
};

// Marks, whitespace, numbers and words of headers, and whole little headers to build on.
const QStringList SECTION_PIECES = {
    QStringLiteral(" "),     QStringLiteral("  "),    QStringLiteral("["),
    QStringLiteral("]"),     QStringLiteral("("),     QStringLiteral(")"),
    QStringLiteral("<"),     QStringLiteral(">"),     QStringLiteral(":"),
    QStringLiteral("x"),     QStringLiteral("2"),     QStringLiteral("12"),
    QStringLiteral("verse"), QStringLiteral("Tab"),   QStringLiteral("s"),
    QStringLiteral("pre"),   QStringLiteral("-"),     QStringLiteral("chorus"),
    QStringLiteral("[a]"),   QStringLiteral(" (x2)"), QStringLiteral("\u2003"),
};

// The words the engine looks for in lowercase lines, and look-alikes of their letters:
// the Kelvin sign lowercases to "k", U+0130 to "i" and a combining dot, the long s folds
// to "s" but stays itself in lowercase, the dotless i and a surrogate pair lowercase to
// no ASCII letter.
const QStringList LOWERCASE_WORDS = {u"please note"_qs, u"riff"_qs, u"key"_qs, u"fi"_qs, u"i"_qs};
const QStringList LOWERCASE_PIECES = {
    QStringLiteral("please"), QStringLiteral("PLEASE"),     QStringLiteral(" "),
    QStringLiteral("note"),   QStringLiteral("NoTe"),       QStringLiteral("r"),
    QStringLiteral("R"),      QStringLiteral("i"),          QStringLiteral("f"),
    QStringLiteral("F"),      QStringLiteral("FF"),         QStringLiteral("\u0130"),
    QStringLiteral("\u0131"), QStringLiteral("\u212A"),     QStringLiteral("ey"),
    QStringLiteral("\u017F"), QStringLiteral("\U0001D400"),
};

bool matches(const QRegularExpression& pattern, const QString& line) {
    return pattern.match(line).hasMatch();
}

// Each hand-written matcher beside the expression it stands for.
struct PatternPair {
    const char* name;
    const QRegularExpression& (*expression)();
    bool (*matcher)(QStringView);
};

const std::array<PatternPair, 5> PATTERN_PAIRS = {{
    {"SECTION_RE", &SECTION_RE, &_section_bracket_matches},
    {"SECTION_LABEL_RE", &SECTION_LABEL_RE, &_section_label_matches},
    {"CHORD_RE", &CHORD_RE, &_chord_name_matches},
    {"SEPARATOR_RE", &SEPARATOR_RE, &_separator_matches},
    {"PAGE_LABEL_RE", &PAGE_LABEL_RE, &_page_label_matches},
}};

const PatternPair& pattern_pair(const QString& name) {
    for (const PatternPair& pair : PATTERN_PAIRS) {
        if (name == QLatin1String(pair.name)) {
            return pair;
        }
    }
    qFatal("no such pattern");
}

// What each pattern looks at, with look-alikes: other whitespace (the vowel separator,
// an ideographic space, a line feed), other digits (Arabic-Indic, and a mathematical digit
// as a surrogate pair), letters that fold to ASCII (the Kelvin sign, the long s) and
// letters that do not (dotless i, dotted I), a lone surrogate, and whole small matches.
const QStringList BRACKET_PIECES = {
    u" "_qs,
    u"　"_qs,
    u"["_qs,
    u"]"_qs,
    u"("_qs,
    u")"_qs,
    u"a"_qs,
    u"[a]"_qs,
    u" (x2)"_qs,
    u"᠎"_qs,
    QString(QChar(0xDC00)),
};
const QStringList PAGE_LABEL_PIECES = {
    u" "_qs,
    u" "_qs,
    u"page"_qs,
    u"PAGINA"_qs,
    u"pÁgina"_qs,
    u"seite"_qs,
    u"Se"_qs,
    u"ſe"_qs,
    u"ite"_qs,
    u"1"_qs,
    u"23"_qs,
    u"٣"_qs,
    u"𝟙"_qs,
    u"/"_qs,
    u"\n"_qs,
    u"page 1/2"_qs,
    QString(QChar(0xD800)),
};
const QStringList SEPARATOR_PIECES = {
    u" "_qs, u"\t"_qs, u"-"_qs, u"="_qs, u"_"_qs, u"#"_qs,    u"*"_qs,
    u"|"_qs, u"--"_qs, u"a"_qs, u"—"_qs, u"᠎"_qs, u"----"_qs, QString(QChar(0xDBFF)),
};
const QStringList CHORD_PIECES = {
    u"A"_qs,   u"g"_qs,   u"C"_qs,
    u"H"_qs,   u"#"_qs,   u"b"_qs,
    u"B"_qs,   u"m"_qs,   u"M"_qs,
    u"min"_qs, u"maj"_qs, u"dim"_qs,
    u"aug"_qs, u"sus"_qs, u"SUſ"_qs,
    u"add"_qs, u"7"_qs,   u"13"_qs,
    u"٩"_qs,   u"𝟘"_qs,   u"-"_qs,
    u"+"_qs,   u"/"_qs,   u"("_qs,
    u")"_qs,   u"x"_qs,   QString(QChar(0xD83D)),
};
const QStringList LABEL_PIECES = {
    u" "_qs,     u" "_qs,   u"["_qs,    u"("_qs,    u"<"_qs,
    u"]"_qs,     u")"_qs,   u">"_qs,    u":"_qs,    u"x"_qs,
    u"X"_qs,     u"2"_qs,   u"٢"_qs,    u"𝟙"_qs,    u"verse"_qs,
    u"VERſE"_qs, u"pre"_qs, u"post"_qs, u"-"_qs,    u"chorus"_qs,
    u"tab"_qs,   u"s"_qs,   u"riff"_qs, u"Solo"_qs, QString(QChar(0xDFFF)),
};

// The pieces that build lines for one pattern, in the order of PATTERN_PAIRS.
const QStringList& pieces_of(const QString& name) {
    static const QMap<QString, const QStringList*> pieces = {
        {u"SECTION_RE"_qs, &BRACKET_PIECES},       {u"SECTION_LABEL_RE"_qs, &LABEL_PIECES},
        {u"CHORD_RE"_qs, &CHORD_PIECES},           {u"SEPARATOR_RE"_qs, &SEPARATOR_PIECES},
        {u"PAGE_LABEL_RE"_qs, &PAGE_LABEL_PIECES},
    };
    return *pieces.value(name);
}

// Lines with one character in a place where its class matters, "%" standing for it:
// whitespace, a digit, a letter the pattern folds, a mark.
const QMap<QString, QStringList> CODE_POINT_TEMPLATES = {
    {u"SECTION_RE"_qs, {u"%[a]"_qs, u"[a]%"_qs, u"[a]%(b)"_qs, u"[%]"_qs, u"[a]%%"_qs}},
    {u"SECTION_LABEL_RE"_qs,
     {u"%verse"_qs, u"verse%"_qs, u"verse%2"_qs, u"verse %"_qs, u"verse x%"_qs, u"%erse"_qs,
      u"ver%e"_qs, u"%olo"_qs, u"ta%s"_qs, u"chor%s"_qs, u"%ntro"_qs, u"l%ad"_qs, u"ri%f"_qs,
      u"e%ding"_qs, u"pre%chorus"_qs, u"%horus"_qs, u"bri%ge"_qs, u"(%verse"_qs, u"verse 2%"_qs}},
    {u"CHORD_RE"_qs,
     {u"%"_qs, u"%m"_qs, u"C%"_qs, u"C%m"_qs, u"C%us4"_qs, u"Csu%4"_qs, u"Cm%j7"_qs, u"C7%9"_qs,
      u"C-%"_qs, u"C/%"_qs, u"C/G%"_qs, u"Cm(%)"_qs, u"C%7"_qs, u"Ca%d9"_qs, u"Cdi%"_qs}},
    {u"SEPARATOR_RE"_qs, {u"%----"_qs, u"----%"_qs, u"--%--"_qs, u"%%%%"_qs}},
    {u"PAGE_LABEL_RE"_qs,
     {u"page%1/2"_qs, u"page %/2"_qs, u"page 1/%"_qs, u"%age 1/2"_qs, u"p%gina 1/2"_qs,
      u"sei%e 1/2"_qs, u"page 1%/2"_qs, u"pag%na 1/2"_qs, u"%page 1/2"_qs, u"page 1/2%"_qs}},
};

// The one place per pattern where a digit may stand, for the code points past the BMP.
const QStringList DIGIT_TEMPLATES = {u"verse %"_qs, u"C%"_qs, u"page %/2"_qs};

// A code point as text: a lone surrogate stands for itself.
QString code_point_text(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
}

QString hex(char32_t c) {
    return QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'));
}

} // namespace

class TestMatchers : public QObject {
    Q_OBJECT

private slots:
    void whitespace_is_the_pattern_class();
    void trimming_and_splitting_follow_the_pattern_class();
    void title_cases_data();
    void title_cases();
    void title_agrees_with_expression_on_every_short_line();
    void title_agrees_with_expression_on_generated_lines();
    void section_patterns_accept_what_backtracking_forms_accept();
    void chord_line_splits_into_header_test_and_token_count();
    void chord_tokens_count_the_same_however_they_are_read();
    void lowercase_search_cases_data();
    void lowercase_search_cases();
    void lowercase_search_agrees_with_lowercasing_for_every_character();
    void lowercase_search_agrees_with_lowercasing_on_generated_lines();
    void matcher_cases_data();
    void matcher_cases();
    void matchers_agree_with_expressions_on_every_short_line_data();
    void matchers_agree_with_expressions_on_every_short_line();
    void matchers_agree_with_expressions_on_generated_lines_data();
    void matchers_agree_with_expressions_on_generated_lines();
    void matchers_agree_with_expressions_for_every_code_point_data();
    void matchers_agree_with_expressions_for_every_code_point();
    void lowercase_comparisons_agree_with_lowercasing_for_every_code_point();
    void word_tables_agree_with_their_sets();
    void section_line_agrees_with_its_rules_around_marks();
    void smart_replacement_follows_its_table_for_every_character();
};

void TestMatchers::whitespace_is_the_pattern_class() {
    static const QRegularExpression space(
        QRegularExpression::anchoredPattern(QStringLiteral("\\s")),
        QRegularExpression::UseUnicodePropertiesOption);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue; // no character of its own in UTF-16
        }
        const QString text = QString::fromUcs4(&c, 1);
        const bool by_code = text.size() == 1 && is_space(text[0]);
        QVERIFY2(by_code == matches(space, text),
                 qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
    }
}

void TestMatchers::trimming_and_splitting_follow_the_pattern_class() {
    static const QRegularExpression trim_pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*(.*?)\s*)")),
        QRegularExpression::UseUnicodePropertiesOption |
            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression runs(QStringLiteral(R"(\s+)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QStringList pieces = {QStringLiteral(" "),      QStringLiteral("\u180E"),
                                QStringLiteral("\u2028"), QStringLiteral("\n"),
                                QStringLiteral("a"),      QStringLiteral("\u00A0"),
                                QStringLiteral("\u200B")}; // U+200B is no whitespace
    Comparison<QString> trim{
        [](const QString& line) { return trim_pattern.match(line).captured(1); },
        [](const QString& line) { return trimmed(line).toString(); }};
    Comparison<QStringList> split{
        [](const QString& line) { return line.split(runs, Qt::SkipEmptyParts); },
        [](const QString& line) {
            QStringList pieces;
            for (const QStringView piece : split_at_whitespace(line)) {
                pieces.append(piece.toString());
            }
            return pieces;
        }};
    for_each_sequence(pieces, 6, [&](const QString& line) {
        trim(line);
        split(line);
    });
    QVERIFY2(!trim.first_difference, qPrintable(shown(trim.first_difference.value_or(""))));
    QVERIFY2(!split.first_difference, qPrintable(shown(split.first_difference.value_or(""))));
}

void TestMatchers::title_cases_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("is_title");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain title") << "Morning Road Chords by The Examples" << true << "Morning Road";
    QTest::newRow("chord without s") << "Song chord by X" << true << "Song";
    QTest::newRow("lyric that reads like a title") << "My chords by the river" << true << "My";
    QTest::newRow("shortest part wins") << "A chords by B chords by C" << true << "A";
    QTest::newRow("nothing before chords") << "Chords by Band" << false << "";
    QTest::newRow("nothing after by") << "Song chords by" << false << "";
    QTest::newRow("only spaces after by") << "Song chords by   " << false << "";
    QTest::newRow("one character after by") << "Song chords by X" << true << "Song";
    QTest::newRow("no space before chords") << "Songchords by X" << false << "";
    QTest::newRow("no space after chords") << "Song chordsby X" << false << "";
    QTest::newRow("no space after by") << "Song chords byX" << false << "";
    QTest::newRow("chordss") << "Song chordss by X" << false << "";
    QTest::newRow("case ignored") << "SONG CHORDS BY X" << true << "SONG";
    QTest::newRow("long s folds to s") << "Song chord\u017F by X" << true << "Song";
    QTest::newRow("tabs and runs of spaces") << "\tSong \t chords\t\tby  X" << true << "Song";
    QTest::newRow("no-break spaces") << "Song\u00A0chords\u00A0by\u00A0X" << true << "Song";
    QTest::newRow("title with inner spaces") << "A  B   chords by X" << true << "A  B";
    QTest::newRow("spaces before by are part of the title")
        << "a b by chords by c" << true << "a b by";
    QTest::newRow("vowel separator is whitespace")
        << "\u180ESong\u180Echords\u180Eby\u180EX" << true << "Song";
    QTest::newRow("line feed after by") << "Song chords by\nX" << true << "Song";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("lone surrogate")
        << QStringLiteral("Song") + QChar(0xD800) + QStringLiteral(" chords by X") << false << "";
    QTest::newRow("long run of spaces, no title")
        << QStringLiteral("a") + QString(2000, u' ') + QStringLiteral(" by") << false << "";
    QTest::newRow("long run of spaces, a title")
        << QStringLiteral("a") + QString(2000, u' ') + QStringLiteral("chords by x") << true << "a";
}

void TestMatchers::title_cases() {
    QFETCH(QString, line);
    QFETCH(bool, is_title);
    QFETCH(QString, title);

    const std::optional<QString> by_code = _title_part(line);
    QCOMPARE(by_code.has_value(), is_title);
    if (is_title) {
        QCOMPARE(*by_code, title);
    }
    QCOMPARE(by_code, title_by_expression(line));
}

void TestMatchers::title_agrees_with_expression_on_every_short_line() {
    Comparison<std::optional<QString>> compare{
        &title_by_expression, [](const QString& line) { return _title_part(line); }};
    for_each_sequence(TITLE_PIECES, 5, std::ref(compare));
    QVERIFY2(!compare.first_difference, qPrintable(shown(compare.first_difference.value_or(""))));
    QVERIFY(compare.compared > 800'000);
    QVERIFY(compare.positive > 10'000);
}

void TestMatchers::title_agrees_with_expression_on_generated_lines() {
    Comparison<std::optional<QString>> compare{
        &title_by_expression, [](const QString& line) { return _title_part(line); }};
    for_each_generated(TITLE_PIECES, 24, 200'000, std::ref(compare));
    QVERIFY2(!compare.first_difference, qPrintable(shown(compare.first_difference.value_or(""))));
    QVERIFY(compare.positive > 10'000);
}

void TestMatchers::section_patterns_accept_what_backtracking_forms_accept() {
    Comparison<bool> bracketed{
        [](const QString& line) { return matches(backtracking::section_re(), line); },
        [](const QString& line) { return matches(SECTION_RE(), line); }};
    Comparison<bool> worded{
        [](const QString& line) { return matches(backtracking::section_label_re(), line); },
        [](const QString& line) { return matches(SECTION_LABEL_RE(), line); }};
    const auto both = [&](const QString& line) {
        bracketed(line);
        worded(line);
    };
    for_each_sequence(SECTION_PIECES, 4, both);
    for_each_generated(SECTION_PIECES, 16, 200'000, both);
    QVERIFY2(!bracketed.first_difference,
             qPrintable(shown(bracketed.first_difference.value_or(""))));
    QVERIFY2(!worded.first_difference, qPrintable(shown(worded.first_difference.value_or(""))));
    QVERIFY(bracketed.positive > 1'000);
    QVERIFY(worded.positive > 1'000);
}

// Pagination makes the header test itself and then asks for the token count alone; the two
// together must be is_chord_line, blank lines and indentation included.
void TestMatchers::chord_line_splits_into_header_test_and_token_count() {
    const QStringList pieces = {
        QStringLiteral(" "),      QStringLiteral("  "),       QStringLiteral("Am"),
        QStringLiteral("G"),      QStringLiteral("|"),        QStringLiteral("word"),
        QStringLiteral("x2"),     QStringLiteral("[Chorus]"), QStringLiteral("\t"),
        QStringLiteral("Chords"), QStringLiteral(":"),        QStringLiteral("(x2)"),
    };
    Comparison<bool> compare{
        [](const QString& line) { return is_chord_line(line); },
        [](const QString& line) { return !is_section_line(line) && _chord_tokens_dominate(line); }};
    for_each_sequence(pieces, 5, std::ref(compare));
    QVERIFY2(!compare.first_difference, qPrintable(shown(compare.first_difference.value_or(""))));
    QVERIFY(compare.positive > 10'000);
}

// Whitespace of every kind (ASCII, outside it, and a control that is none), marks, chords,
// words, a letter outside ASCII, and pieces long enough to make lines on each side of the
// 64 units a whitespace mask holds.
const QStringList TOKEN_PIECES = {
    QStringLiteral(" "),
    QStringLiteral("\t"),
    QStringLiteral("\r"),
    QStringLiteral("\u000B"),
    QStringLiteral("\u001C"),
    QStringLiteral("\u00A0"),
    QStringLiteral("\u2003"),
    QStringLiteral("Am"),
    QStringLiteral("G"),
    QStringLiteral("|"),
    QStringLiteral(":"),
    QStringLiteral("word"),
    QStringLiteral("x2"),
    QStringLiteral("Em7."),
    QStringLiteral("\u00E9"),
    QStringLiteral("Cmaj7     "),
    QStringLiteral("D/F#            "),
};

// Mostly chords, so that many long lines are chord lines, and a few pieces that can undo one.
const QStringList CHORD_LINE_PIECES = {
    QStringLiteral(" "),      QStringLiteral("   "),        QStringLiteral("\t"),
    QStringLiteral("Am"),     QStringLiteral("G7"),         QStringLiteral("D/F#"),
    QStringLiteral("|"),      QStringLiteral("x2"),         QStringLiteral("word"),
    QStringLiteral("\u00A0"), QStringLiteral("Cmaj7     "),
};

// Where a line is ASCII and short enough its tokens are read off a whitespace mask, and a
// song's chords are remembered from line to line: both must count as the plain split does.
void TestMatchers::chord_tokens_count_the_same_however_they_are_read() {
    const auto judge = [](QStringView token) { return _token_is_chord(token); };
    TokenVerdicts verdicts; // one for all lines, so that most tokens are met again
    Comparison<bool> masked{
        [&judge](const QString& line) { return any_chord_tokens_dominate(line, judge); },
        [&judge](const QString& line) { return chord_tokens_dominate(line, judge); }};
    Comparison<bool> remembered{
        [](const QString& line) { return _chord_tokens_dominate(line); },
        [&verdicts](const QString& line) { return _chord_tokens_dominate(line, verdicts); }};
    qsizetype long_chord_lines = 0;
    const auto both = [&](const QString& line) {
        masked(line);
        remembered(line);
        long_chord_lines += line.size() > 64 && _chord_tokens_dominate(line) ? 1 : 0;
    };
    for_each_sequence(TOKEN_PIECES, 4, both);
    for_each_generated(TOKEN_PIECES, 12, 200'000, both);
    for_each_generated(CHORD_LINE_PIECES, 40, 200'000, both);
    QVERIFY2(!masked.first_difference, qPrintable(shown(masked.first_difference.value_or(""))));
    QVERIFY2(!remembered.first_difference,
             qPrintable(shown(remembered.first_difference.value_or(""))));
    QVERIFY(masked.positive > 10'000);
    QVERIFY(long_chord_lines > 1'000);
}

void TestMatchers::lowercase_search_cases_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("found");

    QTest::newRow("as it is") << u"so please note this"_qs << u"please note"_qs << true;
    QTest::newRow("in capitals") << u"PLEASE NOTE"_qs << u"please note"_qs << true;
    QTest::newRow("at the very end") << u"sheriff"_qs << u"riff"_qs << true;
    QTest::newRow("after a false start") << u"rririff"_qs << u"riff"_qs << true;
    QTest::newRow("cut short") << u"rif"_qs << u"riff"_qs << false;
    QTest::newRow("empty text") << QString() << u"riff"_qs << false;
    QTest::newRow("empty word") << u"riff"_qs << QString() << true;
    QTest::newRow("empty word in an empty text") << QString() << QString() << true;
    QTest::newRow("Kelvin sign") << u"\u212AEY: G"_qs << u"key"_qs << true;
    QTest::newRow("long s is no s") << u"plea\u017Fe note"_qs << u"please note"_qs << false;
    QTest::newRow("dotted I inside") << u"R\u0130FF"_qs << u"riff"_qs << false;
    QTest::newRow("dotted I at the end") << u"F\u0130"_qs << u"fi"_qs << true;
    QTest::newRow("dotless i") << u"R\u0131FF"_qs << u"riff"_qs << false;
    QTest::newRow("no-break space") << u"please\u00A0note"_qs << u"please note"_qs << false;
}

void TestMatchers::lowercase_search_cases() {
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(bool, found);
    QCOMPARE(lowercase_contains(text, word), found);
    QCOMPARE(text.toLower().contains(word), found);
}

// Each character alone, and before an "x": at the end of a match and inside one.
void TestMatchers::lowercase_search_agrees_with_lowercasing_for_every_character() {
    const QString letters = u" abcdefghijklmnopqrstuvwxyz:"_qs;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // A lone surrogate stands for itself; the others are whole characters.
        const QString text =
            c >= 0xD800 && c <= 0xDFFF ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
        const QString lowered = text.toLower();
        const QString text_x = text + u'x';
        const QString lowered_x = lowered + u'x';
        for (const QChar letter : letters) {
            const char16_t word_x[] = {letter.unicode(), u'x'};
            const bool last =
                lowercase_contains(text, QStringView(&letter, 1)) == lowered.contains(letter);
            const bool inside =
                lowercase_contains(text_x, word_x) == lowered_x.contains(QStringView(word_x));
            if (!last || !inside) {
                QFAIL(qPrintable(QStringLiteral("U+%1 and \"%2\"")
                                     .arg(quint32(c), 4, 16, QLatin1Char('0'))
                                     .arg(letter)));
            }
        }
    }
}

void TestMatchers::lowercase_search_agrees_with_lowercasing_on_generated_lines() {
    for (const QString& word : LOWERCASE_WORDS) {
        Comparison<bool> compare{
            [&word](const QString& line) { return line.toLower().contains(word); },
            [&word](const QString& line) { return lowercase_contains(line, word); }};
        for_each_sequence(LOWERCASE_PIECES, 4, std::ref(compare));
        for_each_generated(LOWERCASE_PIECES, 12, 50'000, std::ref(compare));
        QVERIFY2(!compare.first_difference,
                 qPrintable(word + u": "_qs + shown(compare.first_difference.value_or(""))));
        QVERIFY2(compare.positive > 100,
                 qPrintable(word + u": "_qs + QString::number(compare.positive)));
    }
}

void TestMatchers::matcher_cases_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("matches");

    const auto row = [](const char* pattern, const char* name, const QString& line, bool yes) {
        QTest::addRow("%s: %s", pattern, name) << QString::fromLatin1(pattern) << line << yes;
    };
    row("SECTION_RE", "header", u"[Verse 1: lead vocal]"_qs, true);
    row("SECTION_RE", "with remark", u"  [Chorus] (x2) "_qs, true);
    row("SECTION_RE", "a space is content", u"[ ]"_qs, true);
    row("SECTION_RE", "empty brackets", u"[]"_qs, false);
    row("SECTION_RE", "words after", u"[Chorus] x2"_qs, false);
    row("SECTION_RE", "remark without space", u"[Chorus](x2)"_qs, false);
    row("SECTION_RE", "unclosed remark", u"[Chorus] (x2"_qs, false);
    row("SECTION_RE", "lone surrogate inside", u"[a"_qs + QChar(0xD800) + u"]"_qs, false);
    row("SECTION_LABEL_RE", "pre chorus, one space", u"pre chorus"_qs, true);
    row("SECTION_LABEL_RE", "prechorus", u"Prechorus"_qs, true);
    row("SECTION_LABEL_RE", "two spaces in pre chorus", u"pre  chorus"_qs, false);
    row("SECTION_LABEL_RE", "tabs, not tab s", u"Tabs"_qs, true);
    row("SECTION_LABEL_RE", "marks need not pair", u"[Verse 2>"_qs, true);
    row("SECTION_LABEL_RE", "times", u"Intro x12"_qs, true);
    row("SECTION_LABEL_RE", "x after the number", u"Chorus 2x"_qs, false);
    row("SECTION_LABEL_RE", "long s folds to s", u"VER\u017FE"_qs, true);
    row("SECTION_LABEL_RE", "Arabic-Indic digit", u"Verse \u0663"_qs, true);
    row("SECTION_LABEL_RE", "mathematical digit, a surrogate pair", u"Solo x\U0001D7D9"_qs, true);
    row("SECTION_LABEL_RE", "colon then number", u"Intro:2"_qs, false);
    row("SECTION_LABEL_RE", "no-break space before the number", u"Verse\u00A01"_qs, true);
    row("CHORD_RE", "slash chord", u"Dsus2/F#"_qs, true);
    row("CHORD_RE", "quality before extension", u"A7sus4"_qs, false);
    row("CHORD_RE", "min is tried after m", u"Cmin7"_qs, true);
    row("CHORD_RE", "flat then altered note", u"Bbm7b5"_qs, true);
    row("CHORD_RE", "B as flat", u"BB"_qs, true);
    row("CHORD_RE", "b as altered note without accidental", u"Cb5"_qs, true);
    row("CHORD_RE", "sign needs a number", u"C+"_qs, false);
    row("CHORD_RE", "sixth-ninth", u"C6/9"_qs, false);
    row("CHORD_RE", "lowercase root", u"am"_qs, true);
    row("CHORD_RE", "long s in sus", u"Csu\u017F4"_qs, true);
    row("CHORD_RE", "remark", u"Em(add9)"_qs, true);
    row("CHORD_RE", "text after remark", u"Em(add9)x"_qs, false);
    row("SEPARATOR_RE", "four", u"----"_qs, true);
    row("SEPARATOR_RE", "three", u"---"_qs, false);
    row("SEPARATOR_RE", "spaced", u"- - - -"_qs, false);
    row("SEPARATOR_RE", "mixed marks", u" =|#*_- "_qs, true);
    row("PAGE_LABEL_RE", "label", u"  seite 3/4 "_qs, true);
    row("PAGE_LABEL_RE", "accented capital", u"P\u00C1GINA 1/2"_qs, true);
    row("PAGE_LABEL_RE", "no space after the word", u"Page2/2"_qs, false);
    row("PAGE_LABEL_RE", "colon after", u"Page 2/2:"_qs, false);
    row("PAGE_LABEL_RE", "preview header", u"===== PAGE 1/3 ====="_qs, false);
    row("PAGE_LABEL_RE", "long s in seite", u"\u017Feite 1/2"_qs, true);
}

void TestMatchers::matcher_cases() {
    QFETCH(QString, pattern);
    QFETCH(QString, line);
    QFETCH(bool, matches);
    const PatternPair& pair = pattern_pair(pattern);
    QCOMPARE(pair.matcher(line), matches);
    QCOMPARE(::matches(pair.expression(), line), matches);
}

void TestMatchers::matchers_agree_with_expressions_on_every_short_line_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("max_pieces");
    for (const PatternPair& pair : PATTERN_PAIRS) {
        QTest::newRow(pair.name) << QString::fromLatin1(pair.name)
                                 << (pieces_of(QString::fromLatin1(pair.name)).size() > 20 ? 4 : 5);
    }
}

void TestMatchers::matchers_agree_with_expressions_on_every_short_line() {
    QFETCH(QString, pattern);
    QFETCH(int, max_pieces);
    const PatternPair& pair = pattern_pair(pattern);
    Comparison<bool> compare{[&](const QString& line) { return matches(pair.expression(), line); },
                             [&](const QString& line) { return pair.matcher(line); }};
    for_each_sequence(pieces_of(pattern), max_pieces, std::ref(compare));
    QVERIFY2(!compare.first_difference, qPrintable(shown(compare.first_difference.value_or(""))));
    QVERIFY2(compare.positive > 50, qPrintable(QString::number(compare.positive)));
}

void TestMatchers::matchers_agree_with_expressions_on_generated_lines_data() {
    matchers_agree_with_expressions_on_every_short_line_data();
}

void TestMatchers::matchers_agree_with_expressions_on_generated_lines() {
    QFETCH(QString, pattern);
    const PatternPair& pair = pattern_pair(pattern);
    Comparison<bool> compare{[&](const QString& line) { return matches(pair.expression(), line); },
                             [&](const QString& line) { return pair.matcher(line); }};
    for_each_generated(pieces_of(pattern), 12, 100'000, std::ref(compare));
    QVERIFY2(!compare.first_difference, qPrintable(shown(compare.first_difference.value_or(""))));
    QVERIFY2(compare.positive > 100, qPrintable(QString::number(compare.positive)));
}

void TestMatchers::matchers_agree_with_expressions_for_every_code_point_data() {
    matchers_agree_with_expressions_on_every_short_line_data();
}

// Outside the BMP only digits can matter (there is no whitespace and no letter that folds
// to ASCII there), so those code points go only where a digit may stand.
void TestMatchers::matchers_agree_with_expressions_for_every_code_point() {
    QFETCH(QString, pattern);
    const PatternPair& pair = pattern_pair(pattern);
    const QStringList templates = CODE_POINT_TEMPLATES.value(pattern);
    QVERIFY(!templates.isEmpty());
    qsizetype positive = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QString character = code_point_text(c);
        for (const QString& form : templates) {
            if (c > 0xFFFF && !DIGIT_TEMPLATES.contains(form)) {
                continue;
            }
            const QString line = QString(form).replace(u'%', character);
            const bool expected = matches(pair.expression(), line);
            positive += expected ? 1 : 0;
            if (pair.matcher(line) != expected) {
                QFAIL(qPrintable(hex(c) + u" in "_qs + form));
            }
        }
    }
    QVERIFY(positive > 0);
}

// Each code point alone, before and after an "x", against every letter and letter pair:
// the comparisons behind the word tables and the prefix test.
void TestMatchers::lowercase_comparisons_agree_with_lowercasing_for_every_code_point() {
    QStringList words;
    for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
        words << QString(QChar(letter));
    }
    // The letters that characters other than their own capitals lowercase or fold to.
    words << u"ix"_qs << u"xi"_qs << u"kx"_qs << u"xk"_qs << u"sx"_qs << u"xs"_qs;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Past the BMP only characters with another case can matter; a sample of the rest.
        if (c > 0xFFFF && QChar::toLower(c) == c && QChar::toUpper(c) == c && c % 61 != 0) {
            continue;
        }
        const QString character = code_point_text(c);
        for (const QString& text : {character, character + u'x', u"x"_qs + character}) {
            const QString lowered = text.toLower();
            for (const QString& word : words) {
                if (lowercase_equals(text, word) != (lowered == word) ||
                    lowercase_starts_with(text, word) != lowered.startsWith(word)) {
                    QFAIL(qPrintable(hex(c) + u" and "_qs + word));
                }
            }
        }
    }
}

namespace {

// is_section_line against its rules: the two expressions and the word set.
Comparison<bool> header_comparison() {
    return {[](const QString& line) {
                const QString text = trimmed(line).toString();
                return matches(SECTION_RE(), text) || matches(SECTION_LABEL_RE(), text) ||
                       SECTION_WORDS().contains(text.toLower());
            },
            [](const QString& line) { return is_section_line(line); }};
}

} // namespace

// The engine looks words up in tables of its own; the sets are what the rules name.
void TestMatchers::word_tables_agree_with_their_sets() {
    const QStringList pieces = {u"pre"_qs,  u" "_qs,  u"-"_qs,      u"chorus"_qs, u"CHORDS"_qs,
                                u"Tab"_qs,  u"s"_qs,  u"\u212A"_qs, u"n.c."_qs,   u"N"_qs,
                                u"C"_qs,    u"."_qs,  u"x"_qs,      u"3"_qs,      u"RE"_qs,
                                u"peat"_qs, u"\\"_qs, u"*"_qs,      u"\u0130"_qs};
    Comparison<bool> header = header_comparison();
    Comparison<bool> filler{
        [](const QString& token) {
            // _token_is_chord's steps with the sets and the expression
            QStringView text = trimmed(token);
            while (!text.isEmpty() && u"|,;:"_qs.contains(text.front())) {
                text = text.sliced(1);
            }
            while (!text.isEmpty() && u"|,;:"_qs.contains(text.back())) {
                text.chop(1);
            }
            if (text.isEmpty() || FILLER_TOKENS().contains(text.toString().toLower())) {
                return true;
            }
            if (std::all_of(text.begin(), text.end(),
                            [](QChar c) { return u".*-_/\\|"_qs.contains(c); })) {
                return true;
            }
            while (!text.isEmpty() && (text.back() == u'.' || text.back() == u'*')) {
                text.chop(1);
            }
            if (text.isEmpty() || text.toString().at(0).isLower() ||
                (text.size() > 1 && text[0].isHighSurrogate() &&
                 QChar::isLower(QChar::surrogateToUcs4(text[0], text[1])))) {
                return false;
            }
            return matches(CHORD_RE(), text.toString());
        },
        [](const QString& token) { return _token_is_chord(token); }};
    for_each_sequence(pieces, 4, [&](const QString& line) {
        header(line);
        filler(line);
    });
    QVERIFY2(!header.first_difference, qPrintable(shown(header.first_difference.value_or(""))));
    QVERIFY2(!filler.first_difference, qPrintable(shown(filler.first_difference.value_or(""))));
    QVERIFY(header.positive > 10);
    QVERIFY(filler.positive > 100);
}

// is_section_line tells most lines by their first characters before any matcher runs:
// headers that open with a mark, a folded letter or a word of the table must get through.
void TestMatchers::section_line_agrees_with_its_rules_around_marks() {
    const QStringList pieces = {u"["_qs,          u"("_qs,      u"<"_qs,      u"]"_qs,
                                u")"_qs,          u":"_qs,      u" "_qs,      u"Verse"_qs,
                                u"\u017Folo"_qs,  u"Chords"_qs, u"x2"_qs,     u"intro"_qs,
                                u"\u0130ntro"_qs, u"pre"_qs,    u"-chorus"_qs};
    Comparison<bool> header = header_comparison();
    for_each_sequence(pieces, 4, [&](const QString& line) { header(line); });
    QVERIFY2(!header.first_difference, qPrintable(shown(header.first_difference.value_or(""))));
    QVERIFY(header.positive > 100);
}

// The replacement is one switch in the engine; SMART_REPLACEMENTS is the rule. Replacing
// happens before any other step, so replacing by the table first and then cleaning with
// the switch off must give the same lines.
void TestMatchers::smart_replacement_follows_its_table_for_every_character() {
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const QString character = code_point_text(c);
        const QString line = u"a"_qs + character + u"b"_qs;
        QString by_table;
        for (const QChar x : line) {
            const auto found =
                std::find_if(SMART_REPLACEMENTS().cbegin(), SMART_REPLACEMENTS().cend(),
                             [x](const auto& entry) { return entry.first == QString(x); });
            by_table += found == SMART_REPLACEMENTS().cend() ? QString(x) : found->second;
        }
        if (normalize_text(line, true) != normalize_text(by_table, false)) {
            QFAIL(qPrintable(hex(c)));
        }
    }
}

QTEST_GUILESS_MAIN(TestMatchers)
#include "test_matchers.moc"
