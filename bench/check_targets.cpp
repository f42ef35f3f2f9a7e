// Reads the JSON reports of a benchmark run and checks the performance targets on them.
// Exit status 1 when a target is missed, so that a regression fails the run.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Ten times the input costs at most eleven times as much: per item, 1.1 per step of ten.
constexpr double LINEAR_STEP_LIMIT = 1.1;
constexpr double PREVIEW_LIMIT = 2;
constexpr double PATHOLOGICAL_LIMIT = 11;
constexpr double PATHOLOGICAL_LENGTH_FACTOR = 10; // the long line's length over the short one's
// Peak memory of the converter per input byte, above what it holds at start-up.
constexpr double MEMORY_PER_BYTE_LIMIT = 8;
constexpr double BATCH_LIMIT = 2;

// The converter on real work, over its start-up alone in the same turns: the limits leave
// room for what a busy shared machine does to the medians from run to run.
struct RealWorkTarget {
    const char* name;
    const char* title;
    double limit;
};
constexpr RealWorkTarget REAL_WORK_TARGETS[] = {
    {"song_60", "converter, one 60-line song, over --version", 2},
    {"song_350", "converter, one 350-line song, over --version", 2.5},
    // Bound by its 800 disk syncs, which follow the disk's other work rather than the cores.
    {"batch_400", "converter, 400 songs with -d, over --version", 250},
    {"batch_400_json", "converter, the same 400 with --json, over --version", 16},
};

// The counters of one run, by name; the run's time as "real_time" in nanoseconds.
using Figure = QMap<QString, double>;

double to_nanoseconds(double value, const QString& unit) {
    if (unit == QLatin1String("us"))
        return value * 1e3;
    if (unit == QLatin1String("ms"))
        return value * 1e6;
    if (unit == QLatin1String("s"))
        return value * 1e9;
    return value;
}

Figure figure_of(const QJsonObject& run) {
    Figure figure;
    for (auto it = run.begin(); it != run.end(); ++it) {
        if (it->isDouble())
            figure[it.key()] = it->toDouble();
    }
    figure[QStringLiteral("real_time")] =
        to_nanoseconds(run[u"real_time"].toDouble(), run[u"time_unit"].toString());
    return figure;
}

QMap<QString, Figure> read_reports(const QStringList& paths) {
    QMap<QString, Figure> figures;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "check_targets: cannot read %s\n", qPrintable(path));
            continue;
        }
        // Statistics of a counter that is always 0 come out as NaN, which JSON does not have.
        static const QRegularExpression not_a_number(
            QStringLiteral(R"(:\s*-?(?:NaN|nan|inf|Infinity)\b)"));
        const QString text = QString::fromUtf8(file.readAll()).replace(not_a_number, ": null");
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            std::fprintf(stderr, "check_targets: %s: %s\n", qPrintable(path),
                         qPrintable(error.errorString()));
        for (const QJsonValue& value : document[u"benchmarks"].toArray()) {
            const QJsonObject run = value.toObject();
            if (run[u"error_occurred"].toBool() || run.contains(u"aggregate_name"))
                continue;
            // Run settings in the name are not part of what was measured.
            static const QRegularExpression settings(QStringLiteral(
                "(/min_time:[0-9.]+)?(/iterations:\\d+)?(/repeats:\\d+)?(/manual_time)?$"));
            figures[run[u"name"].toString().remove(settings)] = figure_of(run);
        }
    }
    return figures;
}

class Checker {
public:
    explicit Checker(const QMap<QString, Figure>& figures) : figures_(figures) {}

    // The sizes took turns in one run; the cost per item of each, relative to the first in
    // the same turn, stays within limit times the cheapest.
    void spread(const QString& title, const QString& run, const QStringList& sizes, double limit) {
        if (!figures_.contains(run))
            return missing(run);
        const Figure& figure = figures_[run];
        double lowest = 0;
        double highest = 0;
        double cheapest_ns = 0;
        double dearest_ns = 0;
        for (const QString& size : sizes) {
            const QString relative = size + QStringLiteral("_relative");
            if (!figure.contains(relative))
                return missing(run + QLatin1Char(' ') + relative);
            const double cost = figure[relative];
            const double ns = figure.value(size + QStringLiteral("_item_ns"));
            lowest = lowest == 0 ? cost : std::min(lowest, cost);
            highest = std::max(highest, cost);
            cheapest_ns = cheapest_ns == 0 ? ns : std::min(cheapest_ns, ns);
            dearest_ns = std::max(dearest_ns, ns);
        }
        report(title, highest / lowest, limit,
               QStringLiteral("%1 to %2 ns per line")
                   .arg(cheapest_ns, 0, 'f', 1)
                   .arg(dearest_ns, 0, 'f', 1));
    }

    // Each size ten times the one before costs per item at most limit times as much; the
    // figure is the worst step.
    void steps(const QString& title, const QString& run, const QStringList& sizes, double limit) {
        if (!figures_.contains(run))
            return missing(run);
        const Figure& figure = figures_[run];
        double worst = 0;
        QString where;
        for (qsizetype i = 1; i < sizes.size(); ++i) {
            const QString before = sizes[i - 1] + QStringLiteral("_relative");
            const QString after = sizes[i] + QStringLiteral("_relative");
            if (!figure.contains(before) || !figure.contains(after))
                return missing(run + QLatin1Char(' ') + after);
            const double step = figure[after] / figure[before];
            if (step >= worst) {
                worst = step;
                where = sizes[i - 1] + QStringLiteral(" -> ") + sizes[i];
            }
        }
        report(title, worst, limit, QStringLiteral("worst step ") + where);
    }

    // One contender of a run in turns against the first: its median cost relative to the
    // first's in the same turn, and both median times.
    void relative(const QString& title, const QString& run, const QString& name,
                  const QString& base, double limit) {
        const QString relative = name + QStringLiteral("_relative");
        if (!figures_.contains(run) || !figures_[run].contains(relative))
            return missing(run + QLatin1Char(' ') + relative);
        const Figure& figure = figures_[run];
        report(title, figure[relative], limit,
               QStringLiteral("%1 ms against %2 ms")
                   .arg(figure.value(name + QStringLiteral("_item_ns")) / 1e6, 0, 'g', 3)
                   .arg(figure.value(base + QStringLiteral("_item_ns")) / 1e6, 0, 'g', 3));
    }

    // A counter of a run at most limit; detail says what it is.
    void at_most(const QString& title, const QString& run, const QString& counter, double limit,
                 const QString& unit) {
        if (!figures_.contains(run) || !figures_[run].contains(counter))
            return missing(run + QLatin1Char(' ') + counter);
        const double value = figures_[run][counter];
        const bool held = value <= limit;
        failures_ += held ? 0 : 1;
        std::printf("%-4s %-58s %7.2f (limit %.1f) %s\n", held ? "ok" : "MISS", qPrintable(title),
                    value, limit, qPrintable(unit));
    }

    // How much more the long line costs than the short one; printed only when too much.
    double growth(const QString& name, const Figure& figure, double length_factor, double limit) {
        if (!figure.contains(QStringLiteral("long_relative"))) {
            missing(name);
            return 0;
        }
        const double growth = figure[QStringLiteral("long_relative")] * length_factor;
        if (growth > limit)
            report(name, growth, limit,
                   QStringLiteral("%1 -> %2 ns per character")
                       .arg(figure[QStringLiteral("short_item_ns")], 0, 'f', 2)
                       .arg(figure[QStringLiteral("long_item_ns")], 0, 'f', 2));
        return growth;
    }

    void summary(const QString& title, double worst, double limit, const QString& where) {
        std::printf("%-4s %-58s x%6.2f (limit x%.1f)  worst: %s\n", worst <= limit ? "ok" : "MISS",
                    qPrintable(title), worst, limit, qPrintable(where));
    }

    void missing(const QString& name) {
        ++failures_;
        std::printf("MISS no figure for %s\n", qPrintable(name));
    }

    int failures() const { return failures_; }

private:
    void report(const QString& title, double ratio, double limit, const QString& detail) {
        const bool held = ratio <= limit;
        failures_ += held ? 0 : 1;
        std::printf("%-4s %-58s x%6.2f (limit x%.1f)  %s\n", held ? "ok" : "MISS",
                    qPrintable(title), ratio, limit, qPrintable(detail));
    }

    const QMap<QString, Figure>& figures_;
    int failures_ = 0;
};

void check_paginate(Checker& checker) {
    for (const char* chords : {"1", "0"}) {
        checker.steps(QStringLiteral("paginate_text, 1,000..100,000 lines, chords:%1").arg(chords),
                      QStringLiteral("paginate_text_linearity/chords:%1").arg(chords),
                      {QStringLiteral("1000"), QStringLiteral("10000"), QStringLiteral("100000")},
                      LINEAR_STEP_LIMIT);
    }
}

void check_real_work(Checker& checker) {
    for (const RealWorkTarget& target : REAL_WORK_TARGETS) {
        checker.relative(QString::fromLatin1(target.title), QStringLiteral("converter_real_work"),
                         QString::fromLatin1(target.name), QStringLiteral("startup"), target.limit);
    }
}

void check_memory(Checker& checker, const QMap<QString, Figure>& figures) {
    bool any = false;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        if (!it.key().startsWith(QStringLiteral("converter_memory/")))
            continue;
        any = true;
        checker.at_most(QStringLiteral("converter memory, %1").arg(it.key().section(u'/', 1, 2)),
                        it.key(), QStringLiteral("net_per_input_byte"), MEMORY_PER_BYTE_LIMIT,
                        QStringLiteral("bytes per input byte"));
    }
    if (!any)
        checker.missing(QStringLiteral("converter_memory"));
}

void check_preview(Checker& checker) {
    checker.spread(QStringLiteral("refresh_preview, 80..5,000 lines"),
                   QStringLiteral("refresh_preview_linearity"),
                   {QStringLiteral("80"), QStringLiteral("5000")}, PREVIEW_LIMIT);
}

// One line per stage: the worst growth over all kinds of line.
void check_pathological(Checker& checker, const QMap<QString, Figure>& figures) {
    static const QRegularExpression paired(QStringLiteral("^pathological/([^/]+)/([^/]+)$"));
    QMap<QString, std::pair<double, QString>> worst_by_stage;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        const QRegularExpressionMatch match = paired.match(it.key());
        if (!match.hasMatch())
            continue;
        const double growth =
            checker.growth(it.key(), *it, PATHOLOGICAL_LENGTH_FACTOR, PATHOLOGICAL_LIMIT);
        auto& worst = worst_by_stage[match.captured(1)];
        if (growth >= worst.first)
            worst = {growth, match.captured(2)};
    }
    if (worst_by_stage.isEmpty())
        checker.missing(QStringLiteral("pathological lines"));
    for (auto it = worst_by_stage.cbegin(); it != worst_by_stage.cend(); ++it)
        checker.summary(it.key() + QStringLiteral(", one line of 10k -> 100k chars"), it->first,
                        PATHOLOGICAL_LIMIT, it->second);
}

void check_batch(Checker& checker) {
    checker.relative(QStringLiteral("converter, 200 -> 2,000 files in one run, per file"),
                     QStringLiteral("converter_batch"), QStringLiteral("2000"),
                     QStringLiteral("200"), BATCH_LIMIT);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QMap<QString, Figure> figures = read_reports(application.arguments().mid(1));
    std::printf("Targets (%d cores):\n", QThread::idealThreadCount());
    Checker checker(figures);
    check_real_work(checker);
    check_paginate(checker);
    check_pathological(checker, figures);
    check_memory(checker, figures);
    check_preview(checker);
    check_batch(checker);
    if (checker.failures() == 0)
        std::printf("All targets hold.\n");
    else
        std::printf("%d target(s) missed.\n", checker.failures());
    return checker.failures() == 0 ? 0 : 1;
}
