#pragma once

// What became of each source line of a song, under the choices of one conversion.

#include "clean/line_report.h"
#include "layout/options.h"

#include <QList>
#include <QString>

namespace lirovan {

// One fate per line of text (split at CR LF, CR, LF and form feed), as paginate_text with
// these options treats it: the cleaning rules, the chord lines when hidden, the page labels
// and, with the sounding chords, the capo lines.
QList<LineFate> line_fates(const QString& text, const PaginationOptions& options);

} // namespace lirovan
