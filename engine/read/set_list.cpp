#include "read/set_list.h"

#include "read/decode.h"
#include "read/song_file.h"
#include "system/file_error.h"
#include "system/platform.h"

#include <QDir>
#include <QFileInfo>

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

// QDir::cleanPath, but Qt 6.4 drops a U+FEFF that its result starts with, taking it for a
// byte-order mark: "gig/../\uFEFFa.txt" would name "a.txt", another file. A stand-in that
// the path does not hold goes through in its place.
QString clean_path(const QString& path) {
    constexpr QChar MARK(0xFEFF);
    if (!path.contains(MARK)) {
        return QDir::cleanPath(path);
    }
    char16_t stand_in = 0xE000;
    while (path.contains(QChar(stand_in))) {
        ++stand_in;
    }
    QString cleaned = path;
    cleaned.replace(MARK, QChar(stand_in));
    cleaned = QDir::cleanPath(cleaned);
    return cleaned.replace(QChar(stand_in), MARK);
}

// Set lists travel between machines on the same stick: "Songs\a.txt" written on Windows
// names the same file everywhere.
QString song_path(QString entry, const QString& folder) {
    entry.replace(u'\\', u'/');
    // Qt takes ":name" for one of its resources, which are absolute to it; here it is a file.
    if (QDir::isAbsolutePath(entry) && !entry.startsWith(u':')) {
        return clean_path(entry);
    }
    const QString joined = clean_path(folder + u'/' + entry);
    // A bare "-" would read as standard input to the converter.
    return joined == QStringLiteral("-") ? QStringLiteral("./-") : joined;
}

// "#" alone or before a space is a comment whatever follows; "#Encore" only when no such
// file is there, which set_list_entries asks.
bool is_plain_comment(const QString& line) {
    return line.startsWith(u'#') && (line.size() == 1 || line[1].isSpace());
}

// One choice after a bar: "transpose -2", "sounding", "chord-names german" or "song 2".
bool read_choice(const QString& part, SongChoices& choices) {
    const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 1 && words[0] == QStringLiteral("sounding")) {
        choices.sounding = true;
        return true;
    }
    if (words.size() != 2) {
        return false;
    }
    if (words[0] == QStringLiteral("transpose")) {
        bool ok = false;
        const int semitones = words[1].toInt(&ok);
        if (!ok || semitones < -11 || semitones > 11) {
            return false;
        }
        choices.transpose = semitones;
        return true;
    }
    if (words[0] == QStringLiteral("chord-names")) {
        choices.chord_names = chord_names_from(words[1]);
        return choices.chord_names.has_value();
    }
    if (words[0] == QStringLiteral("song")) {
        bool ok = false;
        const int song = words[1].toInt(&ok);
        if (!ok || song < 1) {
            return false;
        }
        choices.song = song;
        return true;
    }
    return false;
}

// A name may hold a bar itself ("AC|DC.txt"): only parts that all read as choices are taken
// for them.
SetEntry entry_of(const QString& line) {
    const QStringList parts = line.split(u'|');
    SetEntry entry;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (!read_choice(parts[i], entry.choices)) {
            return {line, {}};
        }
    }
    entry.path = parts[0].trimmed();
    if (entry.path.isEmpty()) {
        return {line, {}};
    }
    return entry;
}

QString choices_text(const SongChoices& choices) {
    QString text;
    if (choices.transpose) {
        text += QStringLiteral(" | transpose %1").arg(*choices.transpose);
    }
    if (choices.sounding) {
        text += QStringLiteral(" | sounding");
    }
    if (choices.chord_names) {
        text += QStringLiteral(" | chord-names ") + chord_names_name(*choices.chord_names);
    }
    if (choices.song) {
        text += QStringLiteral(" | song %1").arg(*choices.song);
    }
    return text;
}

// One line of a set list; in one that is no UTF-8, also the line its bytes make as a name,
// which on POSIX is the file name as it is on the disk.
struct SetLine {
    QString text;
    QString bytes; // empty when it would be the text itself
};

QList<SetLine> lines_of(const QString& text) {
    QList<SetLine> lines;
    for (const QString& line : text.split(u'\n')) {
        lines.append({line, {}});
    }
    return lines;
}

// Windows-1252 gives one character for each byte, so its lines are the bytes' lines.
QList<SetLine> lines_of(const DecodedText& decoded, const QByteArray& bytes) {
    QList<SetLine> lines = lines_of(decoded.text);
    if (decoded.encoding != QStringLiteral("Windows-1252")) {
        return lines;
    }
    const QList<QByteArray> byte_lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size() && i < byte_lines.size(); ++i) {
        lines[i].bytes = platform::decode_name(byte_lines[i]);
    }
    return lines;
}

QString leading_space(const QString& line) {
    qsizetype end = 0;
    while (end < line.size() && line[end].isSpace()) {
        ++end;
    }
    return line.left(end);
}

// The path a line names, read as the file names it may be, the likeliest found first: the
// name its bytes make before the text they read as, and a name that starts with a space as
// written (" lead.txt" is not "lead.txt") before trimmed. A name that reaches no file is the
// trimmed text, which a message then shows.
QString found_path(const SetLine& line, const QString& name, const QString& folder) {
    QStringList names;
    if (!line.bytes.isEmpty()) {
        const QString byte_name = entry_of(line.bytes.trimmed()).path;
        names << leading_space(line.bytes) + byte_name << byte_name;
    }
    names << leading_space(line.text) + name;
    for (const QString& candidate : names) {
        if (candidate == name) {
            continue;
        }
        const QString path = song_path(candidate, folder);
        if (platform::identity_of(path)) {
            return path;
        }
    }
    return song_path(name, folder);
}

QList<SetEntry> entries_of(const QList<SetLine>& lines, const QString& folder) {
    QList<SetEntry> entries;
    for (const SetLine& raw : lines) {
        const QString line = raw.text.trimmed();
        if (line.isEmpty() || is_plain_comment(line)) {
            continue;
        }
        SetEntry entry = entry_of(line);
        entry.path = found_path(raw, entry.path, folder);
        if (line.startsWith(u'#') && !QFileInfo::exists(entry.path)) {
            continue;
        }
        entries.append(entry);
    }
    return entries;
}

QStringList paths_of(const QList<SetEntry>& entries) {
    QStringList paths;
    for (const SetEntry& entry : entries) {
        paths.append(entry.path);
    }
    return paths;
}

} // namespace

SetListError::SetListError(SetListErrorKind kind, const QString& path, const QString& cause)
    : std::runtime_error(describe(kind, path, cause).toStdString()), kind_(kind), path_(path),
      cause_(cause) {}

QString SetListError::message() const {
    return describe(kind_, path_, cause_);
}

QList<SetEntry> set_list_entries(const QString& text, const QString& folder) {
    return entries_of(lines_of(text), folder);
}

QStringList set_list_paths(const QString& text, const QString& folder) {
    return paths_of(set_list_entries(text, folder));
}

// Read as a song file is: only a regular file, never more than the limit, decoded alike.
QList<SetEntry> read_set_entries(const QString& path) {
    QByteArray bytes;
    DecodedText decoded;
    try {
        bytes = platform::read_regular_file(path, MAX_SET_FILE_BYTES).bytes;
        decoded = decode_song_bytes(bytes, path, MAX_SET_FILE_BYTES);
    } catch (const FileError& error) {
        fail_with(error, path);
    }
    QList<SetEntry> entries = entries_of(lines_of(decoded, bytes), QFileInfo(path).path());
    if (entries.isEmpty()) {
        fail(SetListErrorKind::no_songs, path);
    }
    return entries;
}

QStringList read_set_file(const QString& path) {
    return paths_of(read_set_entries(path));
}

QString set_list_text(const QList<SetEntry>& entries, const QString& folder) {
    QString text;
    const QDir base(folder);
    for (const SetEntry& entry : entries) {
        QString relative = base.relativeFilePath(entry.path);
        // The folder itself: an empty line would be skipped.
        if (relative.isEmpty()) {
            relative = QStringLiteral(".");
        }
        // Read back as a comment otherwise, as standard input, or trimmed.
        if (relative.startsWith(u'#') || relative.startsWith(u':') || relative.front().isSpace() ||
            relative == QStringLiteral("-")) {
            relative.prepend(QStringLiteral("./"));
        }
        if (relative.back().isSpace()) {
            relative.append(QStringLiteral("/."));
        }
        text += relative + choices_text(entry.choices) + u'\n';
    }
    return text;
}

void apply_song_choices(const SongChoices& choices, PaginationOptions& options) {
    if (choices.transpose) {
        options.transpose = *choices.transpose;
    }
    options.sounding = options.sounding || choices.sounding;
    if (choices.chord_names) {
        options.chord_names = *choices.chord_names;
    }
}

} // namespace lirovan
