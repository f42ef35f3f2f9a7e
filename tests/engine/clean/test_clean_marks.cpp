// What the cleaning rules look for, found a block at a time: the wide form must find exactly
// what the portable form finds, wherever a mark stands.
#include "block_texts.h"
#include "clean/clean_marks.h"

#include <QTest>
#include <functional>
#include <vector>

using namespace lirovan;
using namespace block_texts;

namespace {

using Find = std::function<qsizetype(const char16_t*, qsizetype, qsizetype)>;
// The places for_each_rule_mark visits.
using Marks = std::function<std::vector<qsizetype>(const char16_t*, qsizetype)>;

template <typename ForEach> Marks marks_of(ForEach for_each) {
    return [for_each](const char16_t* data, qsizetype size) {
        std::vector<qsizetype> marks;
        for_each(data, size, [&](qsizetype at) { marks.push_back(at); });
        return marks;
    };
}

struct Forms {
    Find chord_free_mark;
    Marks rule_marks;
};

} // namespace

Q_DECLARE_METATYPE(Forms)

class TestCleanMarks : public QObject {
    Q_OBJECT

private slots:
    void finds_the_first_chord_free_mark_data();
    void finds_the_first_chord_free_mark();
    void finds_two_spaces_in_a_row_data();
    void finds_two_spaces_in_a_row();
    void visits_every_rule_mark_data();
    void visits_every_rule_mark();

private:
    static void add_forms();
};

void TestCleanMarks::add_forms() {
    QTest::addColumn<Forms>("forms");
    QTest::newRow("portable") << Forms{
        blocks::portable::find_chord_free_mark,
        marks_of([](const char16_t* data, qsizetype size, auto visit) {
            blocks::portable::for_each_rule_mark(data, size, visit);
        })};
    QTest::newRow("chosen for this machine")
        << Forms{blocks::find_chord_free_mark,
                 marks_of([](const char16_t* data, qsizetype size, auto visit) {
                     blocks::for_each_rule_mark(data, size, visit);
                 })};
}

void TestCleanMarks::finds_the_first_chord_free_mark_data() {
    add_forms();
}

// Single units: brackets, controls and whitespace below a space, units outside ASCII (a
// signed comparison would take some for small); a single space, DEL and other ASCII
// punctuation are passed over.
void TestCleanMarks::finds_the_first_chord_free_mark() {
    QFETCH(Forms, forms);
    check_first_found(
        {u'(', u')', u'\0', u'\t', char16_t(0x1F), u' ', u'*', u'\'', char16_t(0x7F),
         char16_t(0x80), char16_t(0xA0), char16_t(0x3000), char16_t(0x8000), char16_t(0xFFFF)},
        forms.chord_free_mark,
        [](char16_t unit) { return unit < 0x20 || unit >= 0x80 || unit == u'(' || unit == u')'; });
}

void TestCleanMarks::finds_two_spaces_in_a_row_data() {
    add_forms();
}

// Two spaces at every place, across every block's end, with a single space before them, and
// a single space at the very end: the first of the two is found, single spaces never are.
void TestCleanMarks::finds_two_spaces_in_a_row() {
    QFETCH(Forms, forms);
    for (qsizetype length = 1; length <= LONGEST; ++length) {
        std::u16string plain(std::size_t(length), u'a');
        plain.back() = u' ';
        QCOMPARE(forms.chord_free_mark(plain.data(), 0, length), length);
        for (qsizetype at = 0; at + 1 < length; ++at) {
            std::u16string text(std::size_t(length), u'a');
            text[std::size_t(at)] = u' ';
            text[std::size_t(at + 1)] = u' ';
            if (at >= 2) {
                text[std::size_t(at - 2)] = u' ';
            }
            QCOMPARE(forms.chord_free_mark(text.data(), 0, length), at);
            // From the second of the two on, it is a lone space.
            QCOMPARE(forms.chord_free_mark(text.data(), at + 1, length), length);
        }
    }
}

void TestCleanMarks::visits_every_rule_mark_data() {
    add_forms();
}

// Every mark, each case of the letters, and units one bit or one byte away from them.
void TestCleanMarks::visits_every_rule_mark() {
    QFETCH(Forms, forms);
    for (const char16_t odd : {u'p', u'P', u'c', u'C', u'r', u'R', u'|', u'-', u'\\', u'\r',
                               char16_t(0x0150), char16_t(0x0170), char16_t(0x2D00), u'q'}) {
        for (std::u16string text : texts_with(odd)) {
            // The plain letters hold marks of their own ("c", "p", "r"): take them out.
            for (char16_t& unit : text) {
                if (unit != odd && blocks::portable::is_rule_mark(unit)) {
                    unit = u'a';
                }
            }
            std::vector<qsizetype> expected;
            for (qsizetype at = 0; at < qsizetype(text.size()); ++at) {
                if (blocks::portable::is_rule_mark(text[std::size_t(at)])) {
                    expected.push_back(at);
                }
            }
            QCOMPARE(forms.rule_marks(text.data(), qsizetype(text.size())), expected);
        }
    }
}

QTEST_APPLESS_MAIN(TestCleanMarks)
#include "test_clean_marks.moc"
