// Whole processes as a user starts them: the converter on real songs and batches, on long
// files and on large inputs for its memory, and the desktop program from launch until its
// window is on screen.
#include "bench_support.h"
#include "read/song_file.h"
#include "real_work.h"
#include "song_generator.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using lirovan::bench::report_items;
using lirovan::bench::song_text;

bool run_to_end(QProcess& process, const QString& program, const QStringList& arguments) {
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Writes file_count copies of song into folder, adds them to the arguments and runs the
// converter on them once an iteration; false, with the benchmark skipped, on a failure.
bool run_on_copies(benchmark::State& state, const QTemporaryDir& folder, const QByteArray& song,
                   qsizetype file_count, QStringList arguments) {
    for (qsizetype i = 0; i < file_count; ++i) {
        const QString source = folder.filePath(QStringLiteral("song%1.txt").arg(i));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(song) != song.size()) {
            state.SkipWithError("cannot write the song file");
            return false;
        }
        arguments.append(source);
    }
    QProcess process;
    for (auto _ : state) {
        if (!run_to_end(process, QStringLiteral(LIROVAN_PAGINATE_EXE), arguments)) {
            state.SkipWithError(process.readAllStandardError().constData());
            return false;
        }
    }
    return true;
}

// One long file, and the same lines as five files in one run: the second shows the cost of
// the files themselves.
void converter_process(benchmark::State& state) {
    const qsizetype lines_per_file = state.range(0);
    const qsizetype file_count = state.range(1);
    const QByteArray song = song_text(lines_per_file).toUtf8();
    if (song.size() > lirovan::MAX_CONVERTED_FILE_BYTES) {
        state.SkipWithError("the generated song is over the converter's size limit");
        return;
    }
    QTemporaryDir folder;
    QStringList arguments = {QStringLiteral("--lines"), QStringLiteral("16"),
                             QStringLiteral("--output-dir"),
                             folder.filePath(QStringLiteral("out"))};
    if (!run_on_copies(state, folder, song, file_count, arguments)) {
        return;
    }
    report_items(state, lines_per_file * file_count);
}

// The calls that sync files or file systems in one more run, untimed, counted by the
// preloaded counter; -1 where there is none.
double sync_calls(const QStringList& arguments) {
#ifdef LIROVAN_SYNC_COUNTER
    QTemporaryDir counts;
    const QString count_file = counts.filePath(QStringLiteral("syncs"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(LIROVAN_SYNC_COUNTER));
    environment.insert(QStringLiteral("LIROVAN_SYNC_COUNT_FILE"), count_file);
    QProcess process;
    process.setProcessEnvironment(environment);
    QFile file(count_file);
    if (!run_to_end(process, QStringLiteral(LIROVAN_PAGINATE_EXE), arguments) ||
        !file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return file.readAll().trimmed().toDouble();
#else
    Q_UNUSED(arguments);
    return -1;
#endif
}

// A folder in memory where Linux has one, else an ordinary temporary folder: there a disk
// sync costs nothing, so what is timed is the converter's own work for each file rather than
// the shared disk's.
std::unique_ptr<QTemporaryDir> folder_in_memory() {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/lirovan-bench-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// Many short songs in one run, 200 and 2,000 taking turns (five batches of 200 to one of
// 2,000): each output is checked against the sources by their identity, so the cost per file
// stays flat as the batch grows.
void converter_batch(benchmark::State& state) {
    constexpr qsizetype small = 200;
    constexpr qsizetype large = 2'000;
    const QByteArray song = song_text(40).toUtf8();
    const std::unique_ptr<QTemporaryDir> memory = folder_in_memory();
    const QTemporaryDir& folder = *memory;
    QStringList sources;
    for (qsizetype i = 0; i < large; ++i) {
        sources.append(folder.filePath(QStringLiteral("song%1.txt").arg(i)));
        QFile file(sources.back());
        if (!file.open(QIODevice::WriteOnly) || file.write(song) != song.size()) {
            state.SkipWithError("cannot write the song files");
            return;
        }
    }
    const QString program = QStringLiteral(LIROVAN_PAGINATE_EXE);
    bool failed = false;
    // Each batch into a folder of its own, which holds the outputs of its last run.
    const auto batch = [&](qsizetype count) {
        return [&failed, &program,
                arguments = QStringList{QStringLiteral("-d"),
                                        folder.filePath(QStringLiteral("out%1").arg(count))} +
                            sources.mid(0, count)] {
            failed = failed || !lirovan::bench::run_child(program, arguments).succeeded;
        };
    };
    lirovan::bench::run_in_turns(state, {{"200", batch(small), 5, double(small), false},
                                         {"2000", batch(large), 1, double(large), false}});
    if (failed) {
        state.SkipWithError("the converter failed");
        return;
    }
    // One more run, untimed, for the sync calls of a batch of 200.
    state.counters["sync_calls"] = sync_calls(
        QStringList{QStringLiteral("-d"), folder.filePath(QStringLiteral("out%1").arg(small))} +
        sources.mid(0, small));
}

// The probe is the program's own start-up code, ending as soon as the window is exposed.
void startup_process(benchmark::State& state) {
    QTemporaryDir settings_folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LOCALAPPDATA"), settings_folder.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    for (auto _ : state) {
        if (!run_to_end(process, QStringLiteral(LIROVAN_STARTUP_PROBE_EXE), {})) {
            state.SkipWithError("the start-up probe failed");
            return;
        }
    }
}

// The real-work targets: the converter on the songs users give it, each case against its
// start-up alone (--version), all of them taking turns. The single songs run three times a
// turn, as each is about as short as the start-up.
void converter_real_work(benchmark::State& state) {
    const lirovan::bench::RealWork work;
    if (!work.ready()) {
        state.SkipWithError("cannot write the songs");
        return;
    }
    const QString program = QStringLiteral(LIROVAN_PAGINATE_EXE);
    bool failed = false;
    std::vector<lirovan::bench::Contender> contenders;
    for (const lirovan::bench::ConverterCase& run : work.cases()) {
        contenders.push_back({run.name,
                              [&failed, &program, arguments = run.arguments] {
                                  failed = failed ||
                                           !lirovan::bench::run_child(program, arguments).succeeded;
                              },
                              run.batch ? 1 : 3, 1, !run.batch});
    }
    lirovan::bench::run_in_turns(state, contenders);
    if (failed)
        state.SkipWithError("the converter failed");
}

// What the memory target is about: the converter's peak resident memory on large inputs,
// over the input's size, less what the program holds before it reads anything (its peak
// with --version alone, which is most of the total for a song of a few megabytes). Every
// kind of input under every option set that changes how much the converter holds.
struct MemoryInput {
    const char* name;
    QByteArray (*make)(qint64 size);
    qint64 size;
};

// The largest file the converter takes, less a little so that no kind goes over it.
constexpr qint64 AT_THE_LIMIT = lirovan::MAX_CONVERTED_FILE_BYTES - 4096;

const MemoryInput MEMORY_INPUTS[] = {
    {"song_100000_lines", [](qint64) { return song_text(100'000).toUtf8(); }, 0},
    {"songs_at_limit", &lirovan::bench::repeated_song_file, AT_THE_LIMIT},
    {"chord_lines_at_limit", [](qint64 size) { return lirovan::bench::chord_lines_file(size); },
     AT_THE_LIMIT},
    {"blank_lines_at_limit", &lirovan::bench::blank_lines_file, AT_THE_LIMIT},
    {"one_letter_lines_at_limit", &lirovan::bench::one_letter_lines_file, AT_THE_LIMIT},
    {"chord_lyric_pairs_at_limit", &lirovan::bench::chord_lyric_pairs_file, AT_THE_LIMIT},
};

struct MemoryOptions {
    const char* name;
    QStringList arguments;
    bool json; // writes to standard output, not to a file
};

const MemoryOptions MEMORY_OPTIONS[] = {
    {"default", {}, false},
    {"transpose", {QStringLiteral("--transpose"), QStringLiteral("3")}, false},
    {"json", {QStringLiteral("--json")}, true},
    {"wrap", {QStringLiteral("--wrap"), QStringLiteral("--chars"), QStringLiteral("30")}, false},
    {"hide_chords", {QStringLiteral("--hide-chords")}, false},
};

void converter_memory(benchmark::State& state, const MemoryInput& input,
                      const MemoryOptions& options) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("input.txt"));
    double input_bytes = 0;
    {
        const QByteArray bytes = input.make(input.size);
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the input file");
            return;
        }
        input_bytes = static_cast<double>(bytes.size());
    }
    const QString program = QStringLiteral(LIROVAN_PAGINATE_EXE);
    QStringList convert =
        QStringList{QStringLiteral("--lines"), QStringLiteral("16")} + options.arguments;
    if (!options.json)
        convert += {QStringLiteral("-o"), folder.filePath(QStringLiteral("out.txt"))};
    convert.append(source);
    lirovan::bench::ChildRun startup;
    lirovan::bench::ChildRun converter;
    for (auto _ : state) {
        const QString probe = QStringLiteral(LIROVAN_PEAK_MEMORY_PROBE_EXE);
        startup = lirovan::bench::run_child_measured(probe, program, {QStringLiteral("--version")});
        converter = lirovan::bench::run_child_measured(probe, program, convert);
        if (!startup.succeeded || !converter.succeeded) {
            state.SkipWithError("the converter failed");
            return;
        }
    }
    state.counters["input_bytes"] = input_bytes;
    state.counters["peak_rss_bytes"] = converter.peak_rss_bytes;
    state.counters["startup_rss_bytes"] = startup.peak_rss_bytes;
    state.counters["per_input_byte"] = converter.peak_rss_bytes / input_bytes;
    state.counters["net_per_input_byte"] =
        (converter.peak_rss_bytes - startup.peak_rss_bytes) / input_bytes;
}

} // namespace

// Turns enough for a median that the machine's other work does not move.
BENCHMARK(converter_real_work)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

BENCHMARK(converter_process)
    ->ArgNames({"lines", "files"})
    ->Args({100'000, 1})
    ->Args({20'000, 5})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(converter_batch)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(startup_process)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    for (const MemoryInput& input : MEMORY_INPUTS) {
        for (const MemoryOptions& options : MEMORY_OPTIONS) {
            const std::string name =
                std::string("converter_memory/") + input.name + '/' + options.name;
            benchmark::RegisterBenchmark(name.c_str(), converter_memory, input, options)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return lirovan::bench::run_benchmarks(argc, argv);
}
