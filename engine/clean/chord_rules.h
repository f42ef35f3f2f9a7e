#pragma once

// The line rules under each chord notation: which lines are chord lines and which are
// headers, with the section words of the interface languages beyond the letter rule.

#include "chords/chords.h"
#include "clean/token_verdicts.h"

#include <QStringList>
#include <QStringView>

namespace lirovan {

// The line rules of one conversion. The default is the letter rule and the English section
// words; every other notation also knows the section words of the interface languages.
struct LineRules {
    ChordNames chord_names = ChordNames::letters;

    bool is_default() const { return chord_names == ChordNames::letters; }
};

// Lowercase section words of the interface languages, headers under any notation but letters.
const QStringList& EXTRA_SECTION_WORDS();

bool is_section_line(QStringView line, const LineRules& rules);
bool is_chord_line(QStringView line, const LineRules& rules);
bool _chord_tokens_dominate(QStringView line, const LineRules& rules);
bool _chord_tokens_dominate(QStringView line, const LineRules& rules, TokenVerdicts& verdicts);
bool _token_is_chord(QStringView token, const LineRules& rules);

} // namespace lirovan
