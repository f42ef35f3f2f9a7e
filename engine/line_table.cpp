#include "line_table.h"

#include "chord_rules.h"
#include "classify.h"

namespace lirovan {

QStringView LineTable::own(QString text) {
    kept_.push_back(std::move(text));
    return kept_.back();
}

void LineTable::append(QStringView text, std::uint8_t flags) {
    lines.push_back(Line{text.data(), static_cast<std::int32_t>(text.size()), flags});
}

bool LineTable::is_chord(std::size_t index) {
    Line& line = lines[index];
    if ((line.flags & Line::CLASSIFIED) == 0) {
        const bool chord = !line.section() && _chord_tokens_dominate(line.view(), rules, verdicts);
        line.flags |= Line::CLASSIFIED | (chord ? Line::CHORD : 0);
    }
    return (line.flags & Line::CHORD) != 0;
}

} // namespace lirovan
