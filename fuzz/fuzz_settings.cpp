// Settings file bytes through the reader, the writer and the reader again.
//
// The four values a file yields must survive being written and read back, both in
// memory and through the real settings file, and no input may make the reader throw.

#include "check.h"
#include "settings.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace lirovan::fuzz {
namespace {

const QByteArray BYTE_ORDER_MARK("\xEF\xBB\xBF");

QJsonValue parse(const QByteArray& bytes, bool& is_object) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    is_object = error.error == QJsonParseError::NoError && document.isObject();
    if (document.isArray()) {
        return document.array();
    }
    return is_object ? QJsonValue(document.object()) : QJsonValue();
}

bool is_utf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

Settings read_values(const QJsonValue& value) {
    try {
        return settings_from_json(value);
    } catch (...) {
        fail("settings_from_json threw");
    }
}

Settings load_values() {
    try {
        return read_values(load_settings());
    } catch (...) {
        fail("load_settings threw");
    }
}

void store(const QByteArray& bytes) {
    QFile file(settings_path());
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot set up the file");
    check(file.write(bytes) == bytes.size(), "cannot set up the file");
}

// The written form keeps the four keys in their order and stays plain ASCII.
void check_form(const QByteArray& written) {
    for (const char byte : written) {
        check(static_cast<unsigned char>(byte) < 0x80, "the settings file is not ASCII");
    }
    check(written.startsWith('{') && written.endsWith('}'), "no braces around the record");
    const qsizetype lines = written.indexOf("\"lines_per_page\"");
    const qsizetype chars = written.indexOf("\"max_characters\"");
    const qsizetype encoding = written.indexOf("\"encoding\"");
    const qsizetype language = written.indexOf("\"language\"");
    check(lines >= 0 && lines < chars && chars < encoding && encoding < language,
          "the keys are missing or out of order");
}

void check_round_trip(const Settings& values) {
    const QByteArray written = serialize_settings(values);
    check_form(written);
    bool is_object = false;
    const QJsonValue reread = parse(written, is_object);
    check(is_object, "the written record is no JSON object");
    check(read_values(reread) == values, "values changed on the way through the writer");

    try {
        write_settings(values);
    } catch (...) {
        fail("write_settings threw in a writable folder");
    }
    check(load_values() == values, "values changed on the way through the file");
}

void run(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    bool is_object = false;
    const Settings direct = read_values(parse(bytes, is_object));
    check_round_trip(direct);

    store(bytes);
    const Settings loaded = load_values();
    if (bytes.size() > MAX_SETTINGS_FILE_BYTES) {
        // Only a little of the file is read: a larger one gives the defaults.
        check(loaded == Settings{}, "an oversized file was not refused");
    } else if (bytes.startsWith(BYTE_ORDER_MARK)) {
        check(loaded == Settings{}, "a file with a byte-order mark was not refused");
    } else if (is_object && is_utf8(bytes)) {
        check(loaded == direct, "the file gives other values than its bytes");
    }
    check_round_trip(loaded);
}

} // namespace
} // namespace lirovan::fuzz

// Every settings file goes to a private folder that lives as long as the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir folder;
    lirovan::fuzz::check(folder.isValid(), "no temporary folder");
    qputenv("LOCALAPPDATA", QFile::encodeName(folder.path()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lirovan::fuzz::run(data, size);
    return 0;
}
