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
        for_each_word(table.lines[i].view(), [&](QStringView token) {
            length += token.size();
            ++tokens;
        });
    }
    QString merged;
    merged.reserve(length + (tokens - 1) * MERGED_TOKEN_GAP.size());
    for (std::size_t i = first; i < end; ++i) {
        for_each_word(table.lines[i].view(), [&](QStringView token) {
            if (!merged.isEmpty()) {
                merged.append(MERGED_TOKEN_GAP);
            }
            merged.append(token);
        });
    }
    const QStringView view = table.own(std::move(merged));
    // Judged afresh rather than assumed: the merged tokens could read as a header.
    table.lines[first] = Line{view.data(), std::int32_t(view.size()),
                              std::uint8_t(is_section_line(view, table.rules) ? Line::SECTION : 0)};
    table.lines.erase(table.lines.begin() + std::ptrdiff_t(first) + 1,
                      table.lines.begin() + std::ptrdiff_t(end));
}

// A cue under a chord line is no lyric of it: it belongs to what follows.
bool forms_chord_pair(LineTable& table, std::size_t at) {
    const std::size_t next = at + 1;
    return table.is_chord(at) && next < table.lines.size() &&
           !trimmed(table.lines[next].view()).isEmpty() && !table.is_chord(next) &&
           !table.lines[next].section() && !table.lines[next].cue();
}

// Base units, and then a header takes the empty lines under it and the next unit, so that
// it never ends a page alone, as a cue takes the lines right under it; all in one walk, as a
// header and a cue only look ahead.
void form_units(LineTable& table, GroupedLines& grouped) {
    const auto next_base = [&](std::size_t at) -> std::uint32_t {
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
    grouped.units.reserve(table.lines.size() / 2 + 1);
    if (grouped.parts) {
        grouped.parts->reserve(qsizetype(table.lines.size())); // one part per line
    }
    const auto take_header = [&](UnitSpan& unit, std::size_t& at) {
        while (at < table.lines.size() && table.lines[at].size == 0 && next_base(at) == 1) {
            ++unit.size;
            ++at;
        }
        if (at < table.lines.size()) {
            const std::uint32_t size = next_base(at);
            unit.size += size;
            at += size;
        }
    };
    std::size_t at = 0;
    while (at < table.lines.size()) {
        UnitSpan unit{std::uint32_t(at), next_base(at)};
        bool header = unit.size == 1 && table.lines[at].section();
        bool cue = unit.size == 1 && table.lines[at].cue();
        at += unit.size;
        // A cue written right above a line ("* Verse 2", or "* Chorus" over its header) is
        // read with what it announces: it stays with it, and with a header's lines too.
        while (cue && at < table.lines.size() && table.lines[at].size != 0) {
            const std::uint32_t size = next_base(at);
            header = size == 1 && table.lines[at].section();
            cue = size == 1 && table.lines[at].cue();
            unit.size += size;
            at += size;
        }
        if (header) {
            take_header(unit, at);
        }
        grouped.units.push_back(unit);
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
    result.units.reserve(qsizetype(grouped.units.size()));
    for (const UnitSpan& span : grouped.units) {
        QStringList unit;
        unit.reserve(span.size);
        for (std::uint32_t i = 0; i < span.size; ++i) {
            unit.append(table.lines[span.start + i].view().toString());
        }
        result.units.append(std::move(unit));
    }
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
