#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lirovan::bench {

// A song text of exactly line_count lines (LF after each) that looks like what chord sites
// serve: a title line, metadata, headers, chord lines over lyrics, blank lines, a tab line
// now and then. The same seed always gives the same text.
QString generate_song(qsizetype line_count, quint32 seed = 1);

// Files of about size bytes (never more) for the converter's memory: chord lines alone as
// sites write them (chords with runs of spaces between), blank lines alone, and copies of
// the generated song one after the other.
QByteArray chord_lines_file(qint64 size, quint32 seed = 1);
QByteArray blank_lines_file(qint64 size);
QByteArray repeated_song_file(qint64 size);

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
