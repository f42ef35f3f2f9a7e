#pragma once

// Whether two names reach one file.

#include <QString>

namespace lirovan {

// True when both paths reach one existing file, whatever the spelling, links included.
bool same_file(const QString& first, const QString& second);

} // namespace lirovan
