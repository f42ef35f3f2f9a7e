#pragma once

#include <QString>
#include <QStringList>

namespace lirovan::bench {

// A song text of exactly line_count lines (LF after each) that looks like what chord sites
// serve: a title line, metadata, headers, chord lines over lyrics, blank lines, a tab line
// now and then. The same seed always gives the same text.
QString generate_song(qsizetype line_count, quint32 seed = 1);

// One line of at most length characters made by repeating what the line patterns look at.
struct PathologicalKind {
    const char* name;
    QString unit; // repeated to fill the line
    QString head; // in front, so that trimming does not simply remove the run
    QString tail;
};

const QList<PathologicalKind>& pathological_kinds();

QString pathological_line(const PathologicalKind& kind, qsizetype length);

} // namespace lirovan::bench
