#pragma once

// The cleaning rules: what of a pasted song text reaches the keyboard (site notices,
// metadata, tablature, remarks and separators go; typographic characters become plain
// ones), and the chord-free form of the lines when chords are hidden.

#include "clean/chord_rules.h"

#include <QChar>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace lirovan {

// Typographic characters the keyboard cannot show, with their plain stand-ins; each key is
// one character (a surrogate pair for the double flat and double sharp).
const QList<std::pair<QString, QString>>& SMART_REPLACEMENTS();

// Lowercase beginnings of metadata lines that are dropped.
inline constexpr std::array<std::u16string_view, 13> REMOVE_PREFIXES = {
    u"difficulty:",  u"tuning:",   u"capo:",         u"tempo:",    u"key:",
    u"artist:",      u"album:",    u"written by",    u"tabbed by", u"transcribed by",
    u"submitted by", u"strumming", u"fingerpicking",
};

const QRegularExpression& TITLE_RE();
const QRegularExpression& SEPARATOR_RE();

// What TITLE_RE captures in the trimmed line, itself trimmed; nothing when it does not
// match. Walks the line once, where the expression's lazy part would retry every split.
std::optional<QString> _title_part(QStringView line);

// The text with every line end a line feed: CR LF, a lone CR and a form feed alike.
QString unify_line_ends(const QString& text);

// Cleans a decoded song text into the lines the display needs.
QStringList normalize_text(const QString& text, bool normalize_smart = true);
QStringList normalize_text(const QString& text, bool normalize_smart, const LineRules& rules);

// The chord-free variant of cleaned lines.
QStringList remove_chord_lines(const QStringList& lines);
QStringList remove_chord_lines(const QStringList& lines, const LineRules& rules);

} // namespace lirovan
