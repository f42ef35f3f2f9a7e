#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace lirovan {

// A read or write that failed; what() names the file and the cause, in UTF-8.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QByteArray read_file(const QString& path);

// Creates the folder and any missing parents; a folder that is already there is fine.
void make_folder(const QString& path);

// Replaces path with bytes atomically: on failure the earlier file stays whole.
void write_file_atomic(const QString& path, const QByteArray& bytes);

} // namespace lirovan
