/*
 * Turns a batch's counters into its closing line and decides whether that line is worth printing.
 */
#include "batch_summary.h"

#include <QStringList>

namespace lirovan {

namespace {

QString songs(qsizetype count) {
    return count == 1 ? QStringLiteral("1 song") : QStringLiteral("%1 songs").arg(count);
}

} // namespace

QString batch_summary(const BatchCounts& counts, const ConverterOptions& options) {
    QStringList parts{songs(counts.written) + QStringLiteral(" written")};
    if (counts.failed > 0) {
        parts.append(QStringLiteral("%1 not written").arg(counts.failed));
    }
    if (counts.replaced > 0) {
        parts.append(QStringLiteral("%1 with characters written as \"?\"").arg(counts.replaced));
    }
    QString summary = parts.join(QStringLiteral(", "));
    // Added after the join, as the last part, so that the --wrap hint directly follows the count
    // it is about.
    if (counts.long_lines > 0) {
        summary += QStringLiteral(", %1 with lines longer than %2 characters")
                       .arg(counts.long_lines)
                       .arg(options.pagination.max_characters);
        // Wrapping already on leaves only words longer than a line.
        if (!options.pagination.wrap) {
            summary += QStringLiteral(": try --wrap");
        }
    }
    return summary;
}

// warned also covers dropped directives and unmoved chord lines, which have no part of their own
// in the summary, so the line may hold just the written count.
bool needs_summary(const BatchCounts& counts) {
    return counts.warned > 0;
}

} // namespace lirovan
