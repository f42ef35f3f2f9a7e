// Single long lines made of what the line patterns look at. Every stage must stay linear
// on them: a line ten times longer may cost at most eleven times more.
#include "bench_support.h"
#include "clean/classify.h"
#include "clean/clean.h"
#include "clean/page_labels.h"
#include "layout/paginator.h"
#include "song_generator.h"

#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace {

using namespace lirovan;
using lirovan::bench::pathological_kinds;
using lirovan::bench::pathological_line;
using lirovan::bench::PathologicalKind;
using lirovan::bench::run_in_turns;

using Stage = std::function<void(const QString&)>;

// The name becomes the middle part of a benchmark's name, so it has to stay unique within
// stages(). Each run hands its result to DoNotOptimize, or the compiler could drop the call being
// timed.
struct NamedStage {
    const char* name;
    Stage run;
};

// Built on the first call and kept until the program ends, so the reference stays valid for every
// caller. The stages that work on lists get the line as a list of one.
const QList<NamedStage>& stages() {
    static const QList<NamedStage> list = {
        {"is_section_line",
         [](const QString& line) { benchmark::DoNotOptimize(is_section_line(line)); }},
        {"is_chord_line",
         [](const QString& line) { benchmark::DoNotOptimize(is_chord_line(line)); }},
        {"normalize_text",
         [](const QString& line) { benchmark::DoNotOptimize(normalize_text(line)); }},
        {"remove_chord_lines",
         [](const QString& line) { benchmark::DoNotOptimize(remove_chord_lines({line})); }},
        {"make_units", [](const QString& line) { benchmark::DoNotOptimize(make_units({line})); }},
        {"paginate_text",
         [](const QString& line) {
             PaginationOptions options;
             options.show_chords = false;
             benchmark::DoNotOptimize(paginate_text(line, options));
         }},
    };
    return list;
}

// The pattern constants themselves, for comparison with the code that replaced them.
struct NamedPattern {
    // A function rather than the expression itself, so filling the table fetches no expression;
    // register_all() calls it.
    const char* name;
    const QRegularExpression& (*pattern)();
};

const QList<NamedPattern>& patterns() {
    static const QList<NamedPattern> list = {
        {"SECTION_RE", &SECTION_RE},     {"SECTION_LABEL_RE", &SECTION_LABEL_RE},
        {"CHORD_RE", &CHORD_RE},         {"TITLE_RE", &TITLE_RE},
        {"SEPARATOR_RE", &SEPARATOR_RE}, {"PAGE_LABEL_RE", &PAGE_LABEL_RE},
    };
    return list;
}

constexpr qsizetype SHORT_LINE = 10'000;
constexpr qsizetype LONG_LINE = 100'000;
// 100,000 / 10,000 = 10. The division is between integers, so the long length must stay a multiple
// of the short one for both sides of a turn to cover equal text.
constexpr int LENGTH_FACTOR = LONG_LINE / SHORT_LINE;

// Ten calls of the short line take turns with one of the long line.
void run_paired(benchmark::State& state, const Stage& stage, const QString& short_line,
                const QString& long_line) {
    // Each turn puts 100,000 characters through the stage on either side: ten calls of 10,000
    // against one of 100,000. The last value is the length of one call's line, which makes the
    // costs comparable per character.
    run_in_turns(state,
                 {{"short", [&] { stage(short_line); }, LENGTH_FACTOR,
                   static_cast<double>(short_line.size())},
                  {"long", [&] { stage(long_line); }, 1, static_cast<double>(long_line.size())}});
}

void run_pattern(benchmark::State& state, const QRegularExpression& pattern, const QString& line) {
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern.match(line).hasMatch());
    // Items are characters here, so a linear expression shows about the same rate at both lengths.
    state.SetItemsProcessed(state.iterations() * line.size());
}

// Registers at run time because the names combine two tables with the kinds of line, as in
// "expression/CHORD_RE/", then the kind, then "/1000".
void register_all() {
    for (const PathologicalKind& kind : pathological_kinds()) {
        const QString short_line = pathological_line(kind, SHORT_LINE);
        const QString long_line = pathological_line(kind, LONG_LINE);
        for (const NamedStage& stage : stages()) {
            const std::string name = std::string("pathological/") + stage.name + "/" + kind.name;
            // The stage and both lines are stored by value with the benchmark, since these locals
            // are gone by the time it runs. Manual time leaves the timing to run_in_turns.
            benchmark::RegisterBenchmark(name.c_str(), run_paired, stage.run, short_line, long_line)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.5);
        }
        // Shorter lines here: an expression that backtracks without bound would keep a run
        // busy for minutes at 100,000 characters.
        for (const qsizetype length : {1'000, 10'000}) {
            const QString line = pathological_line(kind, length);
            for (const NamedPattern& pattern : patterns()) {
                const std::string name = std::string("expression/") + pattern.name + "/" +
                                         kind.name + "/" + std::to_string(length);
                // std::cref passes the expression itself instead of a stored copy, so the object
                // behind it must live until the benchmarks have run.
                benchmark::RegisterBenchmark(name.c_str(), run_pattern,
                                             std::cref(pattern.pattern()), line)
                    ->Unit(benchmark::kMicrosecond)
                    ->MinTime(0.05);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before run_benchmarks, which can only run what is already registered.
    register_all();
    return lirovan::bench::run_benchmarks(argc, argv);
}
