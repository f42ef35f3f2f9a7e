// Any text as a file name and as a set list.
//
// What safe_file_name gives must be a name FAT accepts and Windows keeps as written, and
// needs no second pass; a set output name keeps its number and suffix; a set list never
// yields an empty path or one the converter would take for standard input, and what the
// window writes of its songs and their choices reads back as the same. Any bytes as a set
// file, read from a folder that holds names with leading spaces and bytes that are no UTF-8:
// a line that is one of those names as written (its bytes, in a Windows-1252 set file) must
// reach that file.

#include "check.h"
#include "read/decode.h"
#include "read/set_list.h"
#include "system/platform.h"
#include "write/output_names.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lirovan::fuzz {
namespace {

bool is_refused(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"\\/:*?\"<>|").contains(c);
}

bool is_device(QString base) {
    while (base.endsWith(u' ')) {
        base.chop(1);
    }
    base = base.toUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (base == QLatin1StringView(device)) {
            return true;
        }
    }
    return base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) &&
           (base[3].isDigit() || QStringView(u"\u00B9\u00B2\u00B3").contains(base[3]));
}

void check_safe(const QString& safe) {
    check(!safe.isEmpty(), "a safe name is empty");
    for (const QChar c : safe) {
        check(!is_refused(c), "a safe name holds a refused character");
    }
    check(!safe.endsWith(u'.') && !safe.endsWith(u' '), "a safe name ends in a dot or space");
    check(safe_file_name(safe) == safe, "a safe name changes on a second pass");
    const qsizetype dot = safe.indexOf(u'.');
    check(!is_device(dot < 0 ? safe : safe.left(dot)), "a safe name is a device");
    // The stem is at most 64 code points; the extension at most a dot and 8 more.
    check(code_points(safe) <= MAX_SAFE_STEM + 9, "a safe name is too long");
}

void check_set_name(const QString& source, int position, int count) {
    const QString name = set_output_name(source, SetPosition{position, count});
    check_safe(name);
    check(name.startsWith(set_number({position, count}) + u' '), "the number is lost");
    check(name.endsWith(QStringLiteral("_YAMAHA.txt")), "the suffix is lost");
    check(code_points(name) <= MAX_SAFE_STEM + 4, "a set name is too long");
}

void check_set_list(const QString& text) {
    for (const QString& path : set_list_paths(text, QStringLiteral("gig"))) {
        check(!path.isEmpty(), "an empty song path");
        check(path != QStringLiteral("-"), "a song path reads standard input");
    }
    // The window's folders are absolute, and so are the paths it writes from.
    const QString folder = QStringLiteral("/gig");
    QList<SetEntry> entries = set_list_entries(text, folder);
    entries.removeIf([](const SetEntry& entry) { return entry.path.contains(u'|'); });
    check(set_list_entries(set_list_text(entries, folder), folder) == entries,
          "a written set list reads back otherwise");
}

// Names a set list may mean as written, beside names they trim to.
const QList<QByteArray> PRESENT = {" lead.txt",       "lead.txt",  "lat\xe9.txt",
                                   "lat\xc3\xa9.txt", "  two.txt", "tab\t.txt"};

QString make_folder(const QTemporaryDir& dir) {
    for (const QByteArray& name : PRESENT) {
        platform::replace_file(dir.path() + u'/' + platform::decode_name(name), "a\n");
    }
    return dir.path();
}

// The file a line means when it is one of PRESENT as written: its bytes' name first.
std::optional<QByteArray> meant(const QByteArray& bytes_line, const QString& text_line,
                                bool cp1252) {
    QList<QByteArray> names;
    if (cp1252) {
        names.append(bytes_line);
    }
    names.append(platform::encode_name(text_line));
    for (QByteArray name : names) {
        if (name.endsWith('\r')) {
            name.chop(1);
        }
        if (PRESENT.contains(name)) {
            return name;
        }
    }
    return std::nullopt;
}

void check_set_file(const QByteArray& bytes) {
    static const QTemporaryDir dir;
    static const QString folder = make_folder(dir);
    const QString set = folder + QStringLiteral("/gig.txt");
    platform::replace_file(set, bytes);
    QStringList paths;
    try {
        paths = read_set_file(set);
    } catch (const SetListError& error) {
        check(error.kind() != SetListErrorKind::cannot_read, "a set file that is there unread");
        return;
    }
    for (const QString& path : paths) {
        check(!path.isEmpty() && path != QStringLiteral("-"), "an empty path or standard input");
    }
    const DecodedText decoded = decode_text(bytes);
    const bool cp1252 = decoded.encoding == QStringLiteral("Windows-1252");
    const QStringList text_lines = decoded.text.split(u'\n');
    const QList<QByteArray> byte_lines = bytes.split('\n');
    for (qsizetype i = 0; i < text_lines.size(); ++i) {
        const QByteArray bytes_line = cp1252 ? byte_lines.value(i) : QByteArray();
        if (const auto name = meant(bytes_line, text_lines[i], cp1252)) {
            check(paths.contains(folder + u'/' + platform::decode_name(*name)),
                  "a name as written does not reach its file");
        }
    }
}

} // namespace
} // namespace lirovan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lirovan;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::check_safe(safe_file_name(text));
    const int count = size > 0 ? 1 + data[0] * 4 : 1;
    fuzz::check_set_name(text, count, count);
    fuzz::check_set_list(text);
    fuzz::check_set_file(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
