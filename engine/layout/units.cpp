#include "layout/units.h"

#include "clean/page_labels.h"
#include "text/unicode_text.h"

namespace lirovan {

namespace {

constexpr QStringView MERGED_TOKEN_GAP = u"    ";

// Only the song's first run of chord lines becomes one line: an intro written over several
// lines would otherwise pair its last line alone. The merged line is sized once.
// A stated song's lines are as its author wrote them, grid rows among them.
void merge_opening_chord_block(LineTable& table) {
    if (table.stated) {
        return;
    }
    std::size_t first = 0;
    while (first < table.lines.size() && !table.is_chord(first)) {
        ++first;
    }
    if (first == table.lines.size()) {
        return;
    }
    std::size_t end = first + 1;
    while (end < table.lines.size() && table.is_chord(end)) {
        ++end;
    }
    if (end - first < 2) {
        return;
    }
    qsizetype length = 0;
    qsizetype tokens = 0;
    for (std::size_t i = first; i < end; ++i) {
        for_each_word(table.view(i), [&](QStringView token) {
            length += token.size();
            ++tokens;
        });
    }
    QString merged;
    merged.reserve(length + (tokens - 1) * MERGED_TOKEN_GAP.size());
    for (std::size_t i = first; i < end; ++i) {
        for_each_word(table.view(i), [&](QStringView token) {
            if (!merged.isEmpty()) {
                merged.append(MERGED_TOKEN_GAP);
            }
            merged.append(token);
        });
    }
    const QStringView view = table.own(std::move(merged));
    // Judged afresh rather than assumed: the merged tokens could read as a header.
    table.lines[first] = table.line(view, is_section_line(view, table.rules) ? Line::SECTION : 0);
    table.lines.erase(table.lines.begin() + std::ptrdiff_t(first) + 1,
                      table.lines.begin() + std::ptrdiff_t(end));
}

// A cue under a chord line is no lyric of it: it belongs to what follows.
bool forms_chord_pair(LineTable& table, std::size_t at) {
    const std::size_t next = at + 1;
    return table.is_chord(at) && next < table.lines.size() &&
           !trimmed(table.view(next)).isEmpty() && !table.is_chord(next) &&
           !table.lines[next].section() && !table.lines[next].cue();
}

// Base units, and then a header takes the empty lines under it and the next unit, so that
// it never ends a page alone, as a cue takes the lines right under it; all in one walk, as a
// header and a cue only look ahead. Each unit is marked at its first line.
void form_units(LineTable& table, GroupedLines& grouped) {
    const auto next_base = [&](std::size_t at) -> std::size_t {
        const bool pair = forms_chord_pair(table, at);
        grouped.chord_pairs += pair ? 1 : 0;
        if (grouped.parts) {
            if (pair) {
                *grouped.parts << LinePart::PairChords << LinePart::PairLyric;
            } else {
                grouped.parts->append(table.lines[at].section() ? LinePart::Header
                                                                : LinePart::Alone);
            }
        }
        return pair ? 2 : 1;
    };
    if (grouped.parts) {
        grouped.parts->reserve(qsizetype(table.lines.size())); // one part per line
    }
    const std::size_t count = table.lines.size();
    const auto take_header = [&](std::size_t& at) {
        while (at < count && table.lines[at].empty() && next_base(at) == 1) {
            ++at;
        }
        if (at < count) {
            at += next_base(at);
        }
    };
    const auto mark = [&](std::size_t at, bool start) {
        Line& line = table.lines[at];
        const auto flags = std::uint8_t(line.flags() & ~Line::UNIT_START);
        line.set_flags(start ? std::uint8_t(flags | Line::UNIT_START) : flags);
    };
    std::size_t at = 0;
    while (at < count) {
        const std::size_t start = at;
        const std::size_t base = next_base(at);
        bool header = base == 1 && table.lines[at].section();
        bool cue = base == 1 && table.lines[at].cue();
        at += base;
        // A cue written right above a line ("* Verse 2", or "* Chorus" over its header) is
        // read with what it announces: it stays with it, and with a header's lines too.
        while (cue && at < count && !table.lines[at].empty()) {
            const std::size_t size = next_base(at);
            header = size == 1 && table.lines[at].section();
            cue = size == 1 && table.lines[at].cue();
            at += size;
        }
        if (header) {
            take_header(at);
        }
        mark(start, true);
        for (std::size_t i = start + 1; i < at; ++i) {
            mark(i, false);
        }
    }
}

} // namespace

GroupedLines group_lines(LineTable& table, bool with_parts) {
    GroupedLines grouped;
    if (with_parts) {
        grouped.parts.emplace();
    }
    remove_page_labels(table);
    grouped.removed_page_labels = *table.removed_page_labels;
    merge_opening_chord_block(table);
    form_units(table, grouped);
    return grouped;
}

Units units_of(const LineTable& table, const GroupedLines& grouped) {
    Units result;
    result.chord_pairs = grouped.chord_pairs;
    result.removed_page_labels = grouped.removed_page_labels;
    if (grouped.parts) {
        result.parts = *grouped.parts;
    }
    for_each_unit(table.lines, [&](std::size_t start, std::uint32_t size) {
        QStringList unit;
        unit.reserve(size);
        for (std::size_t i = start; i < start + size; ++i) {
            unit.append(table.view(i).toString());
        }
        result.units.append(std::move(unit));
    });
    return result;
}

Units make_units(const QStringList& lines) {
    return make_units(lines, LineRules{});
}

Units make_units(const QStringList& lines, const LineRules& rules) {
    LineTable table = table_of_lines(lines, rules);
    const GroupedLines grouped = group_lines(table, true);
    return units_of(table, grouped);
}

} // namespace lirovan
