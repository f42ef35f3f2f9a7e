#pragma once

// Song file bytes to text: a byte-order mark is a promise, UTF-8 is taken when it is valid,
// and anything else is Windows-1252.

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <string>

namespace lirovan {

// A song file's bytes that cannot be read as the encoding their mark announces; what()
// names the encoding, the fault and its byte offset from the start of the file (from 0).
class DecodeError : public std::runtime_error {
public:
    DecodeError(const std::string& what, qint64 offset)
        : std::runtime_error(what), offset_(offset) {}

    // Where in the bytes the encoding broke.
    qint64 offset() const { return offset_; }

private:
    qint64 offset_ = 0;
};

struct DecodedText {
    QString text;
    QString encoding; // "UTF-8 met BOM", "UTF-8", "Windows-1252", "UTF-16 LE" or "UTF-16 BE"
};

DecodedText decode_text(const QByteArray& bytes);

} // namespace lirovan
