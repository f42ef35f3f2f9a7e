/*
 * Pairs translated names with patterns for the open dialog; the ChordPro patterns are joined by
 * spaces once and serve two entries.
 */
#include "open_filters.h"

#include "read/chordpro.h"

namespace lirovan {

QList<FileFilter> open_filters(Language language) {
    const QString chordpro = chordpro_name_patterns().join(u' ');
    return {
        {text(language, TextKey::text_files), QStringLiteral("*.txt ") + chordpro},
        {text(language, TextKey::chordpro_files), chordpro},
        {text(language, TextKey::all_files), QStringLiteral("*.*")},
    };
}

} // namespace lirovan
