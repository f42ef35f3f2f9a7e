#include "codec.h"

#include "text_blocks.h"

#include <algorithm>
#include <array>
#include <optional>

namespace lirovan {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Where a byte sequence stops being valid, as an offset from the start of the file.
struct DecodeFault {
    qsizetype offset = 0;
    QString reason;
};

// Bytes 0x80 to 0x9F of Windows-1252; the rest of the code page equals Latin-1.
// The five bytes the code page leaves undefined read as U+FFFD.
constexpr std::array<char16_t, 32> CP1252_HIGH = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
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

std::optional<char> cp1252_byte(char32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
        return static_cast<char>(code_point);
    }
    for (std::size_t i = 0; i < CP1252_HIGH.size(); ++i) {
        if (CP1252_HIGH[i] == code_point && code_point != REPLACEMENT_CHARACTER) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

char* write_utf8(char* out, char32_t code_point) {
    if (code_point < 0x80) {
        *out++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code_point >> 6));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code_point >> 12));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code_point >> 18));
        *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

// Walks a line by code points so that a surrogate pair counts, and is replaced, as one.
// A lone surrogate (possible in a QString, never in a decoded file) is held by neither
// encoding.
template <typename Visit> void for_each_code_point(QStringView line, Visit visit) {
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = line[i].unicode();
        if (unit < 0x80) {
            visit(char32_t(unit), false);
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 1 < size && line[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(unit, line[i + 1].unicode()), false);
            ++i;
            continue;
        }
        visit(char32_t(unit), QChar::isSurrogate(unit));
    }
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

OutputEncoder::OutputEncoder(const QString& encoding)
    : utf8_(encoding == QStringLiteral("utf-8")), writer_(utf8_, nullptr) {}

// A bound from the line's length alone, so that measuring costs nothing: no UTF-16 unit
// takes more than three bytes in UTF-8 (a surrogate pair four for its two), and none more
// than one in Windows-1252. The pages past what is written are never touched, so they
// cost no memory.
void OutputEncoder::measure(QStringView line) {
    measure(1, line.size());
}

void OutputEncoder::measure(qsizetype lines, qsizetype units) {
    line_count_ += lines;
    size_ += bound(lines, units);
}

void OutputEncoder::start() {
    // No line at all is still one line end.
    bytes_ = QByteArray(line_count_ == 0 ? 2 : size_, Qt::Uninitialized);
    char* out = bytes_.data();
    if (line_count_ == 0) {
        out[0] = '\r';
        out[1] = '\n';
        out += 2;
    }
    writer_ = LineWriter(utf8_, out);
}

void LineWriter::write_rest(QStringView rest) {
    const qsizetype replaced_before = replaced_;
    for_each_code_point(rest, [this](char32_t code_point, bool lone_surrogate) {
        if (utf8_ && !lone_surrogate) {
            out_ = write_utf8(out_, code_point);
            return;
        }
        const std::optional<char> byte = lone_surrogate ? std::nullopt : cp1252_byte(code_point);
        *out_++ = byte.value_or('?');
        replaced_ += byte ? 0 : 1;
    });
    if (replaced_ > replaced_before && replaced_before == 0) {
        first_replaced_line_ = number_;
    }
}

EncodedOutput OutputEncoder::finish() {
    bytes_.truncate(writer_.end() - bytes_.constData());
    return {std::move(bytes_), writer_.replaced(), writer_.first_replaced_line()};
}

QByteArray encode_output(const QStringList& lines, const QString& encoding) {
    return encode_output_checked(lines, encoding).bytes;
}

EncodedOutput encode_output_checked(const QStringList& lines, const QString& encoding) {
    OutputEncoder encoder(encoding);
    for (const QString& line : lines) {
        encoder.measure(line);
    }
    encoder.start();
    for (const QString& line : lines) {
        encoder.write(line);
    }
    return encoder.finish();
}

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

QList<qsizetype> cp1252_unencodable(const QString& line) {
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const qsizetype start = i;
        char32_t code_point = line[i].unicode();
        if (code_point < 0x80) {
            continue;
        }
        if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            code_point = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        }
        // The encoder's own rule, so that the marks match the "?" it writes; a lone
        // surrogate is held by no encoding.
        const bool lone_surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
        if (lone_surrogate || !cp1252_byte(code_point)) {
            positions.append(start);
        }
    }
    return positions;
}

} // namespace lirovan
