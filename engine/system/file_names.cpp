#include "system/platform.h"

// How names travel between the file system's bytes and Qt's strings, the same on every
// platform.

namespace lirovan::platform {

namespace {

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none.
int utf8_sequence(const QByteArray& bytes, qsizetype i, char32_t& code_point) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char first = at(i);
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (first < 0x80) {
        code_point = first;
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        length = 2, value = first & 0x1F, minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, value = first & 0x0F, minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, value = first & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (at(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    code_point = value;
    return length;
}

bool is_carried_byte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

} // namespace

QString decode_name(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code_point = 0;
        const int length = utf8_sequence(bytes, i, code_point);
        if (length == 0) {
            name.append(QChar(char16_t(0xDC00 | static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        // Not QString::fromUcs4: it takes U+FEFF at the start for a byte-order mark and drops it.
        if (QChar::requiresSurrogates(code_point)) {
            name.append(QChar(QChar::highSurrogate(code_point)));
            name.append(QChar(QChar::lowSurrogate(code_point)));
        } else {
            name.append(QChar(char16_t(code_point)));
        }
        i += length;
    }
    return name;
}

QByteArray encode_name(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype run_start = 0;
    // Runs of ordinary text go through Qt's encoder; a carried byte is put back as it was.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        const bool after_high = i > 0 && name[i - 1].isHighSurrogate();
        if (is_carried_byte(unit) && !after_high) {
            bytes += name.mid(run_start, i - run_start).toUtf8();
            bytes += static_cast<char>(unit & 0xFF);
            run_start = i + 1;
        }
    }
    bytes += name.mid(run_start).toUtf8();
    return bytes;
}

QString partial_name_prefix(const QString& file_name) {
    // Room for the dot, ".partial-" and the random part within a folder entry's 255 bytes.
    constexpr qsizetype room = 200;
    QString kept = file_name;
    while (encode_name(kept).size() > room) {
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() &&
                          kept[kept.size() - 2].isHighSurrogate()
                      ? 2
                      : 1);
    }
    return QStringLiteral(".") + kept + QStringLiteral(".partial-");
}

} // namespace lirovan::platform
