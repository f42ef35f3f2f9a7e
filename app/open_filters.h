#pragma once

#include "dialogs.h"
#include "texts.h"

#include <QList>

namespace lirovan {

// The open dialog's type list: song texts and ChordPro songs together first, so that
// either opens without changing the list; then ChordPro songs alone; then every file.
QList<FileFilter> open_filters(Language language);

} // namespace lirovan
