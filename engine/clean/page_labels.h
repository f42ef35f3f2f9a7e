#pragma once

// Page labels such as "Page 1/2" that chord sites print: the keyboard makes its own pages, so
// they are taken out of the cleaned lines.

#include "clean/line_table.h"

#include <QRegularExpression>

namespace lirovan {

const QRegularExpression& PAGE_LABEL_RE();

// Whether PAGE_LABEL_RE matches the line, with a first look that most lines fail at once.
bool is_page_label(QStringView line);

// Takes the page labels out of the table, unless that was done before.
void remove_page_labels(LineTable& table);

} // namespace lirovan
