#pragma once

// Forced page breaks (a converted ChordPro song's {new_page}): each piece between them laid
// out on its own.

#include "layout/paginator.h"

#include <functional>

namespace lirovan {

// paginate_text for a text whose form feeds are forced page breaks: each piece between them
// is laid out on its own, and the next piece with any line starts on a new page. A break at
// the top of a page adds nothing.
// lay_out pages one piece.
PaginationResult
paginate_with_page_breaks(const QString& text, const PaginationOptions& options,
                          const std::function<PaginationResult(const QString&)>& lay_out);

} // namespace lirovan
