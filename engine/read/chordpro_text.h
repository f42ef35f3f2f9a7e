#pragma once

// What ChordPro writes inside a lyric or a directive's value for a formatter that the
// display is not: Pango-style markup and character entities, and %{...} substitutions of the
// song's metadata.

#include <QString>
#include <QStringView>
#include <functional>

namespace lirovan {

// The text with every markup tag (<b>, </span>, <span size="9">, <img .../>) taken out, also
// one that taking out another makes ("<<b>b>").
QString without_tags(QStringView text);

// The entities (&amp;, &lt;, &#233;, &#xE9;, ...) written as their characters.
QString decoded_entities(QStringView text);

// The value of one metadata item, empty when the song has none.
using MetadataValue = std::function<QString(const QString& name)>;

// The text with each "%{name}" replaced by its value, and each "%{name|then|else}" (or
// "%{name=value|then|else}") by then when the item is set (or equal to value), else by else,
// in which "%{}" stands for the item's value. An unclosed "%{" stays as written.
QString substituted(QStringView text, const MetadataValue& value_of);

} // namespace lirovan
