#include "clean/line_table.h"

#include "clean/chord_rules.h"
#include "clean/classify.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>

namespace lirovan {

namespace {

// Some thousand short lines a block: few allocations, little left unused; whole pages.
constexpr qsizetype BLOCK_UNITS = 16 * 1024;

// Where a line that is no view into anything lies: an empty text of its own.
constexpr char16_t NOTHING[] = u"";

} // namespace

LineTable::LineTable() {
    add_run(reinterpret_cast<const QChar*>(NOTHING), 0);
}

// At least one page, so that the empty text has its place. More places than four bytes can
// name would be a text of gigabytes: no memory holds its table.
void LineTable::add_run(const QChar* begin, qsizetype size) {
    const std::size_t pages = std::size_t(size >> PAGE_BITS) + 1;
    constexpr std::size_t MOST_PAGES =
        std::size_t(std::numeric_limits<std::uint32_t>::max()) >> PAGE_BITS;
    if (pages_.size() + pages > MOST_PAGES) {
        throw std::bad_alloc();
    }
    runs_.push_back(Run{begin, size, std::uint32_t(pages_.size() << PAGE_BITS)});
    runs_by_start_.emplace(begin, runs_.size() - 1);
    for (std::size_t page = 0; page < pages; ++page) {
        pages_.push_back(begin + (qsizetype(page) << PAGE_BITS));
    }
}

void LineTable::keep(const QString& text) {
    kept_.push_back(text);
    add_run(kept_.back().constData(), text.size());
}

// A short line is copied into the blocks rather than given places of its own: a table of
// many such lines would otherwise take a page of places for each.
QStringView LineTable::own(QString text) {
    if (text.size() < BLOCK_UNITS) {
        return own_copy(text);
    }
    keep(text);
    return kept_.back();
}

QStringView LineTable::own_copy(QStringView text) {
    if (copies_.empty() || copy_room_ - copied_ < text.size()) {
        copy_room_ = std::max(BLOCK_UNITS, text.size());
        copies_.push_back(std::make_unique_for_overwrite<QChar[]>(std::size_t(copy_room_)));
        add_run(copies_.back().get(), copy_room_);
        copied_ = 0;
    }
    QChar* const at = copies_.back().get() + copied_;
    std::copy(text.begin(), text.end(), at);
    copied_ += text.size();
    return QStringView(at, text.size());
}

std::uint32_t LineTable::place_of(QStringView text) const {
    if (text.isEmpty()) {
        return 0; // the empty text every table has: where an empty line stands tells nothing
    }
    const auto holds = [&](const Run& run) {
        return text.data() >= run.begin && text.data() + text.size() <= run.begin + run.size;
    };
    if (!holds(runs_[last_run_])) {
        // The run that starts last at or before the text: runs never overlap.
        auto after = runs_by_start_.upper_bound(text.data());
        if (after == runs_by_start_.begin() || !holds(runs_[std::prev(after)->second])) {
            throw std::logic_error("a line of text the table does not keep");
        }
        last_run_ = std::prev(after)->second;
    }
    const Run& run = runs_[last_run_];
    return run.at + std::uint32_t(text.data() - run.begin);
}

Line LineTable::line(QStringView text, std::uint8_t flags) {
    const std::uint32_t at = place_of(text);
    if (std::size_t(text.size()) < Line::LONG) {
        return Line(at, std::uint32_t(text.size()), flags);
    }
    long_lines_.push_back(LongLine{at, std::uint32_t(text.size())});
    return Line(std::uint32_t(long_lines_.size() - 1), Line::LONG, flags);
}

bool LineTable::classify(std::size_t index) {
    Line& line = lines[index];
    const bool chord = !line.section() && _chord_tokens_dominate(view(line), rules, verdicts);
    line.set_flags(std::uint8_t(line.flags() | Line::CLASSIFIED | (chord ? Line::CHORD : 0)));
    return chord;
}

// Short lines are copied into the table's blocks, long ones shared: owned as they are.
LineTable table_of_lines(const QStringList& lines, const LineRules& rules) {
    LineTable table;
    table.rules = rules;
    table.lines.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) {
        table.append(table.own(line), is_section_line(line, rules) ? Line::SECTION : 0);
    }
    return table;
}

} // namespace lirovan
