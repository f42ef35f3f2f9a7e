#include "console.h"

#include "options.h"
#include "system/file_io.h"
#include "system/platform.h"

namespace lirovan {

void print_line(QIODevice& device, const QString& line) {
    // File names keep the bytes they were given, even those that are not UTF-8.
    device.write(platform::display_bytes(line) + '\n');
}

void print_error(Console& console, const QString& subject, const QString& message) {
    print_line(console.err, QStringLiteral("%1: %2: %3").arg(PROGRAM_NAME, subject, message));
}

void write_standard_output(Console& console, const QByteArray& bytes) {
    // Buffered writes report success; a full disk or a closed pipe shows only at the flush.
    auto* file = qobject_cast<QFileDevice*>(&console.out);
    const bool written = console.out.write(bytes) == bytes.size() && (!file || file->flush());
    if (!written) {
        throw_file_error(FileFault::os_error, QStringLiteral("standard output"),
                         console.out.errorString());
    }
}

} // namespace lirovan
