#pragma once

// The JSON form of a file's songs, one object on one line, written out as it is made: a long
// song's lines are never all held as JSON values or as one document.

#include "layout/paginator.h"
#include "read/chordpro.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace lirovan {

// One song of the file: its text and its layout under its own options.
struct JsonSong {
    const SongText& song;
    const SongLayout& layout;
    const PaginationOptions& options;
};

struct JsonSource {
    QString file;
    QString encoding;
    bool wrap = false; // the run's --wrap: only then are wrapped lines counted
};

// Writes the object for songs (the first at the top, all of them under "songs" when there are
// several), ending with a line feed, a piece at a time to write. Returns each song's figures,
// gathered by the walk that wrote its lines.
QList<PaginationResult> write_json(const JsonSource& source, const QList<JsonSong>& songs,
                                   const std::function<void(const QByteArray&)>& write);

} // namespace lirovan
