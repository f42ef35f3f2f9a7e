#include "write/output_names.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace lirovan {

namespace {

bool is_forbidden(char32_t c) {
    return c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':' || c == u'*' ||
           c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

// Each refused character becomes "_", a double quote the single one that reads the same.
QString replace_forbidden(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"') {
            safe += u'\'';
        } else if (is_forbidden(c.unicode())) {
            safe += u'_';
        } else {
            safe += c;
        }
    }
    return safe;
}

// The first count code points; a surrogate pair is never split.
QString cut_code_points(const QString& text, qsizetype count) {
    qsizetype at = 0;
    for (qsizetype taken = 0; at < text.size() && taken < count; ++taken) {
        at += text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()
                  ? 2
                  : 1;
    }
    return text.left(at);
}

// Windows drops trailing dots and spaces itself, so the name on the stick would differ.
QString without_trailing_dots_and_spaces(QString text) {
    while (!text.isEmpty() && (text.endsWith(u'.') || text.endsWith(u' '))) {
        text.chop(1);
    }
    return text;
}

bool is_device_name(const QString& base) {
    static const std::array<QString, 4> plain = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                                 QStringLiteral("AUX"), QStringLiteral("NUL")};
    const QString upper = base.toUpper();
    if (std::find(plain.begin(), plain.end(), upper) != plain.end()) {
        return true;
    }
    if (upper.size() != 4 ||
        (!upper.startsWith(QStringLiteral("COM")) && !upper.startsWith(QStringLiteral("LPT")))) {
        return false;
    }
    // COM0 to COM9 and the superscript digits Windows also reserves.
    const char16_t last = upper[3].unicode();
    return (last >= u'0' && last <= u'9') || last == u'\u00B9' || last == u'\u00B2' ||
           last == u'\u00B3';
}

// Windows sees a device in "CON.txt" and "con .tar.gz" alike: what stands before the first
// dot, trailing spaces aside.
QString avoid_device_name(const QString& stem) {
    const qsizetype dot = stem.indexOf(u'.');
    QString base = dot < 0 ? stem : stem.left(dot);
    while (base.endsWith(u' ')) {
        base.chop(1);
    }
    if (!is_device_name(base)) {
        return stem;
    }
    QString safe = stem;
    safe.insert(base.size(), u'_');
    return safe;
}

// Where the extension starts, or name.size() for none. Leading dots belong to the stem, and
// what follows the last dot counts only when it is short and has no space ("Mr. Brightside").
qsizetype extension_start(const QString& name) {
    qsizetype stem_start = 0;
    while (stem_start < name.size() && name[stem_start] == u'.') {
        ++stem_start;
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= stem_start) {
        return name.size();
    }
    const qsizetype length = name.size() - dot - 1;
    if (length < 1 || length > 8 || name.indexOf(u' ', dot) >= 0) {
        return name.size();
    }
    return dot;
}

QString file_name_of(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// The source's title: its name without the extension, as default_output_path cuts it.
QString title_of(const QString& source_path) {
    const QString name = file_name_of(source_path);
    return name.left(stem_size(name));
}

QString safe_once(const QString& name) {
    const QString cleaned = replace_forbidden(name);
    const qsizetype split = extension_start(cleaned);
    QString stem = cut_code_points(cleaned.left(split), MAX_SAFE_STEM);
    stem = without_trailing_dots_and_spaces(stem);
    if (stem.isEmpty()) {
        stem = QStringLiteral("_");
    }
    return avoid_device_name(stem) + cleaned.mid(split);
}

// The name part of a path starts after its last separator of either kind, or after a
// drive such as "C:" when there is no separator.
qsizetype name_start(const QString& path) {
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    if (separator >= 0) {
        return separator + 1;
    }
    const bool drive =
        path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80;
    return drive ? 2 : 0;
}

// The first count code points and the last tail ones with "~" between: the end of a title
// is often what tells two apart ("(Live)", "(Acoustic)").
QString cut_in_middle(const QString& text, qsizetype count) {
    if (cut_code_points(text, count + 1).size() == cut_code_points(text, count).size()) {
        return text; // no longer than count
    }
    const qsizetype tail = count / 3;
    const qsizetype head = std::max<qsizetype>(0, count - tail - 1);
    QString reversed_end = text.right(tail);
    // Never half of a surrogate pair at the cut.
    if (!reversed_end.isEmpty() && reversed_end.front().isLowSurrogate()) {
        reversed_end.remove(0, 1);
    }
    return without_trailing_dots_and_spaces(cut_code_points(text, head)) + u'~' + reversed_end;
}

QString output_name(const QString& source_title, const std::optional<SetPosition>& number,
                    bool keep_end) {
    static const QString suffix = QStringLiteral("_YAMAHA");
    const QString prefix = number ? set_number(*number) + u' ' : QString();
    const qsizetype room = std::max<qsizetype>(0, MAX_SAFE_STEM - prefix.size() - suffix.size());
    QString title = replace_forbidden(source_title);
    title = keep_end ? cut_in_middle(title, room) : cut_code_points(title, room);
    title = without_trailing_dots_and_spaces(title);
    return safe_file_name(prefix + title + suffix + QStringLiteral(".txt"));
}

std::optional<SetPosition> place_of(bool numbered, int index, int count) {
    if (!numbered) {
        return std::nullopt;
    }
    return SetPosition{index + 1, count};
}

// Titles FAT would keep apart: Hello.txt and hello.txt are one, "a?" and "a_" too.
QString title_key(const QString& title) {
    return replace_forbidden(title).toCaseFolded();
}

} // namespace

qsizetype stem_size(QStringView name) {
    // Leading dots belong to the stem: ".txt" is a hidden name, not an extension.
    qsizetype stem_start = 0;
    while (stem_start < name.size() && name[stem_start] == u'.') {
        ++stem_start;
    }
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > stem_start ? dot : name.size();
}

QString default_output_path(const QString& source_path) {
    const qsizetype start = name_start(source_path);
    const QStringView name = QStringView(source_path).mid(start);
    const qsizetype stem_end = stem_size(name);
    return source_path.left(start) + name.left(stem_end).toString() + QStringLiteral("_YAMAHA") +
           name.mid(stem_end).toString();
}

// A cut can bring an extension to light ("a .b c" cut to "a .b") whose stem then ends in a
// space; another pass settles it. Passes only shorten a name or end a device name, so a
// few suffice.
QString safe_file_name(const QString& name) {
    QString safe = safe_once(name);
    for (QString previous; safe != previous;) {
        previous = safe;
        safe = safe_once(previous);
    }
    return safe;
}

QString set_number(const SetPosition& place) {
    const qsizetype digits = std::max<qsizetype>(2, QString::number(place.count).size());
    return QString::number(place.position).rightJustified(digits, u'0');
}

QString set_output_name(const QString& source_path, const std::optional<SetPosition>& number) {
    return output_name(title_of(source_path), number, false);
}

QString set_title(const QString& source_path) {
    return title_of(source_path);
}

QStringList set_output_names(const QStringList& titles, bool numbered) {
    const int count = int(titles.size());
    // Titles are compared without their numbers: "01 Song" and "02 Song" differ as files,
    // but the keyboard's list would still show one title twice. Grouped by name, so that a
    // batch of thousands is not compared pair by pair.
    QHash<QString, QSet<QString>> titles_by_name;
    QStringList plain_names;
    for (const QString& title : titles) {
        plain_names.append(set_name_key(output_name(title, std::nullopt, false)));
        titles_by_name[plain_names.constLast()].insert(title_key(title));
    }
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const bool cut_apart = titles_by_name.value(plain_names[i]).size() > 1;
        names.append(output_name(titles[i], place_of(numbered, i, count), cut_apart));
    }
    return names;
}

QString set_name_key(const QString& name) {
    return name.toCaseFolded();
}

QStringList earlier_numbered_outputs(const QStringList& folder_names, const QStringList& titles,
                                     const QStringList& new_names) {
    static const QRegularExpression numbered(QStringLiteral("^([0-9]{2,9}) .*_YAMAHA\\.txt$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QSet<QString> replaced;
    for (const QString& name : new_names) {
        replaced.insert(set_name_key(name));
    }
    QStringList earlier;
    for (const QString& name : folder_names) {
        const QRegularExpressionMatch match = numbered.match(name);
        if (!match.hasMatch() || replaced.contains(set_name_key(name))) {
            continue;
        }
        const QString digits = match.captured(1);
        const int position = digits.toInt();
        // Any count with as many digits gives the number the same width, and so the title
        // the same room.
        const int count = digits.size() == 2 ? 99 : int(std::pow(10, digits.size())) - 1;
        if (position < 1) {
            continue;
        }
        for (const QString& title : titles) {
            const SetPosition place{position, count};
            if (set_name_key(output_name(title, place, false)) == set_name_key(name) ||
                set_name_key(output_name(title, place, true)) == set_name_key(name)) {
                earlier.append(name);
                break;
            }
        }
    }
    return earlier;
}

QString numbered_path(const QString& path, qsizetype place) {
    if (place == 0) {
        return path;
    }
    const qsizetype name_start = path.size() - file_name_of(path).size();
    const qsizetype extension = name_start + stem_size(file_name_of(path));
    return path.left(extension) + QStringLiteral("_%1").arg(place + 1) + path.mid(extension);
}

QString set_output_name_for_title(const QString& title, const std::optional<SetPosition>& number) {
    return output_name(title, number, false);
}

} // namespace lirovan
