#pragma once

// The message of the FileError a call throws, or an empty text when it throws none.

#include "system/file_io.h"

#include <QString>

namespace file_error {

inline QString message_of(const auto& call) {
    try {
        call();
    } catch (const lirovan::FileError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace file_error
