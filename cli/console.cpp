#include "console.h"

#include "file_io.h"
#include "options.h"

namespace lirovan {

void print_line(QIODevice& device, const QString& line) {
    device.write(line.toUtf8() + '\n');
}

void print_error(Console& console, const QString& subject, const QString& message) {
    print_line(console.err, QStringLiteral("%1: %2: %3").arg(PROGRAM_NAME, subject, message));
}

void write_output(Console& console, const QString& target, const QByteArray& bytes) {
    if (target != STANDARD_STREAM) {
        write_file_atomic(target, bytes);
        return;
    }
    if (console.out.write(bytes) != bytes.size()) {
        throw FileError(
            QStringLiteral("standard output: %1").arg(console.out.errorString()).toStdString());
    }
}

} // namespace lirovan
