/*
 * Gives the benchmarks shared song data, timing by turns and child process runs. Songs are
 * generated on first request for a size and kept in function-level caches, the list of lines being
 * cut from the cached text. For comparisons, each contender's turn yields a cost per item, and the
 * medians over all iterations become counters of the benchmark state. Child programs are spawned
 * with their output discarded; the measured variant goes through a probe that leaves its findings
 * in a temporary file.
 */
#include "bench_support.h"

#include "song_generator.h"
#include "system/platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace lirovan::bench {

const QString& song_text(qsizetype line_count) {
    static std::map<qsizetype, QString> cache;
    auto found = cache.find(line_count);
    if (found == cache.end())
        found = cache.emplace(line_count, generate_song(line_count)).first;
    // The reference stays valid as other sizes are added, since std::map never moves its elements.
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
    // The inverted rate is time over items: 10 iterations of 1,000 items in 1 ms give 100 ns.
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items_per_iteration),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

namespace {

// Takes a copy because nth_element reorders it. Needs at least one value; an even count gives the
// upper middle one, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Seconds for one item, from one turn.
double turn_cost(const Contender& contender) {
    using Clock = std::chrono::steady_clock;
    if (contender.warm_up)
        contender.call();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < contender.calls_per_turn; ++i)
        contender.call();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return seconds / (contender.calls_per_turn * contender.items_per_call);
}

} // namespace

void run_in_turns(benchmark::State& state, const std::vector<Contender>& contenders) {
    std::vector<std::vector<double>> costs(contenders.size());
    std::vector<std::vector<double>> relative(contenders.size());
    for (auto _ : state) {
        double turns_seconds = 0;
        for (std::size_t i = 0; i < contenders.size(); ++i) {
            const double cost = turn_cost(contenders[i]);
            costs[i].push_back(cost);
            // The first contender has already pushed its cost for this iteration, so back() is
            // from the same round and its own ratio is 1.
            relative[i].push_back(cost / costs[0].back());
            // Undoes the division in turn_cost, so the manual time covers the timed calls but not
            // the warm-ups.
            turns_seconds += cost * contenders[i].calls_per_turn * contenders[i].items_per_call;
        }
        state.SetIterationTime(turns_seconds);
    }
    for (std::size_t i = 0; i < contenders.size(); ++i) {
        state.counters[contenders[i].name + "_item_ns"] = median(costs[i]) * 1e9;
        state.counters[contenders[i].name + "_relative"] = median(relative[i]);
    }
}

// The benchmarks run on Linux only.
ChildRun run_child(const QString& program, const QStringList& arguments) {
    // Owns the bytes argv points into, so it must stay unchanged until the spawn.
    std::vector<QByteArray> storage = {program.toLocal8Bit()};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    // posix_spawn returns an error number instead of setting errno; without a child there is
    // nothing to wait for.
    if (spawned != 0)
        return run;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return run;
    // A child ended by a signal has no exit status and counts as failed.
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

ChildRun run_child_measured(const QString& probe, const QString& program,
                            const QStringList& arguments) {
    QTemporaryDir folder;
    const QString result_path = folder.filePath(QStringLiteral("result"));
    ChildRun run = run_child(probe, QStringList{result_path, program} + arguments);
    QFile result(result_path);
    if (!run.succeeded || !result.open(QIODevice::ReadOnly))
        return ChildRun{};
    const QList<QByteArray> fields = result.readAll().trimmed().split(' ');
    // The probe's own success is not enough: the first field must be 0 too. "0 2048" means success
    // and 2,097,152 bytes.
    run.succeeded = fields.size() == 2 && fields[0] == "0";
    run.peak_rss_bytes = fields.size() == 2 ? fields[1].toDouble() * 1024 : 0; // KiB
    return run;
}

int run_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left besides the program name stops
    // the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace lirovan::bench
