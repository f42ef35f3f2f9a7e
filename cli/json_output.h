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

// One song of the file: its text, its layout under its own options, and the figures of a walk
// over that layout.
struct JsonSong {
    const SongText& song;
    const SongLayout& layout;
    const PaginationOptions& options;
    const PaginationResult& figures;
};

struct JsonSource {
    QString file;
    QString encoding;
    bool wrap = false; // the run's --wrap: only then are wrapped lines counted
};

// Writes the object for songs (the first at the top, all of them under "songs" when there are
// several), ending with a line feed, a piece at a time to write.
void write_json(const JsonSource& source, const QList<JsonSong>& songs,
                const std::function<void(const QByteArray&)>& write);

} // namespace lirovan
