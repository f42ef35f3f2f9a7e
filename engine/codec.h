#pragma once

#include "text_blocks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <stdexcept>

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

struct EncodedOutput {
    QByteArray bytes;
    qsizetype replaced = 0;            // characters written as "?"
    qsizetype first_replaced_line = 0; // 1-based; 0 when nothing was replaced
};

DecodedText decode_text(const QByteArray& bytes);

// Writes lines, each followed by CR LF, from a place in a buffer sized for them (see
// OutputEncoder::measure), counting what Windows-1252 could not hold. Lines are numbered
// from first_number + 1.
class LineWriter {
public:
    LineWriter(bool utf8, char* out, qsizetype first_number = 0)
        : utf8_(utf8), out_(out), number_(first_number) {}

    // Inline, as it runs once for every line of a file far larger than a song.
    void write(QStringView line) {
        ++number_;
        // ASCII is the same byte in both encodings, and most lines are nothing else.
        char* out = out_;
        const qsizetype ascii = blocks::narrow_ascii(line.utf16(), line.size(), out);
        out += ascii;
        if (ascii < line.size()) {
            out_ = out;
            write_rest(line.sliced(ascii));
            out = out_;
        }
        out[0] = '\r';
        out[1] = '\n';
        out_ = out + 2;
    }

    char* end() const { return out_; }
    qsizetype replaced() const { return replaced_; }
    qsizetype first_replaced_line() const { return first_replaced_line_; }

private:
    // What follows the line's ASCII start, character by character.
    void write_rest(QStringView rest);

    bool utf8_;
    char* out_;
    qsizetype number_;
    qsizetype replaced_ = 0;
    qsizetype first_replaced_line_ = 0;
};

// Encodes lines, each followed by CR LF, into a buffer sized once: every line is measured
// first (by its length), then written, and the buffer is cut to what was written.
// encode_output_checked is this over a line list.
class OutputEncoder {
public:
    explicit OutputEncoder(const QString& encoding);
    void measure(QStringView line);
    // The same as measuring that many lines of that many UTF-16 units in all.
    void measure(qsizetype lines, qsizetype units);
    void start();
    void write(QStringView line) { writer_.write(line); }
    EncodedOutput finish();

    bool utf8() const { return utf8_; }
    // The most bytes that many lines of that many UTF-16 units in all can take.
    qsizetype bound(qsizetype lines, qsizetype units) const {
        return (utf8_ ? 3 : 1) * units + 2 * lines;
    }

private:
    bool utf8_;
    qsizetype size_ = 0;
    qsizetype line_count_ = 0;
    QByteArray bytes_;
    LineWriter writer_;
};

// CR LF after every line; "utf-8" selects UTF-8, anything else Windows-1252.
QByteArray encode_output(const QStringList& lines, const QString& encoding);

// The same, with what Windows-1252 could not hold.
EncodedOutput encode_output_checked(const QStringList& lines, const QString& encoding);

// "song.txt" -> "song_YAMAHA.txt", in the source's folder. Windows and POSIX paths alike:
// the name starts after the last "/" or "\", and the folder part is kept as it was written.
QString default_output_path(const QString& source_path);

// How much of a file name (no folder) is its stem: up to its last dot, leading dots being
// part of the stem.
qsizetype stem_size(QStringView name);

// Where each character that Windows-1252 cannot hold starts in line (UTF-16 indices,
// ascending); a surrogate pair is one character, at the index of its first half.
QList<qsizetype> cp1252_unencodable(const QString& line);

} // namespace lirovan
