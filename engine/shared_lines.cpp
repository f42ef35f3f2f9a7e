/*
 * Packs lines one after another into a buffer sized once in the constructor, and hands out
 * QStrings that point into it.
 */
#include "shared_lines.h"

#include <algorithm>

namespace lirovan {

SharedLines::SharedLines(qsizetype characters, qsizetype lines)
    : buffer_(characters + lines, Qt::Uninitialized),
      next_(reinterpret_cast<char16_t*>(buffer_.data())), room_(characters + lines) {}

QString SharedLines::add(QStringView line) {
    if (line.isEmpty() || line.size() + 1 > room_) {
        return line.toString();
    }
    // buffer_.data() would detach here once a string shares the buffer, so writing goes through
    // the pointer kept since construction.
    char16_t* const start = next_;
    std::copy_n(line.utf16(), line.size(), start);
    start[line.size()] = u'\0';
    next_ += line.size() + 1;
    room_ -= line.size() + 1;
    QString::DataPointer& shared = buffer_.data_ptr();
    shared.ref(); // the new string's hold on the buffer, released as any copy's is
    return QString(QString::DataPointer(shared.d_ptr(), start, line.size()));
}

} // namespace lirovan
