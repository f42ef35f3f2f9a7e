#include "set_list.h"

#include "codec.h"
#include "file_error.h"
#include "song_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace lirovan {

namespace {

QString describe(SetListErrorKind kind, const QString& path, const QString& cause) {
    const QString name = QDir::toNativeSeparators(path);
    switch (kind) {
    case SetListErrorKind::cannot_read:
        return QStringLiteral("%1: the set list cannot be read: %2").arg(name, cause);
    case SetListErrorKind::too_large:
        return QStringLiteral("%1: is too large for a set list (the limit is %2 MB)")
            .arg(name)
            .arg(MAX_SET_FILE_BYTES / (1024 * 1024));
    case SetListErrorKind::not_text:
        return QStringLiteral("%1: is not a text file of song paths").arg(name);
    case SetListErrorKind::no_songs:
        return QStringLiteral("%1: the set list names no song").arg(name);
    }
    return name;
}

[[noreturn]] void fail(SetListErrorKind kind, const QString& path, const QString& cause = {}) {
    throw SetListError(kind, path, cause);
}

// The set list's fault as a reason of its own: its size, its bytes or the file system.
[[noreturn]] void fail_with(const FileError& error, const QString& path) {
    switch (error.problem().fault) {
    case FileFault::too_large:
    case FileFault::too_large_stream:
        fail(SetListErrorKind::too_large, path);
    case FileFault::not_text:
    case FileFault::bad_encoding:
        fail(SetListErrorKind::not_text, path);
    default:
        fail(SetListErrorKind::cannot_read, path, english_cause(error.problem()));
    }
}

// Set lists travel between machines on the same stick: "Songs\a.txt" written on Windows
// names the same file everywhere.
QString song_path(QString entry, const QString& folder) {
    entry.replace(u'\\', u'/');
    if (QDir::isAbsolutePath(entry)) {
        return QDir::cleanPath(entry);
    }
    const QString joined = QDir::cleanPath(folder + u'/' + entry);
    // A bare "-" would read as standard input to the converter.
    return joined == QStringLiteral("-") ? QStringLiteral("./-") : joined;
}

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

} // namespace

SetListError::SetListError(SetListErrorKind kind, const QString& path, const QString& cause)
    : std::runtime_error(describe(kind, path, cause).toStdString()), kind_(kind), path_(path),
      cause_(cause) {}

QString SetListError::message() const {
    return describe(kind_, path_, cause_);
}

QStringList set_list_paths(const QString& text, const QString& folder) {
    QStringList paths;
    for (const QString& raw : text.split(u'\n')) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty() || entry.startsWith(u'#')) {
            continue;
        }
        paths.append(song_path(entry, folder));
    }
    return paths;
}

// Read as a song file is: only a regular file, never more than the limit, decoded alike.
QStringList read_set_file(const QString& path) {
    DecodedText decoded;
    try {
        decoded = open_song_file(path, MAX_SET_FILE_BYTES).decoded;
    } catch (const FileError& error) {
        fail_with(error, path);
    }
    QStringList paths = set_list_paths(decoded.text, QFileInfo(path).path());
    if (paths.isEmpty()) {
        fail(SetListErrorKind::no_songs, path);
    }
    return paths;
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
    static const QString suffix = QStringLiteral("_YAMAHA");
    const QString prefix = number ? set_number(*number) + u' ' : QString();
    const qsizetype room = std::max<qsizetype>(0, MAX_SAFE_STEM - prefix.size() - suffix.size());
    QString title = replace_forbidden(title_of(source_path));
    title = without_trailing_dots_and_spaces(cut_code_points(title, room));
    return safe_file_name(prefix + title + suffix + QStringLiteral(".txt"));
}

} // namespace lirovan
