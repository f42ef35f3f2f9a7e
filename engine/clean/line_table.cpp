#include "clean/line_table.h"

#include "clean/chord_rules.h"
#include "clean/classify.h"

#include <algorithm>

namespace lirovan {

QStringView LineTable::own(QString text) {
    kept_.push_back(std::move(text));
    return kept_.back();
}

QStringView LineTable::own_copy(QStringView text) {
    // Some thousand short lines a block: few allocations, little left unused.
    constexpr qsizetype BLOCK_UNITS = 16 * 1024;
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
    line.flags |= Line::CLASSIFIED | (chord ? Line::CHORD : 0);
    return chord;
}

LineTable table_of_lines(const QStringList& lines, const LineRules& rules) {
    LineTable table;
    table.rules = rules;
    table.keep_lines(lines);
    table.lines.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) {
        table.append(line, is_section_line(line, rules) ? Line::SECTION : 0);
    }
    return table;
}

} // namespace lirovan
