#include "cleaned_table.h"

#include "parallel.h"
#include "text_blocks.h"

#include <algorithm>
#include <vector>

namespace lirovan {

namespace {

// Below some hundred kilobytes of text a thread costs more than it saves.
constexpr qsizetype MIN_PART_SIZE = 64 * 1024;

// Room for every line the text can give, so that the table is not copied as it grows:
// each copy of a large file's table touches fresh memory. A text whose lines end in
// carriage returns alone lets the table grow as it must.
void reserve_lines(LineTable& table, QStringView text) {
    table.lines.reserve(std::size_t(blocks::count_unit(text.utf16(), text.size(), u'\n')) + 1);
}

// The chord stage, line by line, so that a part can do it on its own thread.
void judge_chords(LineTable& table, bool show_chords) {
    if (show_chords) {
        table.classify_all();
    } else {
        drop_chord_lines(table);
    }
}

// The lines from begin to end (a line feed, or the end of the text), cleaned as if the
// state at begin were known. Whether it was is seen only when the parts are joined: a part
// that began inside a notice it did not know of is cleaned again.
struct Part {
    qsizetype begin = 0;
    qsizetype end = 0;
    LineTable table;
    bool notice_at_start = false;
    bool notice_at_end = false;
    bool cleaned_any = false;  // cleaning kept a line, whether or not the chord stage did
    bool starts_blank = false; // its first kept line is blank
    bool ends_blank = false;   // its last kept line is blank
};

void clean_part(Part& part, QStringView all, const LineRules& rules, bool notice,
                bool show_chords) {
    part.table = LineTable{};
    part.table.rules = rules;
    reserve_lines(part.table, all.sliced(part.begin, part.end - part.begin));
    // A part keeps a blank line that opens it; joining removes it after a blank line.
    CleaningState state{notice, false};
    clean_lines(part.table, all, part.begin, part.end, state);
    part.notice_at_start = notice;
    part.notice_at_end = state.inside_notice;
    part.cleaned_any = !part.table.lines.empty();
    part.starts_blank = part.cleaned_any && part.table.lines.front().size == 0;
    part.ends_blank = part.cleaned_any && state.last_blank;
    // Blank lines are never chord lines: the first and last stay where they are.
    judge_chords(part.table, show_chords);
}

// Parts of about the same size, each ending at a line feed but the last.
std::vector<Part> split_at_lines(QStringView all, std::size_t count) {
    std::vector<Part> parts;
    qsizetype begin = 0;
    for (std::size_t k = 1; k < count; ++k) {
        const qsizetype target =
            std::max(begin, qsizetype(all.size() * qsizetype(k) / qsizetype(count)));
        const qsizetype end = blocks::find_unit(all.utf16(), target, all.size(), u'\n');
        if (end == all.size()) {
            break;
        }
        parts.emplace_back().begin = begin;
        parts.back().end = end;
        begin = end + 1;
    }
    parts.emplace_back().begin = begin;
    parts.back().end = all.size();
    return parts;
}

void clean_parts(std::vector<Part>& parts, QStringView all, const LineRules& rules,
                 bool show_chords) {
    run_in_parallel(parts.size(),
                    [&](std::size_t k) { clean_part(parts[k], all, rules, false, show_chords); });
}

// A part cleaned as if no notice were open at its start is cleaned again where one was: the
// state each part ends in is known only once the part before it is right.
void carry_notices(std::vector<Part>& parts, QStringView all, const LineRules& rules,
                   bool show_chords) {
    bool notice = false;
    for (Part& part : parts) {
        if (part.notice_at_start != notice) {
            clean_part(part, all, rules, notice, show_chords);
        }
        notice = part.notice_at_end;
    }
}

// The parts' lines in order, with the blank line that one pass would have left out at a
// seam (after a blank line, or at the start) left out. Each part is freed once it is in,
// so that the parts and the whole are never all held at once.
void join(LineTable& table, std::vector<Part>& parts) {
    std::size_t total = 0;
    for (const Part& part : parts) {
        total += part.table.lines.size();
    }
    table.lines.reserve(total);
    bool last_blank = true;
    for (Part& part : parts) {
        std::vector<Line>& lines = part.table.lines;
        const auto first = lines.begin() + (part.starts_blank && last_blank ? 1 : 0);
        table.lines.insert(table.lines.end(), first, lines.end());
        last_blank = part.cleaned_any ? part.ends_blank : last_blank;
        table.take_texts(part.table);
        std::vector<Line>().swap(lines);
    }
    if (!table.lines.empty() && last_blank) {
        table.lines.pop_back();
    }
}

} // namespace

LineTable cleaned_table(const QString& text, const LineRules& rules, bool normalize_smart,
                        bool show_chords, std::size_t parts) {
    LineTable table;
    table.rules = rules;
    const std::size_t count = parts == 0 ? parallel_parts(text.size(), MIN_PART_SIZE) : parts;
    if (count <= 1) {
        reserve_lines(table, text);
        clean_into(table, text, normalize_smart);
        if (!show_chords) {
            drop_chord_lines(table);
        }
        return table;
    }
    const QString cleaning = cleaning_text(text, normalize_smart);
    table.keep(cleaning);
    std::vector<Part> split = split_at_lines(cleaning, count);
    clean_parts(split, cleaning, rules, show_chords);
    carry_notices(split, cleaning, rules, show_chords);
    join(table, split);
    return table;
}

} // namespace lirovan
