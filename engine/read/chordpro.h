#pragma once

// ChordPro songs: telling them from chord-site texts, and turning them into chords over
// lyrics with their headers, page breaks, capo and key.

#include "layout/options.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lirovan {

// How a song file is written: a chord-site text, or ChordPro with inline chords and
// directives.
enum class SourceFormat { text, chordpro };

// A ChordPro song turned into chords over lyrics.
struct ChordProSong {
    // Chords-over-lyrics lines joined by "\n", each chord line opened by CHORD_LINE_MARK and
    // each comment by COMMENT_MARK, which paginate_text reads with stated_lines; a forced
    // page break is a line holding one form feed, honoured with form_feed_breaks_page.
    QString text;
    QString title;      // from the first {title}; empty without one
    QStringList chords; // every chord shown, as placed, in order; annotations not among them
    QString key;        // from the first {key}; empty without one
    int capo = 0;       // from the first {capo}; 0 without one
    qsizetype directives_dropped = 0;
    QStringList dropped_names; // the dropped directives' names, each once, in order
};

// A song file's text as it goes to paginate_text.
struct SongText {
    SourceFormat format = SourceFormat::text;
    QString text;          // the source itself for a plain text
    ChordProSong chordpro; // filled for a ChordPro song only
};

// By the name's extension (.cho, .chopro, .chordpro, .pro), else by the text: a title or
// section-start directive, or inline chords on more than half of the lines that are not
// headers.
bool is_chordpro(const QString& path, const QString& text);

// The first song of a ChordPro text.
ChordProSong chordpro_to_text(const QString& text);

// Every song of a ChordPro text: {new_song} (or {ns}) starts the next one.
QList<ChordProSong> chordpro_songs(const QString& text);

// File-name patterns of ChordPro songs for an open dialog: the extensions above, and .crd,
// which holds ChordPro as often as plain chords over lyrics (its content decides).
QStringList chordpro_name_patterns();

// Converts a ChordPro song, passes any other text through; of several songs, the first.
SongText read_song_text(const QString& path, const QString& text);

// Every song of a file: one for a plain text, one or more for ChordPro.
QList<SongText> read_song_texts(const QString& path, const QString& text);

// What a song's format adds to the options: forced page breaks, the stated line classes,
// and a ChordPro song's {capo} and {key} for the chord options.
void apply_song_format(const SongText& song, PaginationOptions& options);

// The title a song of a set is named by: a ChordPro song's first {title}, else its file's
// name without the extension, numbered from the second song on as its output is ("Book_2").
// place: which song of the file, from 0.
QString set_song_title(const QString& path, const QString& text, qsizetype place = 0);

// The keyboard lists .txt files: a ChordPro song's output is NAME_YAMAHA.txt whatever its
// extension; a plain text keeps default_output_path. The song at place (from 0) of a file
// that holds several gets NAME_2_YAMAHA.txt, NAME_3_YAMAHA.txt, ...
QString song_output_path(const QString& source_path, SourceFormat format, qsizetype place = 0);

} // namespace lirovan
