#include "calibrate.h"

#include "layout/calibration.h"
#include "options.h"
#include "system/file_io.h"
#include "write/encode.h"

#include <QDir>

namespace lirovan {

int write_calibration(const QString& path, Console& console) {
    // Always Windows-1252: the file must read the same on every instrument.
    const QByteArray bytes = encode_output(calibration_lines(), QStringLiteral("cp1252"));
    try {
        write_output(console, path, bytes);
    } catch (const FileError& error) {
        print_error(console, QStringLiteral("--calibration"), english_message(error.problem()));
        return EXIT_SOME_FAILED;
    }
    if (path != STANDARD_STREAM) {
        print_line(console.out, QDir::toNativeSeparators(path));
    }
    return EXIT_ALL_CONVERTED;
}

} // namespace lirovan
