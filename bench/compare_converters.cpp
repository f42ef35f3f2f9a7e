// compare_converters [--turns N] BEFORE [AFTER]
//
// Times the real-work cases for two builds of lirovan-paginate side by side: in every turn
// each case runs once with each build, the order of the two swapped from turn to turn, so
// that both meet the machine in the same state. AFTER defaults to the converter built with
// this program. Prints for each case the median time of each build and the median over the
// turns of AFTER's time over BEFORE's, and whether the two builds wrote the same bytes.
#include "bench_support.h"
#include "real_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using lirovan::bench::ConverterCase;

struct Options {
    QString before;
    QString after = QStringLiteral(LIROVAN_PAGINATE_EXE);
    int turns = 31;
};

bool parse(const QStringList& arguments, Options& options) {
    QStringList programs;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--turns") && i + 1 < arguments.size()) {
            bool number = false;
            options.turns = arguments[++i].toInt(&number);
            if (!number || options.turns < 1)
                return false;
        } else {
            programs.append(arguments[i]);
        }
    }
    if (programs.isEmpty() || programs.size() > 2)
        return false;
    options.before = QFileInfo(programs[0]).absoluteFilePath();
    if (programs.size() == 2)
        options.after = QFileInfo(programs[1]).absoluteFilePath();
    return QFileInfo(options.before).isExecutable() && QFileInfo(options.after).isExecutable();
}

// The value at fraction (0 to 1) of the sorted values.
double quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * double(values.size() - 1) + 0.5)];
}

// Seconds of one run, or a negative value when the converter failed.
double timed_run(const QString& program, const ConverterCase& run) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const bool succeeded = lirovan::bench::run_child(program, run.arguments).succeeded;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return succeeded ? seconds : -1;
}

struct Figures {
    std::vector<double> before;
    std::vector<double> after;
    std::vector<double> ratio;
};

// Every case once with each build, untimed, for the page cache, then the turns.
bool time_cases(const Options& options, const std::vector<ConverterCase>& cases,
                std::vector<Figures>& figures) {
    figures.assign(cases.size(), {});
    for (const ConverterCase& run : cases) {
        if (timed_run(options.before, run) < 0 || timed_run(options.after, run) < 0) {
            std::fprintf(stderr, "compare_converters: %s failed\n", run.name.c_str());
            return false;
        }
    }
    for (int turn = 0; turn < options.turns; ++turn) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const bool before_first = turn % 2 == 0;
            const double first = timed_run(before_first ? options.before : options.after, cases[i]);
            const double second =
                timed_run(before_first ? options.after : options.before, cases[i]);
            if (first < 0 || second < 0)
                return false;
            const double before = before_first ? first : second;
            const double after = before_first ? second : first;
            figures[i].before.push_back(before);
            figures[i].after.push_back(after);
            figures[i].ratio.push_back(after / before);
        }
    }
    return true;
}

// What one build prints and writes for every case, into out.
QByteArray outputs_of(const QString& program, const std::vector<ConverterCase>& cases,
                      const QString& out) {
    QByteArray all;
    for (const ConverterCase& run : cases) {
        if (run.name == "startup")
            continue; // the version line names the build
        QProcess process;
        process.start(program, run.arguments);
        process.waitForFinished(-1);
        // The converter names what it wrote, which is in each build's own folder.
        all += QByteArray(run.name.c_str()) + '\n' +
               process.readAllStandardOutput().replace(out.toUtf8(), "OUT");
    }
    QStringList files;
    QDirIterator walk(out, QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(walk.next());
    files.sort();
    for (const QString& path : files) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        all += QDir(out).relativeFilePath(path).toUtf8() + '\n' + file.readAll();
    }
    return all;
}

bool same_outputs(const Options& options, const lirovan::bench::RealWork& work) {
    QTemporaryDir folder;
    const QString before_out = folder.filePath(QStringLiteral("before"));
    const QString after_out = folder.filePath(QStringLiteral("after"));
    std::vector<ConverterCase> before_cases = work.cases_into(before_out);
    before_cases.push_back(work.long_generated_song(before_out));
    std::vector<ConverterCase> after_cases = work.cases_into(after_out);
    after_cases.push_back(work.long_generated_song(after_out));
    return outputs_of(options.before, before_cases, before_out) ==
           outputs_of(options.after, after_cases, after_out);
}

void print(const std::vector<ConverterCase>& cases, const std::vector<Figures>& figures) {
    std::printf("%-16s %12s %12s %12s %16s\n", "case", "before (ms)", "after (ms)", "after/before",
                "middle half");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Figures& figure = figures[i];
        std::printf("%-16s %12.2f %12.2f %12.3f %7.3f..%.3f\n", cases[i].name.c_str(),
                    quantile(figure.before, 0.5) * 1e3, quantile(figure.after, 0.5) * 1e3,
                    quantile(figure.ratio, 0.5), quantile(figure.ratio, 0.25),
                    quantile(figure.ratio, 0.75));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Options options;
    if (!parse(application.arguments(), options)) {
        std::fprintf(stderr, "Usage: compare_converters [--turns N] BEFORE [AFTER]\n"
                             "BEFORE and AFTER are lirovan-paginate programs; AFTER defaults "
                             "to the one built with this program.\n");
        return 2;
    }
    const lirovan::bench::RealWork work;
    if (!work.ready()) {
        std::fprintf(stderr, "compare_converters: cannot write the songs\n");
        return 1;
    }
    QTemporaryDir out;
    std::vector<ConverterCase> cases = work.cases_into(out.path());
    cases.push_back(work.long_generated_song(out.path()));
    std::printf("before: %s\nafter:  %s\n%d turns, the two builds in turns within each\n",
                qPrintable(options.before), qPrintable(options.after), options.turns);
    std::vector<Figures> figures;
    if (!time_cases(options, cases, figures))
        return 1;
    print(cases, figures);
    const bool same = same_outputs(options, work);
    std::printf("outputs: %s\n", same ? "the same bytes" : "DIFFERENT");
    return same ? 0 : 1;
}
