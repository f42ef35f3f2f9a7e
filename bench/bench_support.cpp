#include "bench_support.h"

#include "song_generator.h"

#include <algorithm>
#include <map>

namespace lirovan::bench {

const QString& song_text(qsizetype line_count) {
    static std::map<qsizetype, QString> cache;
    auto found = cache.find(line_count);
    if (found == cache.end())
        found = cache.emplace(line_count, generate_song(line_count)).first;
    return found->second;
}

const QStringList& song_lines(qsizetype line_count) {
    static std::map<qsizetype, QStringList> cache;
    auto found = cache.find(line_count);
    if (found == cache.end()) {
        QStringList lines = song_text(line_count).split(QLatin1Char('\n'));
        lines.removeLast(); // the text ends with LF
        found = cache.emplace(line_count, std::move(lines)).first;
    }
    return found->second;
}

void report_items(benchmark::State& state, qsizetype items_per_iteration) {
    state.SetItemsProcessed(state.iterations() * items_per_iteration);
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items_per_iteration),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void fastest_of_three(benchmark::internal::Benchmark* run) {
    run->Repetitions(3)->ComputeStatistics("min", &fastest)->ReportAggregatesOnly(true);
}

void fastest_of_five(benchmark::internal::Benchmark* run) {
    run->Repetitions(5)->ComputeStatistics("min", &fastest)->ReportAggregatesOnly(true);
}

int run_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace lirovan::bench
