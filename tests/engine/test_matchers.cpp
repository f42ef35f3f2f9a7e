// The engine matches some lines with code of its own, or with patterns rewritten so that
// they cannot backtrack without bound. Each must give the answer of the expression it
// stands for on every input; these tests compare the two on cases chosen by hand, on every
// short line over a small alphabet and on many generated lines.
#include "backtracking_patterns.h"
#include "classify.h"
#include "clean.h"
#include "paginator.h"
#include "unicode_text.h"

#include <QRegularExpression>
#include <QTest>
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
    void lowercase_search_cases_data();
    void lowercase_search_cases();
    void lowercase_search_agrees_with_lowercasing_for_every_character();
    void lowercase_search_agrees_with_lowercasing_on_generated_lines();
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

QTEST_GUILESS_MAIN(TestMatchers)
#include "test_matchers.moc"
