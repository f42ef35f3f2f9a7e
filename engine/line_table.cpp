/*
 * Keeps the texts behind the line views alive and judges each line's chord class on demand,
 * storing the verdict in its flags.
 */
#include "line_table.h"

#include "chord_rules.h"
#include "classify.h"

#include <algorithm>
#include <iterator>

namespace lirovan {

QStringView LineTable::own(QString text) {
    kept_.push_back(std::move(text));
    return kept_.back();
}

void LineTable::classify_all() {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        is_chord(i);
    }
}

void LineTable::take_texts(LineTable& other) {
    std::move(other.kept_.begin(), other.kept_.end(), std::back_inserter(kept_));
    std::move(other.kept_lists_.begin(), other.kept_lists_.end(), std::back_inserter(kept_lists_));
    // The moved-from strings are dropped; the other table's lines stay valid only while this table
    // lives.
    other.kept_.clear();
    other.kept_lists_.clear();
}

// A section line is never a chord line, whatever its tokens; CLASSIFIED is set either way.
bool LineTable::classify(std::size_t index) {
    Line& line = lines[index];
    const bool chord = !line.section() && _chord_tokens_dominate(line.view(), rules, verdicts);
    line.flags |= Line::CLASSIFIED | (chord ? Line::CHORD : 0);
    return chord;
}

} // namespace lirovan
