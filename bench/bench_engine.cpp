// Each engine stage on generated songs; the per_item counter is the cost of one line.
#include "bench_support.h"
#include "clean/classify.h"
#include "clean/clean.h"
#include "layout/paginator.h"
#include "read/decode.h"
#include "song_generator.h"
#include "write/encode.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace lirovan;
using lirovan::bench::LARGE;
using lirovan::bench::MEDIUM;
using lirovan::bench::report_items;
using lirovan::bench::SMALL;
using lirovan::bench::song_lines;
using lirovan::bench::song_text;

// The song sizes of the linearity target, each ten times the one before.
constexpr std::array<int64_t, 3> LINEARITY_SIZES = {1'000, 10'000, 100'000};

void is_chord_line_stage(benchmark::State& state) {
    const QStringList& lines = song_lines(state.range(0));
    for (auto _ : state) {
        qsizetype chords = 0;
        for (const QString& line : lines)
            chords += is_chord_line(line) ? 1 : 0;
        benchmark::DoNotOptimize(chords);
    }
    report_items(state, lines.size());
}

void is_section_line_stage(benchmark::State& state) {
    const QStringList& lines = song_lines(state.range(0));
    for (auto _ : state) {
        qsizetype headers = 0;
        for (const QString& line : lines)
            headers += is_section_line(line) ? 1 : 0;
        benchmark::DoNotOptimize(headers);
    }
    report_items(state, lines.size());
}

void normalize_text_stage(benchmark::State& state) {
    const QString& text = song_text(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(normalize_text(text, true));
    report_items(state, state.range(0));
}

void remove_chord_lines_stage(benchmark::State& state) {
    const QStringList lines = normalize_text(song_text(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(remove_chord_lines(lines));
    report_items(state, lines.size());
}

void make_units_stage(benchmark::State& state) {
    const QStringList lines = normalize_text(song_text(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(make_units(lines));
    report_items(state, lines.size());
}

PaginationOptions chords_shown(bool show_chords) {
    PaginationOptions options;
    options.show_chords = show_chords;
    return options;
}

void paginate_text_stage(benchmark::State& state) {
    const QString& text = song_text(state.range(0));
    const PaginationOptions options = chords_shown(state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(paginate_text(text, options));
    report_items(state, state.range(0));
}

// Distinct songs of one size, one for each call of a turn. A hundred calls on the same
// small song let the processor learn its branches and keep all of it in cache, which no
// real input gets: the smallest size would look cheaper per line than any song of its size.
std::vector<QString> distinct_songs(int64_t lines, int count) {
    std::vector<QString> songs{song_text(lines)};
    for (int seed = 2; seed <= count; ++seed)
        songs.push_back(lirovan::bench::generate_song(lines, quint32(seed)));
    return songs;
}

// The linearity target: the three sizes take turns, the smaller ones with 100,000 lines a
// turn, each call on a song of its own.
void paginate_text_linearity(benchmark::State& state) {
    const PaginationOptions options = chords_shown(state.range(0) != 0);
    std::vector<std::vector<QString>> songs;
    std::vector<lirovan::bench::Contender> sizes;
    songs.reserve(3); // the calls hold references into it: it must not grow
    for (const int64_t lines : LINEARITY_SIZES) {
        const int calls = static_cast<int>(LINEARITY_SIZES.back() / lines);
        // One song more for the call that warms up ahead of each turn.
        const std::vector<QString>& texts = songs.emplace_back(distinct_songs(lines, calls + 1));
        sizes.push_back({std::to_string(lines),
                         [&texts, options, next = std::size_t{0}]() mutable {
                             const QString& text = texts[next++ % texts.size()];
                             benchmark::DoNotOptimize(paginate_text(text, options));
                         },
                         calls, static_cast<double>(lines)});
    }
    lirovan::bench::run_in_turns(state, sizes);
}

void decode_text_stage(benchmark::State& state) {
    QByteArray bytes = song_text(state.range(0)).toUtf8();
    if (state.range(1) != 0)
        bytes.append('\xE9'); // one byte that is not UTF-8 sends the whole file to Windows-1252
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_text(bytes));
    report_items(state, state.range(0));
}

void encode_output_stage(benchmark::State& state) {
    const QStringList lines = paginate_text(song_text(state.range(0)), 16).lines;
    const QString encoding =
        state.range(1) != 0 ? QStringLiteral("utf-8") : QStringLiteral("cp1252");
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_output(lines, encoding));
    report_items(state, lines.size());
}

} // namespace

BENCHMARK(is_chord_line_stage)->Arg(SMALL)->Arg(MEDIUM)->Arg(LARGE)->Unit(benchmark::kMicrosecond);
BENCHMARK(is_section_line_stage)
    ->Arg(SMALL)
    ->Arg(MEDIUM)
    ->Arg(LARGE)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(normalize_text_stage)->Arg(SMALL)->Arg(MEDIUM)->Arg(LARGE)->Unit(benchmark::kMicrosecond);
BENCHMARK(remove_chord_lines_stage)
    ->Arg(SMALL)
    ->Arg(MEDIUM)
    ->Arg(LARGE)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(make_units_stage)->Arg(SMALL)->Arg(MEDIUM)->Arg(LARGE)->Unit(benchmark::kMicrosecond);
BENCHMARK(paginate_text_stage)
    ->ArgNames({"lines", "chords"})
    ->ArgsProduct({{SMALL, MEDIUM, LARGE}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);
// Each turn is three runs over 100,000 lines; enough turns that a few disturbed ones do not
// move the median.
BENCHMARK(paginate_text_linearity)
    ->ArgName("chords")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(decode_text_stage)
    ->ArgNames({"lines", "cp1252"})
    ->ArgsProduct({{SMALL, MEDIUM, LARGE}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(encode_output_stage)
    ->ArgNames({"lines", "utf8"})
    ->ArgsProduct({{SMALL, MEDIUM, LARGE}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return lirovan::bench::run_benchmarks(argc, argv);
}
