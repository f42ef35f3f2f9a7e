#pragma once

#include "layout/options.h"
#include "read/set_list.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lirovan {

inline const QString PROGRAM_NAME = QStringLiteral("lirovan-paginate");

// What stands for standard input as FILE and for standard output as -o PATH.
inline const QString STANDARD_STREAM = QStringLiteral("-");

// The conversion's own choices, and where the converter reads and writes.
struct ConverterOptions {
    PaginationOptions pagination;
    QString encoding = QStringLiteral("cp1252");
    QString output;     // empty: beside each source, or in output_dir
    QString output_dir; // empty: beside each source
    bool json = false;
    QString calibration; // non-empty: write the calibration file there and nothing else
    bool force = false;  // --calibration replaces a file that is not a calibration file
    QStringList files;
    bool number = false;   // -d names start with their place in the order given
    QStringList set_files; // set lists whose songs join files when the run starts
    // Added for set lists and batches; defaults keep a run as it was without them.
    QList<SongChoices> file_choices; // per FILE from a set list, in order; empty for others
    bool replace_numbered = false;   // earlier numbered outputs in DIR are removed
    bool quiet = false;              // errors only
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
