#include "layout/shared_lines.h"

#include <algorithm>

namespace lirovan {

namespace {

// 32 KiB: small enough that the allocator hands a freed block out again, where a text of a
// million lines in one buffer would be mapped, and faulted in, afresh on every call.
constexpr qsizetype BLOCK_UNITS = 16 * 1024;

} // namespace

SharedLines::SharedLines(qsizetype expected_units) : expected_(expected_units) {}

void SharedLines::start_block(qsizetype units) {
    block_ = QString(units, Qt::Uninitialized); // our hold on the last block goes
    next_ = reinterpret_cast<char16_t*>(block_.data());
    room_ = units;
}

QString SharedLines::add(QStringView line) {
    if (line.isEmpty()) {
        return line.toString();
    }
    const qsizetype needed = line.size() + 1;
    if (needed > room_) {
        // A line longer than a block has one of its own.
        start_block(std::max(needed, std::min(expected_, BLOCK_UNITS)));
    }
    char16_t* const start = next_;
    std::copy_n(line.utf16(), line.size(), start);
    start[line.size()] = u'\0';
    next_ += needed;
    room_ -= needed;
    expected_ = std::max<qsizetype>(0, expected_ - needed);
    QString::DataPointer& shared = block_.data_ptr();
    shared.ref(); // the new string's hold on the block, released as any copy's is
    return QString(QString::DataPointer(shared.d_ptr(), start, line.size()));
}

} // namespace lirovan
