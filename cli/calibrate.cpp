#include "calibrate.h"

#include "layout/calibration.h"
#include "options.h"
#include "system/file_io.h"
#include "write/encode.h"

#include <QDir>

namespace lirovan {

namespace {

// What the name holds just before it is replaced is not a calibration file.
struct NotCalibration {};

// --calibration song.txt is a slip far more often than a wish: only an earlier calibration
// file, byte for byte, is replaced unasked.
void refuse_unless_calibration(const QString& path, const QByteArray& calibration,
                               const platform::FileIdentity& existing) {
    try {
        const platform::FileBytes there = platform::read_regular_file(path, calibration.size());
        if (there.identity == existing && there.bytes == calibration) {
            return;
        }
    } catch (const FileError&) {
        // Larger than the calibration text, or unreadable: not one to replace unasked.
    }
    throw NotCalibration{};
}

} // namespace

int write_calibration(const QString& path, bool force, Console& console) {
    // Always Windows-1252: the file must read the same on every instrument.
    const QByteArray bytes = encode_output(calibration_lines(), QStringLiteral("cp1252"));
    try {
        if (path == STANDARD_STREAM) {
            write_standard_output(console, bytes);
        } else {
            write_file_atomic(path, bytes, platform::LinkAtTarget::refuse,
                              [&](const platform::FileIdentity& existing) {
                                  if (!force) {
                                      refuse_unless_calibration(path, bytes, existing);
                                  }
                              });
        }
    } catch (const FileError& error) {
        print_error(console, QStringLiteral("--calibration"), english_message(error.problem()));
        return EXIT_SOME_FAILED;
    } catch (const NotCalibration&) {
        print_error(console, QStringLiteral("--calibration"),
                    QDir::toNativeSeparators(path) +
                        QStringLiteral(": is not a calibration file; not replaced (--force "
                                       "replaces it)"));
        return EXIT_SOME_FAILED;
    }
    if (path != STANDARD_STREAM) {
        print_line(console.out, QDir::toNativeSeparators(path));
    }
    return EXIT_ALL_CONVERTED;
}

} // namespace lirovan
