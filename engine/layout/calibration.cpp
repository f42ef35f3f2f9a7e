/*
 * Fills one page of the largest allowed size with numbered lines.
 */
#include "layout/calibration.h"

#include "layout/paginator.h"

namespace lirovan {

QStringList calibration_lines() {
    QStringList lines;
    lines.reserve(MAX_LINES_PER_PAGE);
    for (int n = 1; n <= MAX_LINES_PER_PAGE; ++n) {
        // Two digits, filled with a zero: 7 gives "07", so the lines are equally long.
        lines.append(QStringLiteral("REGEL %1 - noteer laatste regel van pagina 1")
                         .arg(n, 2, 10, QLatin1Char('0')));
    }
    return lines;
}

} // namespace lirovan
