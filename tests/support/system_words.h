#pragma once

// The system's own words for a cause, which the programs pass on as they are: a test matches
// them by their kind, as each system (and each language of Windows) words a cause its own way.

#include <QString>
#include <QtGlobal>

namespace lirovan::test {

enum class SystemCause {
    no_such_file,
    not_a_folder, // a name below a regular file
};

// posix: the words to look for on a POSIX system (strerror's, or the start of them).
inline QString system_words([[maybe_unused]] SystemCause cause,
                            [[maybe_unused]] const char* posix) {
#ifdef Q_OS_WIN
    // ERROR_FILE_NOT_FOUND; Windows calls a name below a file a path not found.
    constexpr int file_not_found = 2;
    constexpr int path_not_found = 3;
    return qt_error_string(cause == SystemCause::no_such_file ? file_not_found : path_not_found);
#else
    return QString::fromUtf8(posix);
#endif
}

} // namespace lirovan::test
