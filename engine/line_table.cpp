#include "line_table.h"

#include "chord_rules.h"
#include "classify.h"

namespace lirovan {

QStringView LineTable::own(QString text) {
    kept_.push_back(std::move(text));
    return kept_.back();
}

bool LineTable::classify(std::size_t index) {
    Line& line = lines[index];
    const bool chord = !line.section() && _chord_tokens_dominate(line.view(), rules, verdicts);
    line.flags |= Line::CLASSIFIED | (chord ? Line::CHORD : 0);
    return chord;
}

} // namespace lirovan
