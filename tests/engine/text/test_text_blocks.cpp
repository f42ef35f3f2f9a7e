#include "block_texts.h"
#include "text/text_blocks.h"
#include "text/unicode_text.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

using namespace lirovan;
using namespace block_texts;

namespace {

using Narrow = std::function<qsizetype(const char16_t*, qsizetype, char*)>;
using Widen = std::function<qsizetype(const unsigned char*, qsizetype, char16_t*)>;
using Find = std::function<qsizetype(const char16_t*, qsizetype, qsizetype)>;
using Count = std::function<qsizetype(const char16_t*, qsizetype, char16_t)>;
// The line starts for_each_line_start gives, up to a limit, after which it is told to stop.
using Starts = std::function<std::vector<qsizetype>(const char16_t*, qsizetype, std::size_t)>;
using FindAtLeast = std::function<qsizetype(const char16_t*, qsizetype, qsizetype, char16_t)>;
using FindEither =
    std::function<qsizetype(const char16_t*, qsizetype, qsizetype, char16_t, char16_t)>;
using FindEitherOrAtLeast =
    std::function<qsizetype(const char16_t*, qsizetype, qsizetype, char16_t, char16_t, char16_t)>;
using FindLineFeed = std::function<qsizetype(const char16_t*, qsizetype, qsizetype, bool&)>;
using SpaceMask = std::function<bool(const char16_t*, qsizetype, std::uint64_t&)>;

template <typename ForEach> Starts starts_of(ForEach for_each) {
    return [for_each](const char16_t* data, qsizetype size, std::size_t limit) {
        std::vector<qsizetype> starts;
        for_each(data, size, [&](qsizetype start) {
            starts.push_back(start);
            return starts.size() < limit;
        });
        return starts;
    };
}

struct Forms {
    Narrow narrow;
    Widen widen;
    Find bracket_or_brace;
    Find control;
    Count count;
    Starts line_starts;
    FindAtLeast at_least;
    FindEither either;
    FindEitherOrAtLeast either_or_at_least;
    FindLineFeed line_feed;
    SpaceMask space_mask;
};

Forms portable_forms() {
    return {blocks::portable::narrow_ascii,
            blocks::portable::widen_ascii,
            blocks::portable::find_bracket_or_brace,
            blocks::portable::find_control,
            blocks::portable::count_unit,
            starts_of([](const char16_t* data, qsizetype size, auto visit) {
                blocks::portable::for_each_line_start(data, size, visit);
            }),
            blocks::portable::find_at_least,
            blocks::portable::find_either,
            blocks::portable::find_either_or_at_least,
            blocks::portable::find_line_feed,
            blocks::portable::ascii_space_mask};
}

Forms chosen_forms() {
    return {blocks::narrow_ascii,
            blocks::widen_ascii,
            blocks::find_bracket_or_brace,
            blocks::find_control,
            blocks::count_unit,
            starts_of([](const char16_t* data, qsizetype size, auto visit) {
                blocks::for_each_line_start(data, size, visit);
            }),
            blocks::find_at_least,
            blocks::find_either,
            blocks::find_either_or_at_least,
            blocks::find_line_feed,
            blocks::ascii_space_mask};
}

// Units that are not ASCII, among them those a signed 16-bit view reads as negative.
const std::vector<char16_t> NOT_ASCII = {0x80,   0xE9,   0xFF,   0x100,  0x2019, 0x7FFF,
                                         0x8000, 0xD83C, 0xDFB8, 0xFFFD, 0xFFFF};

qsizetype ascii_prefix(const std::u16string& text) {
    qsizetype at = 0;
    while (at < qsizetype(text.size()) && text[std::size_t(at)] < 0x80) {
        ++at;
    }
    return at;
}

} // namespace

class TestTextBlocks : public QObject {
    Q_OBJECT

private slots:
    void narrows_the_ascii_start_data();
    void narrows_the_ascii_start();
    void widens_the_ascii_start_data();
    void widens_the_ascii_start();
    void finds_the_first_bracket_or_brace_data();
    void finds_the_first_bracket_or_brace();
    void finds_the_first_control_data();
    void finds_the_first_control();
    void counts_a_unit_data();
    void counts_a_unit();
    void finds_the_first_line_end_past_other_controls();
    void gives_every_line_start_data();
    void gives_every_line_start();
    void finds_the_first_unit_at_least_data();
    void finds_the_first_unit_at_least();
    void finds_the_first_of_two_units_data();
    void finds_the_first_of_two_units();
    void finds_the_first_of_two_units_or_one_at_least_data();
    void finds_the_first_of_two_units_or_one_at_least();
    void finds_the_first_line_feed_and_the_tabs_before_it_data();
    void finds_the_first_line_feed_and_the_tabs_before_it();
    void skips_a_run_of_spaces();
    void masks_the_whitespace_of_an_ascii_text_data();
    void masks_the_whitespace_of_an_ascii_text();

private:
    static void add_forms();
};

Q_DECLARE_METATYPE(Forms)

// Every run length from every start, ended by units a bit away from a space, by a tab
// (whitespace, but no U+0020) or by the end of the text (no unit).
void TestTextBlocks::skips_a_run_of_spaces() {
    const std::u16string ends[] = {u"",       u"!",     u"\t", std::u16string(1, u'\0'),
                                   u"\u2020", u"\u0120"};
    for (const std::u16string& end : ends) {
        for (qsizetype from = 0; from < 6; ++from) {
            for (qsizetype run = 0; from + run <= LONGEST; ++run) {
                std::u16string text(std::size_t(from), u'x');
                text.append(std::size_t(run), u' ');
                if (!end.empty()) {
                    text += end + u"    ";
                }
                const qsizetype size = qsizetype(text.size());
                QCOMPARE(blocks::skip_space_run(text.data(), from, size), from + run);
            }
        }
    }
}

void TestTextBlocks::masks_the_whitespace_of_an_ascii_text_data() {
    add_forms();
}

// Every length the mask holds, with each kind of whitespace, the controls beside it and units
// outside ASCII at every place: the bits must be where is_space holds, and a text that is not
// all ASCII must be refused.
void TestTextBlocks::masks_the_whitespace_of_an_ascii_text() {
    QFETCH(Forms, forms);
    std::vector<char16_t> odds = {u' ', u'\t', u'\n', 0x0B, u'\f', u'\r', 0x08, 0x0E, 0x1F, u'!'};
    odds.insert(odds.end(), NOT_ASCII.begin(), NOT_ASCII.end());
    for (const char16_t odd : odds) {
        for (const std::u16string& text : texts_with(odd)) {
            const qsizetype size = qsizetype(text.size());
            if (size > blocks::SPACE_MASK_UNITS) {
                continue;
            }
            std::uint64_t expected = 0;
            for (qsizetype at = 0; at < size; ++at) {
                expected |= is_space(QChar(text[std::size_t(at)])) ? std::uint64_t(1) << at : 0;
            }
            std::uint64_t spaces = ~std::uint64_t(0);
            const bool ascii = forms.space_mask(text.data(), size, spaces);
            QCOMPARE(ascii, ascii_prefix(text) == size);
            if (ascii) {
                QCOMPARE(spaces, expected);
            }
        }
    }
}

void TestTextBlocks::add_forms() {
    QTest::addColumn<Forms>("forms");
    QTest::newRow("portable") << portable_forms();
    QTest::newRow("chosen for this machine") << chosen_forms();
}

void TestTextBlocks::narrows_the_ascii_start_data() {
    add_forms();
}

void TestTextBlocks::narrows_the_ascii_start() {
    QFETCH(Forms, forms);
    for (const char16_t odd : NOT_ASCII) {
        for (const std::u16string& text : texts_with(odd)) {
            const qsizetype expected = ascii_prefix(text);
            // Guard bytes past the end: nothing may be written beyond the text's length.
            std::vector<char> out(text.size() + 16, '#');
            const qsizetype copied = forms.narrow(text.data(), qsizetype(text.size()), out.data());
            QCOMPARE(copied, expected);
            for (qsizetype i = 0; i < copied; ++i) {
                QCOMPARE(out[std::size_t(i)], char(text[std::size_t(i)]));
            }
            for (std::size_t i = text.size(); i < out.size(); ++i) {
                QCOMPARE(out[i], '#');
            }
        }
    }
}

void TestTextBlocks::widens_the_ascii_start_data() {
    add_forms();
}

void TestTextBlocks::widens_the_ascii_start() {
    QFETCH(Forms, forms);
    for (const unsigned char odd : {0x80, 0xC3, 0xFF}) {
        for (const std::u16string& wide : texts_with(odd)) {
            std::vector<unsigned char> bytes(wide.begin(), wide.end());
            const qsizetype expected = ascii_prefix(wide);
            std::vector<char16_t> out(bytes.size() + 16, u'#');
            const qsizetype copied = forms.widen(bytes.data(), qsizetype(bytes.size()), out.data());
            QCOMPARE(copied, expected);
            for (qsizetype i = 0; i < copied; ++i) {
                QCOMPARE(out[std::size_t(i)], char16_t(bytes[std::size_t(i)]));
            }
            for (std::size_t i = bytes.size(); i < out.size(); ++i) {
                QCOMPARE(out[i], u'#');
            }
        }
    }
}

void TestTextBlocks::finds_the_first_bracket_or_brace_data() {
    add_forms();
}

void TestTextBlocks::finds_the_first_bracket_or_brace() {
    QFETCH(Forms, forms);
    // The brackets, and units one bit away from them that must not be taken for them.
    check_first_found(
        {u'[', u'{', u';', u'K', u'Z', u'z', char16_t(0x015B), char16_t(0x017B), char16_t(0x5B00)},
        forms.bracket_or_brace, [](char16_t unit) { return unit == u'[' || unit == u'{'; });
}

void TestTextBlocks::finds_the_first_control_data() {
    add_forms();
}

void TestTextBlocks::finds_the_first_control() {
    QFETCH(Forms, forms);
    check_first_found({u'\0', u'\t', u'\n', u'\f', u'\r', char16_t(0x0E), u' ', char16_t(0x0D0A),
                       char16_t(0x2028)},
                      forms.control, [](char16_t unit) { return unit <= 0x0D; });
}

void TestTextBlocks::counts_a_unit_data() {
    add_forms();
}

void TestTextBlocks::counts_a_unit() {
    QFETCH(Forms, forms);
    // Long enough that the counts of the wide form's lanes are summed more than once.
    std::u16string text;
    qsizetype expected = 0;
    for (qsizetype i = 0; i < 5'000; ++i) {
        const bool feed = i % 7 == 0 || (i > 2'000 && i < 2'100);
        // Units whose low byte is a line feed are no line feed.
        const char16_t other = i % 11 == 0   ? char16_t(0x010A)
                               : i % 13 == 0 ? char16_t(0x800A)
                                             : char16_t(u'a' + i % 26);
        text.push_back(feed ? u'\n' : other);
        expected += feed ? 1 : 0;
    }
    for (const qsizetype size :
         {qsizetype(0), qsizetype(1), qsizetype(15), qsizetype(2'041), qsizetype(text.size())}) {
        const qsizetype in_part = qsizetype(std::count(text.begin(), text.begin() + size, u'\n'));
        QCOMPARE(forms.count(text.data(), size, u'\n'), in_part);
    }
    QCOMPARE(forms.count(text.data(), qsizetype(text.size()), u'\n'), expected);
    QCOMPARE(forms.count(text.data(), qsizetype(text.size()), u'#'), qsizetype(0));
}

void TestTextBlocks::finds_the_first_line_end_past_other_controls() {
    // Tabs and other controls before the line end, each in its own block or sharing one.
    for (const char16_t end : {u'\n', u'\r', u'\f'}) {
        for (const std::u16string& tabbed : texts_with(u'\t')) {
            for (qsizetype at = 0; at <= qsizetype(tabbed.size()); at += 5) {
                std::u16string text = tabbed;
                text.insert(std::size_t(at), 1, end);
                text.insert(0, 1, char16_t(0x0B));
                const qsizetype size = qsizetype(text.size());
                QCOMPARE(blocks::find_line_end(text.data(), 0, size), at + 1);
                QCOMPARE(blocks::find_line_end(text.data(), at + 2, size), size);
            }
        }
    }
}

void TestTextBlocks::gives_every_line_start_data() {
    add_forms();
}

void TestTextBlocks::gives_every_line_start() {
    QFETCH(Forms, forms);
    // Each line end alone and in a pair, a tab and units whose low byte is a line end.
    for (const char16_t odd : {u'\n', u'\r', u'\f', u'\t', char16_t(0x010A), char16_t(0xFF0D)}) {
        for (std::u16string text : texts_with(odd)) {
            text += u"\r\n";
            text = text + text;
            const qsizetype size = qsizetype(text.size());
            std::vector<qsizetype> expected{0};
            for (qsizetype at = 0; at < size; ++at) {
                const char16_t unit = text[std::size_t(at)];
                if (unit == u'\n' || unit == u'\r' || unit == u'\f') {
                    expected.push_back(at + 1);
                }
            }
            QCOMPARE(forms.line_starts(text.data(), size, expected.size() + 1), expected);
            // Told to stop, it gives no more.
            const std::size_t limit = std::max<std::size_t>(1, expected.size() / 2);
            QCOMPARE(forms.line_starts(text.data(), size, limit),
                     std::vector<qsizetype>(expected.begin(), expected.begin() + limit));
        }
    }
}

void TestTextBlocks::finds_the_first_unit_at_least_data() {
    add_forms();
}

// The bound of the search for typographic characters, and units on either side of it,
// among them those a signed comparison would take for small.
void TestTextBlocks::finds_the_first_unit_at_least() {
    QFETCH(Forms, forms);
    constexpr char16_t bound = 0xA0;
    check_first_found(
        {char16_t(0x9F), char16_t(0xA0), char16_t(0xA1), char16_t(0x2026), char16_t(0x8000),
         char16_t(0xFFFF), u'\0'},
        [&forms](const char16_t* data, qsizetype from, qsizetype size) {
            return forms.at_least(data, from, size, bound);
        },
        [](char16_t unit) { return unit >= bound; });
}

void TestTextBlocks::finds_the_first_of_two_units_or_one_at_least_data() {
    add_forms();
}

// The line ends cleaning unifies and the lowest smart character, and units next to them.
void TestTextBlocks::finds_the_first_of_two_units_or_one_at_least() {
    QFETCH(Forms, forms);
    constexpr char16_t bound = 0xA0;
    check_first_found(
        {u'\r', u'\f', u'\n', u'\x0E', char16_t(0x9F), char16_t(0xA0), char16_t(0x2026),
         char16_t(0x8000), char16_t(0xFFFF), u'\0'},
        [&forms](const char16_t* data, qsizetype from, qsizetype size) {
            return forms.either_or_at_least(data, from, size, u'\r', u'\f', bound);
        },
        [](char16_t unit) { return unit == u'\r' || unit == u'\f' || unit >= bound; });
}

void TestTextBlocks::finds_the_first_of_two_units_data() {
    add_forms();
}

// Carriage returns and form feeds, as line ends are unified, and units that share a byte
// with them.
void TestTextBlocks::finds_the_first_of_two_units() {
    QFETCH(Forms, forms);
    check_first_found(
        {u'\r', u'\f', u'\n', char16_t(0x0D0D), char16_t(0x800C)},
        [&forms](const char16_t* data, qsizetype from, qsizetype size) {
            return forms.either(data, from, size, u'\r', u'\f');
        },
        [](char16_t unit) { return unit == u'\r' || unit == u'\f'; });
}

void TestTextBlocks::finds_the_first_line_feed_and_the_tabs_before_it_data() {
    add_forms();
}

// A line feed and a tab at every pair of places, in either order and in the same block or
// in others; a tab after the feed belongs to the next line.
void TestTextBlocks::finds_the_first_line_feed_and_the_tabs_before_it() {
    QFETCH(Forms, forms);
    for (const std::u16string& fed : texts_with(u'\n')) {
        const qsizetype size = qsizetype(fed.size());
        const qsizetype feed = qsizetype(fed.find(u'\n'));
        for (qsizetype tab = -1; tab < size; ++tab) {
            std::u16string text = fed;
            if (tab >= 0 && tab != feed) {
                text[std::size_t(tab)] = u'\t';
            }
            for (const qsizetype from : {qsizetype(0), qsizetype(5)}) {
                if (from > size) {
                    continue;
                }
                const qsizetype found = qsizetype(text.find(u'\n', std::size_t(from)));
                const qsizetype expected = found >= 0 ? found : size;
                const bool tab_before = tab >= from && tab < expected && tab != feed;
                bool has_tab = false;
                QCOMPARE(forms.line_feed(text.data(), from, size, has_tab), expected);
                QCOMPARE(has_tab, tab_before);
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestTextBlocks)
#include "test_text_blocks.moc"
