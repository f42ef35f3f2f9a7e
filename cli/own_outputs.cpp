/*
 * Recognizes outputs of earlier runs by the end of their name, without opening them, and takes
 * them out of a batch of two or more files.
 */
#include "own_outputs.h"

#include "options.h"
#include "write/output_names.h"

#include <QFileInfo>

namespace lirovan {

bool is_own_output_name(const QString& file) {
    if (file == STANDARD_STREAM) {
        return false;
    }
    const QString name = QFileInfo(file).fileName();
    // The extension is cut off first and letter case counts: Song_YAMAHA.txt matches,
    // song_yamaha.txt does not. The view points into name, which therefore has to be a variable.
    return QStringView(name).left(stem_size(name)).endsWith(u"_YAMAHA");
}

qsizetype drop_own_outputs(QStringList& files) {
    if (files.size() < 2) {
        return 0;
    }
    return files.removeIf(is_own_output_name);
}

QString skipped_outputs_note(qsizetype count) {
    if (count == 1) {
        return QStringLiteral(
            "skipped 1 file that is an output of this program (\u2026_YAMAHA.txt); "
            "name it alone to convert it anyway");
    }
    return QStringLiteral("skipped %1 files that are outputs of this program (\u2026_YAMAHA.txt); "
                          "name one alone to convert it anyway")
        .arg(count);
}

} // namespace lirovan
