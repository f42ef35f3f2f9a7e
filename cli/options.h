#pragma once

#include "chords/chords.h"

#include <QString>
#include <QStringList>

namespace lirovan {

inline const QString PROGRAM_NAME = QStringLiteral("lirovan-paginate");

// What stands for standard input as FILE and for standard output as -o PATH.
inline const QString STANDARD_STREAM = QStringLiteral("-");

struct ConverterOptions {
    int lines_per_page = 16;
    int max_characters = 55;
    QString encoding = QStringLiteral("cp1252");
    bool normalize_smart = true;
    bool show_chords = true;
    QString output;     // empty: beside each source, or in output_dir
    QString output_dir; // empty: beside each source
    bool json = false;
    QString calibration; // non-empty: write the calibration file there and nothing else
    QStringList files;
    bool number = false;   // -d names start with their place in the order given
    QStringList set_files; // set lists whose songs join files when the run starts
    bool wrap = false;     // cut over-long lines, chord lines with their lyrics
    int wrap_indent = 2;   // spaces before each continuation piece
    int transpose = 0;     // semitones, -11 to 11
    Spelling spelling = Spelling::automatic;
    bool sounding = false;
    ChordNames chord_names = ChordNames::letters;
};

enum class Action { Convert, Calibrate, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
    Action action = Action::UsageError;
    ConverterOptions options;
    QString text; // the help text, the version line or what is wrong with the usage
};

// arguments includes the program name first, as QCoreApplication::arguments() gives it.
CommandLine parse_command_line(const QStringList& arguments, const QString& version);

} // namespace lirovan
