#include "read/decode.h"

#include "text/cp1252.h"
#include "text/text_blocks.h"

#include <algorithm>
#include <optional>

namespace lirovan {

namespace {

// Where a byte sequence stops being valid, as an offset from the start of the file.
struct DecodeFault {
    qsizetype offset = 0;
    QString reason;
};

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

QString hex_byte(unsigned char byte) {
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

QString code_point_name(char32_t code_point) {
    return QStringLiteral("U+") + QString::number(code_point, 16).toUpper().rightJustified(4, u'0');
}

// Length of the sequence a lead byte announces, 0 when the byte cannot lead one.
int sequence_length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

QString invalid_lead_reason(unsigned char lead) {
    if (is_continuation(lead)) {
        return QStringLiteral("unexpected continuation byte %1").arg(hex_byte(lead));
    }
    if (lead == 0xC0 || lead == 0xC1) {
        return QStringLiteral("overlong form (lead byte %1)").arg(hex_byte(lead));
    }
    if (lead <= 0xF7) {
        return QStringLiteral("code point above U+10FFFF (lead byte %1)").arg(hex_byte(lead));
    }
    return QStringLiteral("invalid byte %1").arg(hex_byte(lead));
}

// Overlong forms, surrogates and values past U+10FFFF are all rejected after assembly.
std::optional<QString> code_point_fault(char32_t code_point, int length) {
    static constexpr std::array<char32_t, 5> SMALLEST = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < SMALLEST[length]) {
        return QStringLiteral("overlong form of %1").arg(code_point_name(code_point));
    }
    if (code_point >= 0xD800 && code_point <= 0xDFFF) {
        return QStringLiteral("encoded surrogate %1").arg(code_point_name(code_point));
    }
    if (code_point > 0x10FFFF) {
        return QStringLiteral("code point above U+10FFFF");
    }
    return std::nullopt;
}

// Decodes data[at, end) as strict UTF-8 to out, which it moves past what it wrote, or names
// the first fault; first_high is set to where the first byte that is not ASCII is.
std::optional<DecodeFault> decode_utf8_range(const unsigned char* data, qsizetype at, qsizetype end,
                                             char16_t*& out, qsizetype& first_high) {
    while (at < end) {
        // ASCII in blocks, the most of a song text.
        const qsizetype ascii = blocks::widen_ascii(data + at, end - at, out);
        out += ascii;
        at += ascii;
        if (at == end) {
            break;
        }
        first_high = first_high < 0 ? at : first_high;
        const unsigned char lead = data[at];
        const int length = sequence_length(lead);
        if (length == 0) {
            return DecodeFault{at, invalid_lead_reason(lead)};
        }
        char32_t code_point = lead & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i) {
            if (at + i >= end) {
                return DecodeFault{at, QStringLiteral("truncated sequence at the end")};
            }
            const unsigned char next = data[at + i];
            if (!is_continuation(next)) {
                return DecodeFault{
                    at,
                    QStringLiteral("truncated sequence (byte %1 at offset %2 does not continue it)")
                        .arg(hex_byte(next))
                        .arg(at + i)};
            }
            code_point = (code_point << 6) | (next & 0x3F);
        }
        if (const auto fault = code_point_fault(code_point, length)) {
            return DecodeFault{at, *fault};
        }
        if (QChar::requiresSurrogates(code_point)) {
            *out++ = QChar::highSurrogate(code_point);
            *out++ = QChar::lowSurrogate(code_point);
        } else {
            *out++ = char16_t(code_point);
        }
        at += length;
    }
    return std::nullopt;
}

// Decodes bytes[begin..] as strict UTF-8 into text, or names the first fault. The text is
// sized once for the most units the bytes can give and cut to what they gave. On a fault
// only the ASCII the bytes start with is kept, which any reading of them gives alike, in
// the buffer as it was sized: the caller may read the rest again another way, in place.
std::optional<DecodeFault> decode_utf8(const QByteArray& bytes, qsizetype begin, QString& text) {
    text = QString(bytes.size() - begin, Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    qsizetype first_high = -1;
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (auto fault = decode_utf8_range(data, begin, bytes.size(), out, first_high)) {
        text.truncate(first_high - begin);
        return fault;
    }
    text.truncate(out - start);
    return std::nullopt;
}

char16_t utf16_unit(const QByteArray& bytes, qsizetype at, bool big_endian) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return big_endian ? char16_t((first << 8) | second) : char16_t((second << 8) | first);
}

// Decodes bytes[begin..] as UTF-16; a lone surrogate or an odd byte count is a fault.
std::optional<DecodeFault> decode_utf16(const QByteArray& bytes, qsizetype begin, bool big_endian,
                                        QString& text) {
    if ((bytes.size() - begin) % 2 != 0) {
        return DecodeFault{bytes.size() - 1, QStringLiteral("odd number of bytes")};
    }
    text = QString((bytes.size() - begin) / 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype at = begin; at < bytes.size(); at += 2) {
        const char16_t unit = utf16_unit(bytes, at, big_endian);
        if (QChar::isLowSurrogate(unit)) {
            text = QString();
            return DecodeFault{at, QStringLiteral("low surrogate without a high one")};
        }
        if (QChar::isHighSurrogate(unit)) {
            const bool paired = at + 2 < bytes.size() &&
                                QChar::isLowSurrogate(utf16_unit(bytes, at + 2, big_endian));
            if (!paired) {
                text = QString();
                return DecodeFault{at, QStringLiteral("high surrogate without a low one")};
            }
            *out++ = unit;
            at += 2;
            *out++ = utf16_unit(bytes, at, big_endian);
            continue;
        }
        *out++ = unit;
    }
    return std::nullopt;
}

// Reads bytes as Windows-1252 into text, whose units so far are what as many bytes give.
void decode_cp1252(const QByteArray& bytes, QString& text) {
    qsizetype at = text.size();
    text.resize(bytes.size());
    char16_t* const out = reinterpret_cast<char16_t*>(text.data());
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    while (at < size) {
        at += blocks::widen_ascii(data + at, size - at, out + at);
        if (at < size) {
            const unsigned char byte = data[at];
            const bool high = byte >= 0x80 && byte <= 0x9F;
            out[at++] = high ? CP1252_HIGH[byte - 0x80] : char16_t(byte);
        }
    }
}

[[noreturn]] void fail(const QString& what, const DecodeFault& fault) {
    throw DecodeError(QStringLiteral("%1 at byte offset %2: %3")
                          .arg(what)
                          .arg(fault.offset)
                          .arg(fault.reason)
                          .toStdString(),
                      fault.offset);
}

// A byte-order mark is a promise: bytes that break it fail rather than fall back.
DecodedText decode_utf8_after_mark(const QByteArray& bytes) {
    DecodedText result{QString(), QStringLiteral("UTF-8 met BOM")};
    if (const auto fault = decode_utf8(bytes, 3, result.text)) {
        fail(QStringLiteral("invalid UTF-8 after the byte-order mark"), *fault);
    }
    return result;
}

DecodedText decode_utf16_after_mark(const QByteArray& bytes, bool big_endian) {
    DecodedText result{QString(),
                       big_endian ? QStringLiteral("UTF-16 BE") : QStringLiteral("UTF-16 LE")};
    if (const auto fault = decode_utf16(bytes, 2, big_endian, result.text)) {
        fail(QStringLiteral("invalid %1 after the byte-order mark").arg(result.encoding), *fault);
    }
    return result;
}

} // namespace

DecodedText decode_text(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return decode_utf8_after_mark(bytes);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        return decode_utf16_after_mark(bytes, false);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return decode_utf16_after_mark(bytes, true);
    }
    DecodedText result{QString(), QStringLiteral("UTF-8")};
    if (!decode_utf8(bytes, 0, result.text)) {
        return result;
    }
    // The ASCII start stays as it was read, in the buffer already sized for every byte.
    decode_cp1252(bytes, result.text);
    result.encoding = QStringLiteral("Windows-1252");
    return result;
}

} // namespace lirovan
