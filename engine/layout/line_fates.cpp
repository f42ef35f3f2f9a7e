/*
 * Takes each source line's fate from the cleaning report, then marks the capo lines over it.
 */
#include "layout/line_fates.h"

#include "chords/chords.h"

namespace lirovan {

QList<LineFate> line_fates(const QString& text, const PaginationOptions& options) {
    CleaningChoices choices;
    choices.normalize_smart = options.normalize_smart;
    choices.show_chords = options.show_chords;
    choices.rules = LineRules{options.chord_names};
    CleaningReport report = cleaning_report(text, choices);
    if (options.sounding) {
        for (qsizetype i = 0; i < report.kept.size(); ++i) {
            if (states_capo(report.kept[i])) {
                report.fates[report.kept_from[i]] = LineFate::capo_line;
            }
        }
    }
    // A returned member, unlike a whole local, is not moved implicitly.
    return std::move(report.fates);
}

} // namespace lirovan
