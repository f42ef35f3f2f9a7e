#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QString>

namespace lirovan {

constexpr int EXIT_ALL_CONVERTED = 0;
constexpr int EXIT_SOME_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// The converter's three standard streams; main() passes the process's own.
struct Console {
    QIODevice& in;
    QIODevice& out;
    QIODevice& err;
};

// One line of text, UTF-8, LF-terminated.
void print_line(QIODevice& device, const QString& line);

// "lirovan-paginate: SUBJECT: MESSAGE" on standard error.
void print_error(Console& console, const QString& subject, const QString& message);

// Writes and flushes bytes to standard output; throws FileError with the reason.
void write_standard_output(Console& console, const QByteArray& bytes);

} // namespace lirovan
