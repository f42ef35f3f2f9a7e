// The chord options on generated songs: what the capo scan costs every pagination, and what a
// transposition or another notation adds to it. per_item is the cost of one line.
#include "bench_support.h"
#include "chords/chords.h"
#include "clean/chord_rules.h"
#include "clean/classify.h"
#include "layout/paginator.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lirovan;
using lirovan::bench::LARGE;
using lirovan::bench::MEDIUM;
using lirovan::bench::report_items;
using lirovan::bench::SMALL;
using lirovan::bench::song_lines;
using lirovan::bench::song_text;

// Runs on every pagination, options or not; a song without a capo line is read to its end.
void read_capo_stage(benchmark::State& state) {
    QString text = song_text(state.range(0));
    if (state.range(1) == 0)
        text.replace(QStringLiteral("Capo"), QStringLiteral("Cap"), Qt::CaseInsensitive);
    for (auto _ : state)
        benchmark::DoNotOptimize(read_capo(text));
    report_items(state, state.range(0));
}

void transpose_chord_line_stage(benchmark::State& state) {
    QStringList chord_lines;
    for (const QString& line : song_lines(state.range(0))) {
        if (is_chord_line(line))
            chord_lines.append(line);
    }
    for (auto _ : state) {
        for (const QString& line : chord_lines)
            benchmark::DoNotOptimize(transpose_chord_line(line, 3, Spelling::flats));
    }
    report_items(state, chord_lines.size());
}

void is_chord_line_notation(benchmark::State& state) {
    const QStringList& lines = song_lines(state.range(0));
    const LineRules rules{static_cast<ChordNames>(state.range(1))};
    for (auto _ : state) {
        qsizetype chords = 0;
        for (const QString& line : lines)
            chords += is_chord_line(line, rules) ? 1 : 0;
        benchmark::DoNotOptimize(chords);
    }
    report_items(state, lines.size());
}

// transpose 0 is today's path; 3 adds the transposition step.
void paginate_transposed(benchmark::State& state) {
    const QString& text = song_text(state.range(0));
    PaginationOptions options;
    options.transpose = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(paginate_text(text, options));
    report_items(state, state.range(0));
}

} // namespace

BENCHMARK(read_capo_stage)
    ->ArgNames({"lines", "capo"})
    ->ArgsProduct({{SMALL, MEDIUM, LARGE}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(transpose_chord_line_stage)
    ->Arg(SMALL)
    ->Arg(MEDIUM)
    ->Arg(LARGE)
    ->Unit(benchmark::kMicrosecond);
// Notations in enum order: letters, letters-extended, german, latin.
BENCHMARK(is_chord_line_notation)
    ->ArgNames({"lines", "notation"})
    ->ArgsProduct({{MEDIUM}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(paginate_transposed)
    ->ArgNames({"lines", "transpose"})
    ->ArgsProduct({{MEDIUM, LARGE}, {0, 3}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return lirovan::bench::run_benchmarks(argc, argv);
}
