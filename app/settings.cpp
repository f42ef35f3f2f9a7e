#include "settings.h"

#include "system/file_io.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QtGlobal>
#include <cmath>
#include <limits>
#include <optional>

namespace lirovan {

namespace {

#ifdef Q_OS_WIN
constexpr char LINE_END[] = "\r\n";
#else
constexpr char LINE_END[] = "\n";
#endif

const QString CP1252 = QStringLiteral("cp1252");
const QString UTF8 = QStringLiteral("utf-8");

QJsonValue default_record() {
    const Settings defaults;
    return QJsonObject{
        {QStringLiteral("lines_per_page"), defaults.lines_per_page},
        {QStringLiteral("max_characters"), defaults.max_characters},
        {QStringLiteral("encoding"), defaults.encoding},
        {QStringLiteral("language"), language_code(defaults.language)},
    };
}

bool is_valid_utf8(const QByteArray& bytes) {
    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

bool starts_with_bom(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF");
}

std::optional<int> int_from_number(double value) {
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (!std::isfinite(value) || value != std::trunc(value) || value < low || value > high) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Whitespace around the number and one leading sign are tolerated; otherwise ASCII digits only.
std::optional<int> int_from_text(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype first_digit = trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? 1 : 0;
    if (trimmed.size() == first_digit) {
        return std::nullopt;
    }
    for (qsizetype i = first_digit; i < trimmed.size(); ++i) {
        if (trimmed[i] < u'0' || trimmed[i] > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int read_int(const QJsonObject& record, const QString& key, int fallback) {
    const QJsonValue value = record.value(key);
    std::optional<int> result;
    if (value.isDouble()) {
        result = int_from_number(value.toDouble());
    } else if (value.isString()) {
        result = int_from_text(value.toString());
    }
    return result.value_or(fallback);
}

QString read_encoding(const QJsonObject& record) {
    const QString value = record.value(QStringLiteral("encoding")).toString();
    return value == UTF8 ? UTF8 : CP1252;
}

Language read_language(const QJsonObject& record, Language fallback) {
    const QJsonValue value = record.value(QStringLiteral("language"));
    return value.isString() ? language_from_code(value.toString()).value_or(fallback) : fallback;
}

WrittenChords read_write_chords(const QJsonObject& record) {
    const QJsonValue value = record.value(QStringLiteral("write_chords"));
    return written_chords_from(value.toString()).value_or(WrittenChords::as_read);
}

ChordNames read_chord_names(const QJsonObject& record) {
    const QJsonValue value = record.value(QStringLiteral("chord_names"));
    return chord_names_from(value.toString()).value_or(ChordNames::letters);
}

QByteArray key_line(const char* key, const QByteArray& value, bool last) {
    return QByteArray("  \"") + key + "\": " + value + (last ? "" : ",") + LINE_END;
}

// JSON's two-character escapes; nullptr where it has none.
const char* short_escape(char16_t c) {
    switch (c) {
    case u'"':
        return "\\\"";
    case u'\\':
        return "\\\\";
    case u'\b':
        return "\\b";
    case u'\f':
        return "\\f";
    case u'\n':
        return "\\n";
    case u'\r':
        return "\\r";
    case u'\t':
        return "\\t";
    default:
        return nullptr;
    }
}

} // namespace

QJsonValue load_settings() {
    QByteArray bytes;
    try {
        // Only a regular file, and only a little of it: a FIFO, a device or a huge file that
        // took the settings' place gives the defaults at once.
        bytes = read_file(settings_read_path(), MAX_SETTINGS_FILE_BYTES);
    } catch (...) {
        return default_record();
    }
    // Qt's reader skips a byte-order mark; this file must not have one.
    if (starts_with_bom(bytes) || !is_valid_utf8(bytes)) {
        return default_record();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return default_record();
    }
    if (document.isObject()) {
        return document.object();
    }
    if (document.isArray()) {
        return document.array();
    }
    return default_record();
}

Settings settings_from_json(const QJsonValue& content) {
    Settings settings;
    if (!content.isObject()) {
        return settings;
    }
    const QJsonObject record = content.toObject();
    settings.lines_per_page =
        read_int(record, QStringLiteral("lines_per_page"), settings.lines_per_page);
    settings.max_characters =
        read_int(record, QStringLiteral("max_characters"), settings.max_characters);
    settings.encoding = read_encoding(record);
    settings.language = read_language(record, settings.language);
    // Only a JSON true turns it on; anything else is the default, off.
    settings.wrap = record.value(QStringLiteral("wrap")).toBool(false);
    settings.chord_names = read_chord_names(record);
    settings.open_folder = record.value(QStringLiteral("open_folder")).toString();
    settings.save_folder = record.value(QStringLiteral("save_folder")).toString();
    settings.save_all_folder = record.value(QStringLiteral("save_all_folder")).toString();
    settings.set_list_folder = record.value(QStringLiteral("set_list_folder")).toString();
    settings.write_chords = read_write_chords(record);
    return settings;
}

QByteArray json_string_literal(QStringView text) {
    static constexpr char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    // UTF-16 units, so a character beyond U+FFFF comes out as its two surrogate escapes.
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        if (const char* escape = short_escape(c)) {
            out += escape;
        } else if (c >= 0x20 && c < 0x7F) { // DEL is escaped too: the file stays printable
            out += static_cast<char>(c);
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += hex[(c >> shift) & 0xF];
            }
        }
    }
    out += '"';
    return out;
}

QByteArray serialize_settings(const Settings& settings) {
    QByteArray out = QByteArray("{") + LINE_END;
    out += key_line("lines_per_page", QByteArray::number(settings.lines_per_page), false);
    out += key_line("max_characters", QByteArray::number(settings.max_characters), false);
    out += key_line("encoding", json_string_literal(settings.encoding), false);
    // The keys after the four are written only when they differ from their default, so a
    // default record stays exactly as it always was.
    QList<std::pair<const char*, QByteArray>> extra;
    if (settings.wrap) {
        extra.append({"wrap", QByteArray("true")});
    }
    if (settings.chord_names != ChordNames::letters) {
        extra.append({"chord_names", json_string_literal(chord_names_name(settings.chord_names))});
    }
    const std::pair<const char*, const QString*> folders[] = {
        {"open_folder", &settings.open_folder},
        {"save_folder", &settings.save_folder},
        {"save_all_folder", &settings.save_all_folder},
        {"set_list_folder", &settings.set_list_folder},
    };
    for (const auto& [key, folder] : folders) {
        const QByteArray literal = json_string_literal(*folder);
        // A folder too long for its share of the file's limit is forgotten rather than
        // making the whole record unreadable.
        if (!folder->isEmpty() && literal.size() <= MAX_REMEMBERED_FOLDER_BYTES) {
            extra.append(std::pair<const char*, QByteArray>(key, literal));
        }
    }
    if (settings.write_chords != WrittenChords::as_read) {
        extra.append(
            {"write_chords", json_string_literal(written_chords_name(settings.write_chords))});
    }
    out += key_line("language", json_string_literal(language_code(settings.language)),
                    extra.isEmpty());
    for (qsizetype i = 0; i < extra.size(); ++i) {
        out += key_line(extra[i].first, extra[i].second, i + 1 == extra.size());
    }
    out += '}';
    return out;
}

void write_settings(const Settings& settings) {
    const QString path = settings_path();
    // The folder may not be there yet; a failure to make it has to be told, with why.
    make_folder(QFileInfo(path).path());
    // The file is the user's own: a link put there on purpose is followed, not replaced.
    write_file_atomic(path, serialize_settings(settings), platform::LinkAtTarget::follow);
}

} // namespace lirovan
