#pragma once

#include <QStringView>

namespace lirovan {

// Hand-written forms of the line patterns, one pass each and no allocation. Each gives the
// answer of its expression (named beside it) on every text: Unicode whitespace and decimal
// digits, case-insensitive letters as the expressions fold them (the Kelvin sign is a "k",
// the long s an "s"), and no match at all for a text holding a lone surrogate, which the
// expressions refuse as invalid UTF-16.

bool _section_bracket_matches(QStringView text); // SECTION_RE
bool _section_label_matches(QStringView text);   // SECTION_LABEL_RE
bool _chord_name_matches(QStringView text);      // CHORD_RE
bool _separator_matches(QStringView text);       // SEPARATOR_RE
bool _page_label_matches(QStringView text);      // PAGE_LABEL_RE

// Whether a header word (of SECTION_LABEL_RE or of the section word table) can begin at
// text[at]: a quick look at two letters that turns most lines away.
bool _may_start_section_word(QStringView text, qsizetype at);

} // namespace lirovan
