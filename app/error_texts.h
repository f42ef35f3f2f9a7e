#pragma once

#include "texts.h"

#include <QString>
#include <exception>

namespace lirovan {

// The cause of a failure in the window's language: "PATH: cause" for what the program words
// itself, the operating system's reason as it gives it, and an exception's own text otherwise.
QString failure_text(Language language, const std::exception& failure);

} // namespace lirovan
