#pragma once

#include <QString>
#include <QStringView>

namespace lirovan {

// Many short strings in one allocation, for results of thousands of lines: one malloc and
// one free in all instead of one per line. Each string made here shares the buffer as a copy
// of a QString shares its own: Qt counts them, frees the buffer with the last of them, and
// copies a string out before changing it while another still shares the buffer. Each part is
// followed by a NUL, as Qt expects of a string it owns.
class SharedLines {
public:
    // Room for characters UTF-16 units of lines, not counting the NUL after each.
    SharedLines(qsizetype characters, qsizetype lines);

    // A string equal to line. An empty line, and any line once the room is used up, is an
    // ordinary copy.
    QString add(QStringView line);

private:
    QString buffer_;
    char16_t* next_ = nullptr;
    qsizetype room_ = 0; // units left, NULs included
};

} // namespace lirovan
