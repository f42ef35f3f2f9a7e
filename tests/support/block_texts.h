#pragma once

// Texts that meet every start and end of a block, for tests that hold a wide form of a
// block loop against its portable form.

#include <QTest>
#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace block_texts {

// Longer than two of the widest blocks and their overlapping tail, so that every start of a
// block and every remainder is met.
constexpr qsizetype LONGEST = 70;

// Texts of every length up to LONGEST: plain letters, with one odd unit at each position.
inline std::vector<std::u16string> texts_with(char16_t odd) {
    std::vector<std::u16string> texts;
    for (qsizetype length = 0; length <= LONGEST; ++length) {
        std::u16string plain;
        for (qsizetype i = 0; i < length; ++i) {
            plain.push_back(char16_t(u'a' + i % 26));
        }
        texts.push_back(plain);
        for (qsizetype at = 0; at < length; ++at) {
            std::u16string text = plain;
            text[std::size_t(at)] = odd;
            texts.push_back(text);
        }
    }
    return texts;
}

// Each odd unit at every place of texts of every length, searched for from several starts:
// the answer must be the first unit at or after the start that wanted takes, or the size.
template <typename Find, typename Wanted>
void check_first_found(std::initializer_list<char16_t> odds, Find find, Wanted wanted) {
    for (const char16_t odd : odds) {
        for (const std::u16string& text : texts_with(odd)) {
            const qsizetype size = qsizetype(text.size());
            for (const qsizetype from : {0, 1, 3, 9, 17}) {
                if (from > size) {
                    continue;
                }
                qsizetype expected = from;
                while (expected < size && !wanted(text[std::size_t(expected)])) {
                    ++expected;
                }
                QCOMPARE(find(text.data(), from, size), expected);
            }
        }
    }
}

} // namespace block_texts
