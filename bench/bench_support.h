#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <vector>

namespace lirovan::bench {

// Songs are built once per size and shared by every benchmark of a run: a million lines
// take longer to generate than most stages take to process them.
const QString& song_text(qsizetype line_count);
const QStringList& song_lines(qsizetype line_count);

// Items per second plus the cost of one item, the figure the targets are about.
void report_items(benchmark::State& state, qsizetype items_per_iteration);

// Other programs on the machine only ever make a run slower, so the fastest of a few
// repetitions is the figure that tells a cost that grows from a busy machine.
double fastest(const std::vector<double>& times);

// For ->Apply: repeats a run whose figure a target is checked on, and reports the fastest.
// Short runs suffer most from a busy machine and get more repetitions.
void fastest_of_three(benchmark::internal::Benchmark* run);
void fastest_of_five(benchmark::internal::Benchmark* run);

// What BENCHMARK_MAIN does, for programs that must set up Qt or register runs first.
int run_benchmarks(int argc, char** argv);

} // namespace lirovan::bench
