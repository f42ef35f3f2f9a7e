#include "cleaned_table.h"

#include "parallel.h"
#include "platform.h"
#include "text_blocks.h"

#include <algorithm>
#include <vector>

namespace lirovan {

namespace {

// Below some hundred kilobytes of text a thread costs more than it saves.
constexpr qsizetype MIN_CHUNK_SIZE = 64 * 1024;

// The most lines a text can give: one after each line feed, and one more.
std::size_t most_lines(QStringView text) {
    return std::size_t(blocks::count_unit(text.utf16(), text.size(), u'\n')) + 1;
}

// Room for every line the text can give, so that the table is not copied as it grows:
// each copy of a large file's table touches fresh memory. A text whose lines end in
// carriage returns alone lets the table grow as it must.
void reserve_lines(LineTable& table, QStringView text, std::size_t room = 1) {
    table.lines.reserve(room * most_lines(text));
}

// How many lines a table makes room for per line it holds.
std::size_t room_factor(TableRoom room) {
    return room == TableRoom::for_cut_lines ? 2 : 1;
}

// The chord stage, line by line, so that a chunk can do it on its own thread.
void judge_chords(LineTable& table, bool show_chords) {
    if (show_chords) {
        table.classify_all();
    } else {
        drop_chord_lines(table);
    }
}

// The lines from begin to end (a line feed, or the end of the text), cleaned as if the
// state at begin were known. Whether it was is seen only when the chunks are joined: a chunk
// that began inside a notice it did not know of is cleaned again.
struct Chunk {
    qsizetype begin = 0;
    qsizetype end = 0;
    std::size_t line_bound = 0; // most_lines of its text
    LineTable table;
    bool notice_at_start = false;
    bool notice_at_end = false;
    bool cleaned_any = false;  // cleaning kept a line, whether or not the chord stage did
    bool starts_blank = false; // its first kept line is blank
    bool ends_blank = false;   // its last kept line is blank
};

void clean_chunk(Chunk& chunk, QStringView all, const LineRules& rules, bool notice,
                 bool show_chords) {
    chunk.table = LineTable{};
    chunk.table.rules = rules;
    chunk.table.lines.reserve(chunk.line_bound);
    // A chunk keeps a blank line that opens it; joining removes it after a blank line.
    CleaningState state{notice, false};
    clean_lines(chunk.table, all, chunk.begin, chunk.end, state);
    chunk.notice_at_start = notice;
    chunk.notice_at_end = state.inside_notice;
    chunk.cleaned_any = !chunk.table.lines.empty();
    chunk.starts_blank = chunk.cleaned_any && chunk.table.lines.front().size == 0;
    chunk.ends_blank = chunk.cleaned_any && state.last_blank;
    // Blank lines are never chord lines nor page labels: the first and last stay where they
    // are.
    judge_chords(chunk.table, show_chords);
    remove_page_labels(chunk.table);
}

// needs_cleaning_rewrite over the whole text, as stretches of it side by side.
bool needs_rewrite_in_chunks(const QString& text, std::size_t count, bool normalize_smart) {
    if (!normalize_smart) {
        return true; // as needs_cleaning_rewrite says of any stretch: nothing to look for
    }
    std::vector<char> found(count, 0); // one flag per chunk, so that none writes another's
    run_in_parallel(count, [&](std::size_t k) {
        const auto bound = [&](std::size_t at) {
            return qsizetype(text.size() * qsizetype(at) / qsizetype(count));
        };
        found[k] = needs_cleaning_rewrite(text, bound(k), bound(k + 1), normalize_smart) ? 1 : 0;
    });
    return std::find(found.begin(), found.end(), 1) != found.end();
}

// Chunks of about the same size, each ending at a line feed but the last.
std::vector<Chunk> split_at_lines(QStringView all, std::size_t count) {
    std::vector<Chunk> chunks;
    qsizetype begin = 0;
    for (const qsizetype end : piece_ends(all.size(), count, [all](qsizetype from) {
             return blocks::find_unit(all.utf16(), from, all.size(), u'\n');
         })) {
        chunks.emplace_back().begin = begin;
        chunks.back().end = end;
        begin = end + 1;
    }
    return chunks;
}

// Each chunk's most lines, counted side by side, and room for all of them in the joined
// table: taken before the chunks allocate, while the memory the file was read into is free and
// already in memory, so that the join copies into that rather than into fresh pages.
void make_room(LineTable& table, std::vector<Chunk>& chunks, QStringView all, std::size_t room) {
    run_in_parallel(chunks.size(), [&](std::size_t k) {
        Chunk& chunk = chunks[k];
        chunk.line_bound = most_lines(all.sliced(chunk.begin, chunk.end - chunk.begin));
    });
    std::size_t lines = 0;
    for (const Chunk& chunk : chunks) {
        lines += chunk.line_bound;
    }
    table.lines.reserve(room * lines);
    // Where that memory is fresh (a long song on every call), filled in one go: see lay_out's
    // list.
    platform::prefer_large_pages(table.lines.data(), table.lines.capacity() * sizeof(Line));
}

void clean_chunks(std::vector<Chunk>& chunks, QStringView all, const LineRules& rules,
                  bool show_chords) {
    run_in_parallel(chunks.size(),
                    [&](std::size_t k) { clean_chunk(chunks[k], all, rules, false, show_chords); });
}

// A chunk cleaned as if no notice were open at its start is cleaned again where one was: the
// state each chunk ends in is known only once the chunk before it is right.
void carry_notices(std::vector<Chunk>& chunks, QStringView all, const LineRules& rules,
                   bool show_chords) {
    bool notice = false;
    for (Chunk& chunk : chunks) {
        if (chunk.notice_at_start != notice) {
            clean_chunk(chunk, all, rules, notice, show_chords);
        }
        notice = chunk.notice_at_end;
    }
}

// The chunks' lines in order, with the blank line that one pass would have left out at a
// seam (after a blank line, or at the start) left out, into the room make_room took. Each
// chunk is freed once it is in, so that the chunks and the whole are never all held at once.
void join(LineTable& table, std::vector<Chunk>& chunks) {
    qsizetype page_labels = 0;
    for (const Chunk& chunk : chunks) {
        page_labels += *chunk.table.removed_page_labels;
    }
    table.removed_page_labels = page_labels;
    bool last_blank = true;
    for (Chunk& chunk : chunks) {
        std::vector<Line>& lines = chunk.table.lines;
        const auto first = lines.begin() + (chunk.starts_blank && last_blank ? 1 : 0);
        table.lines.insert(table.lines.end(), first, lines.end());
        last_blank = chunk.cleaned_any ? chunk.ends_blank : last_blank;
        table.take_texts(chunk.table);
        std::vector<Line>().swap(lines);
    }
    if (!table.lines.empty() && last_blank) {
        table.lines.pop_back();
    }
}

} // namespace

LineTable cleaned_table(const QString& text, const LineRules& rules, bool normalize_smart,
                        bool show_chords, std::size_t chunks, TableRoom room) {
    LineTable table;
    table.rules = rules;
    const std::size_t count = chunks == 0 ? parallel_chunks(text.size(), MIN_CHUNK_SIZE) : chunks;
    if (count <= 1) {
        reserve_lines(table, text, room_factor(room));
        clean_into(table, text, normalize_smart);
        if (!show_chords) {
            drop_chord_lines(table);
        }
        remove_page_labels(table);
        return table;
    }
    const QString cleaning = needs_rewrite_in_chunks(text, count, normalize_smart)
                                 ? rewritten_for_cleaning(text, normalize_smart)
                                 : text;
    table.keep(cleaning);
    std::vector<Chunk> split = split_at_lines(cleaning, count);
    make_room(table, split, cleaning, room_factor(room));
    clean_chunks(split, cleaning, rules, show_chords);
    carry_notices(split, cleaning, rules, show_chords);
    join(table, split);
    return table;
}

} // namespace lirovan
