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

constexpr double PAGINATE_LIMIT = 1.5;
constexpr double PREVIEW_LIMIT = 2;
constexpr double PATHOLOGICAL_LIMIT = 15;

struct Figure {
    double nanoseconds = 0; // real time of one iteration
    double per_item = 0;    // seconds per item, when the benchmark counts items
};

double to_nanoseconds(double value, const QString& unit) {
    if (unit == QLatin1String("us"))
        return value * 1e3;
    if (unit == QLatin1String("ms"))
        return value * 1e6;
    if (unit == QLatin1String("s"))
        return value * 1e9;
    return value;
}

// Of repeated runs the fastest is the figure: a busy machine only ever adds time. A single
// run stands for itself; the other statistics are left out.
int rank_of(const QJsonObject& run) {
    const QString aggregate = run[u"aggregate_name"].toString();
    if (aggregate.isEmpty())
        return 0;
    if (aggregate == QLatin1String("min"))
        return 2;
    if (aggregate == QLatin1String("median"))
        return 1;
    return -1;
}

QMap<QString, Figure> read_reports(const QStringList& paths) {
    QMap<QString, Figure> figures;
    QMap<QString, int> ranks;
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
        const QJsonArray runs = document[u"benchmarks"].toArray();
        for (const QJsonValue& value : runs) {
            const QJsonObject run = value.toObject();
            const int rank = rank_of(run);
            // Run settings in the name are not part of what was measured.
            static const QRegularExpression settings(
                QStringLiteral("(/min_time:[0-9.]+)?(/repeats:\\d+)?$"));
            const QString name =
                run[u"run_name"].toString(run[u"name"].toString()).remove(settings);
            if (rank < 0 || run[u"error_occurred"].toBool() || ranks.value(name, -1) > rank)
                continue;
            ranks[name] = rank;
            figures[name] = {
                to_nanoseconds(run[u"real_time"].toDouble(), run[u"time_unit"].toString()),
                run[u"per_item"].toDouble()};
        }
    }
    return figures;
}

class Checker {
public:
    explicit Checker(const QMap<QString, Figure>& figures) : figures_(figures) {}

    // The cost per item of every named run stays within limit times the cheapest of them.
    void per_item_spread(const QString& title, const QStringList& names, double limit) {
        double lowest = 0;
        double highest = 0;
        for (const QString& name : names) {
            if (!figures_.contains(name))
                return missing(name);
            const double cost = figures_[name].per_item;
            lowest = lowest == 0 ? cost : std::min(lowest, cost);
            highest = std::max(highest, cost);
        }
        report(title, highest / lowest, limit,
               QStringLiteral("%1 to %2 ns per line")
                   .arg(lowest * 1e9, 0, 'f', 1)
                   .arg(highest * 1e9, 0, 'f', 1));
    }

    // How much longer the large run takes than the small one; printed only when too much.
    double growth(const QString& small, const QString& large, double limit) {
        if (!figures_.contains(large)) {
            missing(large);
            return 0;
        }
        const double before = figures_[small].nanoseconds;
        const double after = figures_[large].nanoseconds;
        if (after / before > limit)
            report(large, after / before, limit,
                   QStringLiteral("%1 -> %2 us")
                       .arg(before / 1e3, 0, 'f', 1)
                       .arg(after / 1e3, 0, 'f', 1));
        return after / before;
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
        QStringList names;
        for (const char* lines : {"1000", "10000", "100000", "1000000"})
            names << QStringLiteral("paginate_text_stage/lines:%1/chords:%2").arg(lines, chords);
        checker.per_item_spread(
            QStringLiteral("paginate_text, 1,000..1,000,000 lines, chords:%1").arg(chords), names,
            PAGINATE_LIMIT);
    }
}

void check_preview(Checker& checker) {
    checker.per_item_spread(
        QStringLiteral("refresh_preview, 80..5,000 lines"),
        {QStringLiteral("refresh_preview/lines:80"), QStringLiteral("refresh_preview/lines:5000")},
        PREVIEW_LIMIT);
}

// One line per stage: the worst growth over all kinds of line.
void check_pathological(Checker& checker, const QMap<QString, Figure>& figures) {
    static const QRegularExpression short_line(
        QStringLiteral("^pathological/([^/]+)/([^/]+)/10000$"));
    QMap<QString, std::pair<double, QString>> worst_by_stage;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        const QRegularExpressionMatch match = short_line.match(it.key());
        if (!match.hasMatch())
            continue;
        const QString large = it.key().chopped(5) + QStringLiteral("100000");
        const double ratio = checker.growth(it.key(), large, PATHOLOGICAL_LIMIT);
        auto& worst = worst_by_stage[match.captured(1)];
        if (ratio >= worst.first)
            worst = {ratio, match.captured(2)};
    }
    if (worst_by_stage.isEmpty())
        checker.missing(QStringLiteral("pathological lines"));
    for (auto it = worst_by_stage.cbegin(); it != worst_by_stage.cend(); ++it)
        checker.summary(it.key() + QStringLiteral(", one line of 10k -> 100k chars"), it->first,
                        PATHOLOGICAL_LIMIT, it->second);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QMap<QString, Figure> figures = read_reports(application.arguments().mid(1));
    std::printf("Targets (%d cores):\n", QThread::idealThreadCount());
    Checker checker(figures);
    check_paginate(checker);
    check_preview(checker);
    check_pathological(checker, figures);
    if (checker.failures() == 0)
        std::printf("All targets hold.\n");
    else
        std::printf("%d target(s) missed.\n", checker.failures());
    return checker.failures() == 0 ? 0 : 1;
}
