#pragma once

// What the converter says when memory runs out, and the line it is ready to say at once
// when an allocation fails where nothing can catch it.

#include <QString>
#include <optional>

namespace lirovan {

// "not enough memory to convert this file (60 MB)"; without a size when none is known.
QString out_of_memory_reason(std::optional<qint64> size);

// The line to write when an allocation fails from now on, made while memory is still there:
// then the converter removes its partial files, writes it and ends with exit status 1.
void prepare_out_of_memory_line(const QString& line);

} // namespace lirovan
