/*
 * Turns a FileProblem into the English sentence a FileError carries. The fault picks the wording
 * and decides what the other fields mean; the path goes in front, and the result becomes what(),
 * while the problem itself stays with the exception. A known size is shown beside its limit in
 * megabytes, or in bytes where rounding would hide the difference.
 */
#include "system/file_error.h"

#include "system/platform.h"

#include <QDir>

namespace lirovan {

namespace {

constexpr qint64 MEBIBYTE = 1024 * 1024;

QString megabytes(qint64 bytes, const QLocale& locale) {
    return bytes % MEBIBYTE == 0 ? locale.toString(bytes / MEBIBYTE)
                                 : locale.toString(double(bytes) / MEBIBYTE, 'f', 1);
}

QString too_large_cause(const FileProblem& problem) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // decode_song_bytes reports this fault with size 0, so only the limit can be named.
    if (problem.fault == FileFault::too_large_stream) {
        bool bytes = false;
        const QString limit = limit_text(problem.limit, english, &bytes);
        return QStringLiteral("is too large for a song text (more than %1 %2)")
            .arg(limit, bytes ? QStringLiteral("bytes") : QStringLiteral("MB"));
    }
    const SizeTexts sizes = sizes_apart(problem.size, problem.limit, english);
    const QString unit = sizes.in_bytes ? QStringLiteral("bytes") : QStringLiteral("MB");
    return QStringLiteral("is too large for a song text (%1 %2; the limit is %3 %2)")
        .arg(sizes.size, unit, sizes.limit);
}

} // namespace

QString english_cause(const FileProblem& problem) {
    switch (problem.fault) {
    case FileFault::os_error:
        return problem.detail;
    case FileFault::is_directory:
        return QStringLiteral("is a directory");
    case FileFault::not_regular:
        return QStringLiteral("is not a regular file");
    case FileFault::symbolic_link:
        return QStringLiteral("is a symbolic link; not written");
    case FileFault::dangling_link:
        return QStringLiteral("is a symbolic link whose target is missing");
    case FileFault::too_large:
    case FileFault::too_large_stream:
        return too_large_cause(problem);
    case FileFault::not_text:
        return QStringLiteral("is not a text file (it holds NUL characters)");
    case FileFault::bad_encoding:
        // For this fault size holds a byte offset and detail the encoding's name; the decoder's
        // own sentence, when there is one, takes precedence.
        return problem.english.isEmpty()
                   ? QStringLiteral("invalid %1 after the byte-order mark at byte offset %2")
                         .arg(problem.detail)
                         .arg(problem.size)
                   : problem.english;
    case FileFault::source_file:
        return QStringLiteral("is the song's source file, which is never written");
    }
    return problem.detail;
}

QString english_message(const FileProblem& problem) {
    return QDir::toNativeSeparators(problem.path) + QStringLiteral(": ") + english_cause(problem);
}

// The base class is built before the members, so the message is read from problem before problem
// is moved into problem_.
FileError::FileError(FileProblem problem)
    : std::runtime_error(platform::display_bytes(english_message(problem)).toStdString()),
      problem_(std::move(problem)) {}

void throw_file_error(FileFault fault, const QString& path, const QString& detail, qint64 size,
                      qint64 limit) {
    throw FileError(FileProblem{fault, path, detail, size, limit, {}});
}

// Only a limit below one mebibyte is given in bytes: in English 1000 reads "1,000", while 1572864
// becomes "1.5" megabytes.
QString limit_text(qint64 limit, const QLocale& locale, bool* in_bytes) {
    *in_bytes = limit % MEBIBYTE != 0 && limit < MEBIBYTE;
    return *in_bytes ? locale.toString(limit) : megabytes(limit, locale);
}

SizeTexts sizes_apart(qint64 size, qint64 limit, const QLocale& locale) {
    const QString size_mb = locale.toString(double(size) / MEBIBYTE, 'f', 1);
    const QString limit_mb = locale.toString(double(limit) / MEBIBYTE, 'f', 1);
    // A size of 1048577 against a limit of 1048576 gives "1.0" twice, so both are written in
    // bytes; so is a limit under a tenth of a mebibyte, too small for one decimal.
    if (size_mb == limit_mb || limit < MEBIBYTE / 10) {
        return {locale.toString(size), locale.toString(limit), true};
    }
    return {size_mb, megabytes(limit, locale), false};
}

} // namespace lirovan
