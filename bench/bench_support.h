#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lirovan::bench {

// The song sizes the stage benchmarks share, in lines.
constexpr std::int64_t SMALL = 100;
constexpr std::int64_t MEDIUM = 10'000;
constexpr std::int64_t LARGE = 1'000'000;

// Songs are built once per size and shared by every benchmark of a run: a million lines
// take longer to generate than most stages take to process them.
const QString& song_text(qsizetype line_count);
const QStringList& song_lines(qsizetype line_count);

// Items per second plus the cost of one item, the figure the targets are about.
void report_items(benchmark::State& state, qsizetype items_per_iteration);

// One of the runs that take turns in run_in_turns: a call, how many calls make one turn,
// how many items (lines, characters) one call handles, and whether one call more ahead of
// the turn, not timed, leaves the caches and the allocator as this contender has them.
// After a call on a million lines, the first call of a smaller size pays for the memory
// the big one gave back; the big one itself needs no such call, and doubling a turn of
// seconds would only set the sizes further apart in time.
struct Contender {
    std::string name;
    std::function<void()> call;
    int calls_per_turn = 1;
    double items_per_call = 1;
    bool warm_up = true;
};

// Every iteration gives each contender its turn, one after the other, so that all of them
// are measured within the same few moments: on a shared machine the speed of a core drifts
// by more than a target's margin from one minute to the next. Reports for each contender
// the median cost of one item, "<name>_item_ns", and the median over the turns of its cost
// per item relative to the first contender's in the same turn, "<name>_relative". Medians,
// as a few disturbed turns must not move the figure.
void run_in_turns(benchmark::State& state, const std::vector<Contender>& contenders);

// A program run to its end as a child process, its output thrown away: whether it exited
// with 0, and, when started through probe (peak_memory_probe), its own peak resident
// memory in bytes.
struct ChildRun {
    bool succeeded = false;
    double peak_rss_bytes = 0;
};
ChildRun run_child(const QString& program, const QStringList& arguments);
ChildRun run_child_measured(const QString& probe, const QString& program,
                            const QStringList& arguments);

// What BENCHMARK_MAIN does, for programs that must set up Qt or register runs first.
int run_benchmarks(int argc, char** argv);

} // namespace lirovan::bench
