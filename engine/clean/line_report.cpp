#include "clean/line_report.h"

#include "clean/line_table.h"
#include "clean/page_labels.h"

namespace lirovan {

// The steps of the conversion's cleaning in their order (the rules, the chord lines when
// hidden, the page labels), each line followed from its source line.
CleaningReport cleaning_report(const QString& text, const CleaningChoices& choices) {
    LineTable table;
    table.rules = choices.rules;
    CleaningReport report;
    QList<qsizetype> sources;
    clean_into_reporting(table, text, choices.normalize_smart, report.fates, sources);
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const qsizetype source = sources[qsizetype(i)];
        QString line = table.view(i).toString();
        if (!choices.show_chords) {
            std::optional<QString> chord_free = chord_free_kept(line, table.rules);
            if (!chord_free) {
                report.fates[source] = LineFate::chord_line;
                continue;
            }
            line = std::move(*chord_free);
        }
        if (is_page_label(line)) {
            report.fates[source] = LineFate::page_label;
            continue;
        }
        report.kept.append(std::move(line));
        report.kept_from.append(source);
    }
    return report;
}

} // namespace lirovan
