#include "clean/page_labels.h"

#include "clean/matchers.h"
#include "text/unicode_text.h"

#include <algorithm>

namespace lirovan {

const QRegularExpression& PAGE_LABEL_RE() {
    static const QRegularExpression pattern = whole_string_pattern(
        QStringLiteral(R"(\s*(?:page|pagina|p\x{E1}gina|seite)\s+\d+\s*/\s*\d+\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A label starts, after whitespace, with "p" or "s" in either case (or the long s). Every
// line asks, so the first letter is looked at before the line is trimmed.
bool is_page_label(QStringView line) {
    if (line.size() < 8) {
        return false; // "page 1/2" is the shortest
    }
    const qsizetype start = skip_spaces(line, 0);
    if (start == line.size()) {
        return false;
    }
    const char16_t letter = line[start].unicode();
    const char16_t first = letter | 0x20;
    if (first != u'p' && first != u's' && letter != 0x017F) {
        return false;
    }
    const QStringView text = right_trimmed(line.sliced(start));
    return text.size() >= 8 && _page_label_matches(text);
}

void remove_page_labels(LineTable& table) {
    if (table.removed_page_labels) {
        return;
    }
    const auto labels =
        std::remove_if(table.lines.begin(), table.lines.end(),
                       [&](const Line& line) { return is_page_label(table.view(line)); });
    table.removed_page_labels = qsizetype(table.lines.end() - labels);
    table.lines.erase(labels, table.lines.end());
}

} // namespace lirovan
