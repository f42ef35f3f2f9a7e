#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lirovan::bench {

// A song text of exactly line_count lines (LF after each) that looks like what chord sites
// serve: a title line, metadata, headers, chord lines over lyrics, blank lines, a tab line
// now and then. The same seed always gives the same text.
QString generate_song(qsizetype line_count, quint32 seed = 1);

// A sheet as one chord site page holds it, of exactly line_count lines: the song's own title
// and artist, a few lines of metadata, sections of chord lines over lyrics, now and then a
// tab block, a tab character in a line or a notice to the reader at the end.
QString chord_sheet(qsizetype line_count, quint32 seed);

// The length in lines of the index-th sheet of a collection: most between 40 and 110
// lines, a few long ones, the longest about 350.
qsizetype chord_sheet_length(int index);

// Files of about size bytes (never more) for the converter's memory: chord lines alone as
// sites write them (chords with runs of spaces between), blank lines alone, and copies of
// the generated song one after the other.
QByteArray chord_lines_file(qint64 size, quint32 seed = 1);
QByteArray blank_lines_file(qint64 size);
QByteArray repeated_song_file(qint64 size);
// The shortest lines a song can have, as many as fit: "a" lines, and pairs of a chord line
// "C" over a lyric "a".
QByteArray one_letter_lines_file(qint64 size);
QByteArray chord_lyric_pairs_file(qint64 size);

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
