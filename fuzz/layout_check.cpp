/*
 * Lays units out on pages a second time and compares every step with a pagination result. A Walk
 * takes the units in order: place moves a cursor through the output and counts the padding it
 * expects, and finish must come last, since it judges the final cursor and total. check_layout
 * builds the units from the text first, while check_units_layout takes them ready-made. The lines
 * per page must be above zero, because the walk divides by them.
 */
#include "layout_check.h"

#include "check.h"
#include "clean/clean.h"

#include <QStringList>

namespace lirovan::fuzz {
namespace {

// Walks the output as the units should fill it; lines past the end were trimmed blanks.
class Walk {
public:
    Walk(const QStringList& output, int lines_per_page)
        : output_(output), lines_per_page_(lines_per_page) {}

    void place(const QStringList& unit) {
        const qsizetype position = at_ % lines_per_page_;
        const qsizetype remaining = lines_per_page_ - position;
        // With 10 lines per page, a unit of 4 at position 7 needs 3 empty lines and starts on the
        // next page. At the top of a page nothing is added, even for a unit longer than the page.
        if (position != 0 && unit.size() > remaining) {
            for (qsizetype i = 0; i < remaining; ++i) {
                next_is(QString(), "padding is not an empty line");
            }
            padding_ += remaining;
        }
        const qsizetype start = at_;
        for (const QString& line : unit) {
            next_is(line, "a unit's line is not where it belongs");
        }
        const bool fits = unit.size() <= lines_per_page_;
        const bool shown = start + unit.size() <= output_.size();
        // The last line sits at start + size - 1; without the -1 a unit that exactly fills its
        // page would seem to reach the next. Units cut short by the trimmed end are left out.
        check(!fits || !shown ||
                  start / lines_per_page_ == (start + unit.size() - 1) / lines_per_page_,
              "a unit that fits on a page is split by a page break");
    }

    void finish(qsizetype reported_padding) const {
        check(at_ >= output_.size(), "the output holds lines of no unit");
        check(padding_ == reported_padding, "padding_lines is not the number of lines added");
    }

private:
    void next_is(const QString& expected, const char* what) {
        if (at_ < output_.size()) {
            check(output_[at_] == expected, what);
        } else {
            check(is_blank(expected), "a line that is not blank went missing at the end");
        }
        // Moves on past the end of the output too, so padding and page positions stay right for
        // trimmed blanks.
        ++at_;
    }

    const QStringList& output_;
    int lines_per_page_;
    qsizetype at_ = 0;
    qsizetype padding_ = 0;
};

} // namespace

Units units_of(const QString& text, bool normalize_smart, bool show_chords) {
    QStringList lines = normalize_text(text, normalize_smart);
    if (!show_chords) {
        lines = remove_chord_lines(lines);
    }
    return make_units(lines);
}

void check_layout(const QString& text, bool normalize_smart, bool show_chords, int lines_per_page,
                  const PaginationResult& result) {
    const Units units = units_of(text, normalize_smart, show_chords);
    check(result.chord_pairs == units.chord_pairs, "chord_pairs differs from make_units");
    check(result.removed_page_labels == units.removed_page_labels,
          "removed_page_labels differs from make_units");

    check_units_layout(units.units, lines_per_page, result);
}

void check_units_layout(const QList<QStringList>& units, int lines_per_page,
                        const PaginationResult& result) {
    Walk walk(result.lines, lines_per_page);
    for (const QStringList& unit : units) {
        check(!unit.isEmpty(), "make_units gave an empty unit");
        walk.place(unit);
    }
    walk.finish(result.padding_lines);
}

} // namespace lirovan::fuzz
