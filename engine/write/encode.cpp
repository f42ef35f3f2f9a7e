#include "write/encode.h"

#include "text/cp1252.h"

#include <optional>

namespace lirovan {

namespace {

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

} // namespace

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
