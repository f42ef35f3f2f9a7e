#pragma once

// What went wrong with a file, as a kind plus its values, for each program to word.

#include <QLocale>
#include <QString>
#include <stdexcept>

namespace lirovan {

// What went wrong with a file, as a kind plus its values, so that each program can word it in
// its own language; what() of a FileError holds the converter's English wording.
enum class FileFault {
    os_error, // detail: the operating system's own reason
    is_directory,
    not_regular,      // a device, a FIFO, a socket
    symbolic_link,    // an output name that is a link; never followed
    dangling_link,    // a folder to write in that is a link to nothing
    too_large,        // size and limit in bytes
    too_large_stream, // limit in bytes; a stream has no size
    not_text,         // NUL characters
    bad_encoding,     // detail: the encoding its mark announces; size: the byte offset
    source_file,      // an output name that reaches the source, which is never written
};

struct FileProblem {
    FileFault fault = FileFault::os_error;
    QString path;
    QString detail;
    qint64 size = 0;
    qint64 limit = 0;
    QString english; // the converter's wording of detail, when it differs
};

// The English cause without the path, e.g. "is not a regular file".
QString english_cause(const FileProblem& problem);

// The path, in the platform's own separators, and the English cause.
QString english_message(const FileProblem& problem);

// A read or write that failed; what() names the file and the cause, in UTF-8.
class FileError : public std::runtime_error {
public:
    explicit FileError(FileProblem problem);
    const FileProblem& problem() const { return problem_; }

private:
    FileProblem problem_;
};

[[noreturn]] void throw_file_error(FileFault fault, const QString& path, const QString& detail = {},
                                   qint64 size = 0, qint64 limit = 0);

// A size beside its limit in words that cannot read as equal: megabytes with one decimal,
// or bytes when both would round to the same figure.
struct SizeTexts {
    QString size;
    QString limit;
    bool in_bytes = false;
};
SizeTexts sizes_apart(qint64 size, qint64 limit, const QLocale& locale);

// The limit alone, in whole megabytes when it is a whole number of them.
QString limit_text(qint64 limit, const QLocale& locale, bool* in_bytes);

} // namespace lirovan
