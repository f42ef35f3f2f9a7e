#pragma once

// The keyboard's file: lines with CR LF in Windows-1252 or UTF-8, and what Windows-1252
// could not hold.

#include "text/text_blocks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lirovan {

struct EncodedOutput {
    QByteArray bytes;
    qsizetype replaced = 0;            // characters written as "?"
    qsizetype first_replaced_line = 0; // 1-based; 0 when nothing was replaced
};

// Writes lines, each followed by CR LF, into a buffer sized for them (see
// OutputEncoder::measure), counting what Windows-1252 could not hold. Lines are numbered
// from 1.
class LineWriter {
public:
    LineWriter(bool utf8, char* out) : utf8_(utf8), out_(out) {}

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
    qsizetype number_ = 0;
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

// Where each character that Windows-1252 cannot hold starts in line (UTF-16 indices,
// ascending); a surrogate pair is one character, at the index of its first half.
QList<qsizetype> cp1252_unencodable(const QString& line);

} // namespace lirovan
