/*
 * Three separate passes turn formatter syntax in a text into what a plain display can show: one
 * deletes markup tags, one decodes character entities, one fills in metadata substitutions. Each
 * takes a view, returns a new string and keeps no state between calls, so the caller picks the
 * order. That order matters: decoding "&lt;b&gt;" first yields a "<b>" that tag removal would then
 * delete. Substitutions are expanded by two functions that call each other, one scanning text and
 * one resolving a single "%{...}", with values fetched through the caller's callback.
 */
#include "read/chordpro_text.h"

#include <QList>
#include <array>
#include <optional>
#include <utility>

namespace lirovan {

namespace {

bool is_ascii_letter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The end of a markup tag that opens at text[at], or -1: "<", an optional "/", a letter,
// and up to the next ">" with no "<" before it.
qsizetype tag_end(QStringView text, qsizetype at) {
    qsizetype name = at + 1;
    if (name < text.size() && text[name] == u'/') {
        ++name;
    }
    // Requiring a letter keeps lyrics such as "a < b" or "<3" from being taken for tags.
    if (name >= text.size() || !is_ascii_letter(text[name])) {
        return -1;
    }
    for (qsizetype i = name + 1; i < text.size(); ++i) {
        if (text[i] == u'>') {
            return i;
        }
        // Giving up here leaves the inner tag to be found on its own: "<i<b>>" loses "<b>" first,
        // and the "<i>" that remains goes in the next round of without_tags.
        if (text[i] == u'<') {
            return -1;
        }
    }
    return -1;
}

const std::array<std::pair<QStringView, QChar>, 6> NAMED_ENTITIES = {{
    {u"amp", u'&'},
    {u"lt", u'<'},
    {u"gt", u'>'},
    {u"quot", u'"'},
    {u"apos", u'\''},
    {u"nbsp", QChar(0x00A0)},
}};

// The character an entity at text[at] stands for, and its length; nothing for a lone "&".
std::optional<std::pair<char32_t, qsizetype>> entity_at(QStringView text, qsizetype at) {
    const qsizetype semicolon = text.indexOf(u';', at + 1);
    // Leaves room for nine characters between "&" and ";", enough for the highest code point
    // either way: "#x10FFFF" has eight, "#1114111" has eight.
    if (semicolon < 0 || semicolon - at > 10) {
        return std::nullopt;
    }
    const QStringView name = text.sliced(at + 1, semicolon - at - 1);
    const qsizetype length = semicolon - at + 1;
    // Names match exactly, case included, so "&AMP;" stays as written.
    for (const auto& [entity, character] : NAMED_ENTITIES) {
        if (name == entity) {
            return std::pair<char32_t, qsizetype>{character.unicode(), length};
        }
    }
    if (name.size() < 2 || name.front() != u'#') {
        return std::nullopt;
    }
    // "#xE9" is read from its third character in base 16, "#233" from its second in base 10; both
    // give 233. The size check above makes name[1] valid.
    const bool hex = name[1] == u'x' || name[1] == u'X';
    bool ok = false;
    const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    // A surrogate or a control character is no character to show.
    if (!ok || code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return std::pair<char32_t, qsizetype>{char32_t(code), length};
}

} // namespace

QString decoded_entities(QStringView text) {
    if (!text.contains(u'&')) {
        return text.toString();
    }
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'&') {
            if (const auto entity = entity_at(text, at)) {
                const char32_t code = entity->first;
                // A code point above U+FFFF takes two UTF-16 units, so it cannot be appended as a
                // single QChar.
                result += QString::fromUcs4(&code, 1);
                // The loop adds the last step itself. Decoded output is not scanned again:
                // "&amp;lt;" becomes "&lt;", not "<".
                at += entity->second - 1;
                continue;
            }
        }
        result += text[at];
    }
    return result;
}

namespace {

// Where the "}" that closes a "%{" opened just before from stands, or -1.
qsizetype closing_brace(QStringView text, qsizetype from) {
    // Starts at 1 for the opener the caller has already passed. In "a|%{b}}" the first "}" brings
    // the depth from 2 back to 1, and the second is the one returned.
    int depth = 1;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'{') {
            ++depth;
            ++i;
        } else if (text[i] == u'}' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The parts of a substitution split at the "|" outside nested substitutions.
QList<QStringView> top_level_parts(QStringView inner) {
    QList<QStringView> parts;
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'%' && i + 1 < inner.size() && inner[i + 1] == u'{') {
            ++depth;
            ++i;
        } else if (inner[i] == u'}' && depth > 0) {
            --depth;
        } else if (inner[i] == u'|' && depth == 0) {
            parts.append(inner.sliced(start, i - start));
            start = i + 1;
        }
    }
    // Appended even when empty, so the list has at least one part and the caller may use first()
    // unchecked.
    parts.append(inner.sliced(start));
    return parts;
}

QString substituted_with(QStringView text, const MetadataValue& value_of, const QString& current,
                         int depth);

QString one_substitution(QStringView inner, const MetadataValue& value_of, const QString& current,
                         int depth) {
    const QList<QStringView> parts = top_level_parts(inner);
    const QStringView head = parts.first().trimmed();
    if (head.isEmpty()) {
        return current; // "%{}": the value of the item being tested
    }
    const qsizetype equals = head.indexOf(u'=');
    // Only the name is lowercased; the value compared below keeps its case, so "%{Key=g|x|y}"
    // looks up "key" and does not hold for "G".
    const QString name = (equals < 0 ? head : head.first(equals)).trimmed().toString().toLower();
    const QString value = value_of(name);
    if (parts.size() == 1) {
        return value;
    }
    const bool holds = equals < 0 ? !value.isEmpty() : value == head.sliced(equals + 1).trimmed();
    // A missing else part gives empty text, and parts after the third are ignored.
    const QStringView chosen = holds ? parts[1] : (parts.size() > 2 ? parts[2] : QStringView());
    // Only the chosen branch is expanded, with this item's value as the new "%{}". The value
    // itself is inserted unexpanded, so a "%{" within it starts no further lookup.
    return substituted_with(chosen, value_of, value, depth + 1);
}

QString substituted_with(QStringView text, const MetadataValue& value_of, const QString& current,
                         int depth) {
    // Nesting deeper than any song writes is left as it is, so that no input runs the stack out.
    constexpr int MAX_DEPTH = 16;
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        // When no closing brace is found, just the "%" is copied and the scan goes on, so in "%{a
        // %{b}" the inner substitution is still replaced.
        if (depth < MAX_DEPTH && text[at] == u'%' && at + 1 < text.size() && text[at + 1] == u'{') {
            const qsizetype close = closing_brace(text, at + 2);
            if (close >= 0) {
                result +=
                    one_substitution(text.sliced(at + 2, close - at - 2), value_of, current, depth);
                at = close;
                continue;
            }
        }
        result += text[at];
    }
    return result;
}

} // namespace

QString without_tags(QStringView text) {
    // Rounds stop once no "<" is left or a round removes nothing, which is how a lone "<"
    // survives.
    QString result = text.toString();
    // Each round takes out at least one tag, so the rounds end.
    for (bool changed = true; changed && result.contains(u'<');) {
        QString untagged;
        untagged.reserve(result.size());
        changed = false;
        for (qsizetype at = 0; at < result.size(); ++at) {
            if (result[at] == u'<') {
                const qsizetype end = tag_end(result, at);
                if (end >= 0) {
                    at = end;
                    changed = true;
                    continue;
                }
            }
            untagged += result[at];
        }
        result = std::move(untagged);
    }
    return result;
}

QString substituted(QStringView text, const MetadataValue& value_of) {
    if (!text.contains(QStringLiteral("%{"))) {
        return text.toString();
    }
    return substituted_with(text, value_of, QString(), 0);
}

} // namespace lirovan
