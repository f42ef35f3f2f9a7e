#pragma once

// The output's lines as strings that share a few large blocks, for results of thousands of
// lines.

#include <QString>
#include <QStringView>

namespace lirovan {

// Many short strings in few allocations, for results of thousands of lines: one malloc and
// one free for a block of lines instead of one for each. Each string made here shares its
// block as a copy of a QString shares its own: Qt counts them, frees the block with the last
// of them, and copies a string out before changing it while another still shares the block.
// Each part is followed by a NUL, as Qt expects of a string it owns.
class SharedLines {
public:
    // expected_units: the UTF-16 units of all lines to come, so that a short text takes no
    // more than it needs.
    explicit SharedLines(qsizetype expected_units);

    // A string equal to line; an empty line is an ordinary empty string.
    QString add(QStringView line);

private:
    void start_block(qsizetype units);

    QString block_;
    char16_t* next_ = nullptr;
    qsizetype room_ = 0;     // units left in the block, NULs included
    qsizetype expected_ = 0; // units still to come, NULs included
};

} // namespace lirovan
