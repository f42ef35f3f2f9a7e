/*
 * Gives line text a home in the table, handing back views into it, and records in a line's flags
 * whether it is a chord line.
 */
#include "line_table.h"

#include "chord_rules.h"
#include "classify.h"

#include <algorithm>

namespace lirovan {

QStringView LineTable::own(QString text) {
    kept_.push_back(std::move(text));
    return kept_.back();
}

QStringView LineTable::own_copy(QStringView text) {
    // Some thousand short lines a block: few allocations, little left unused.
    constexpr qsizetype BLOCK_UNITS = 16 * 1024;
    // With 60 units left, a text of 100 opens a new block and those 60 stay unused; a text over
    // 16384 units gets a block of exactly its size.
    if (copies_.empty() || copy_room_ - copied_ < text.size()) {
        copy_room_ = std::max(BLOCK_UNITS, text.size());
        copies_.push_back(std::make_unique_for_overwrite<QChar[]>(std::size_t(copy_room_)));
        copied_ = 0;
    }
    QChar* const at = copies_.back().get() + copied_;
    std::copy(text.begin(), text.end(), at);
    copied_ += text.size();
    return QStringView(at, text.size());
}

bool LineTable::classify(std::size_t index) {
    Line& line = lines[index];
    const bool chord = !line.section() && _chord_tokens_dominate(line.view(), rules, verdicts);
    // CLASSIFIED is set for a negative answer too, which tells it from a line not yet tested; an
    // already set CHORD is not cleared.
    line.flags |= Line::CLASSIFIED | (chord ? Line::CHORD : 0);
    return chord;
}

} // namespace lirovan
