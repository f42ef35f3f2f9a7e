#include "options.h"

#include "paginator.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>
#include <stdexcept>

namespace lirovan {

namespace {

struct OptionSet {
    QCommandLineOption lines{{QStringLiteral("l"), QStringLiteral("lines")},
                             QStringLiteral("Lines per page, 6 to 40 (default 16)."),
                             QStringLiteral("N"),
                             QStringLiteral("16")};
    QCommandLineOption chars{{QStringLiteral("c"), QStringLiteral("chars")},
                             QStringLiteral("Maximum characters per line (default 55)."),
                             QStringLiteral("N"),
                             QStringLiteral("55")};
    QCommandLineOption encoding{{QStringLiteral("e"), QStringLiteral("encoding")},
                                QStringLiteral("cp1252 (default) or utf-8."),
                                QStringLiteral("NAME"),
                                QStringLiteral("cp1252")};
    QCommandLineOption no_smart{QStringLiteral("no-smart"),
                                QStringLiteral("Keep typographic quotation marks and dashes.")};
    QCommandLineOption hide_chords{QStringLiteral("hide-chords"),
                                   QStringLiteral("Leave chord lines out.")};
    QCommandLineOption output{
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Where to write (one FILE only); - writes to standard output."),
        QStringLiteral("PATH")};
    QCommandLineOption output_dir{
        {QStringLiteral("d"), QStringLiteral("output-dir")},
        QStringLiteral("Write every output into DIR instead of beside its source."),
        QStringLiteral("DIR")};
    QCommandLineOption json{
        QStringLiteral("json"),
        QStringLiteral("Print each result as one JSON object per line; write no file.")};
    QCommandLineOption calibration{
        QStringLiteral("calibration"),
        QStringLiteral("Write the calibration file (40 numbered lines, always Windows-1252) "
                       "and exit."),
        QStringLiteral("PATH")};
    QCommandLineOption transpose{
        QStringLiteral("transpose"),
        QStringLiteral("Move the chords by N semitones, -11 to 11 (default 0); lyrics stay."),
        QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption spelling{
        QStringLiteral("spelling"),
        QStringLiteral("Accidentals of moved chords: auto (from the key, default), sharps "
                       "or flats."),
        QStringLiteral("NAME"), QStringLiteral("auto")};
    QCommandLineOption sounding{
        QStringLiteral("sounding"),
        QStringLiteral("Show the chords as they sound with the song's capo (adds its fret "
                       "to --transpose).")};
    QCommandLineOption chord_names{
        QStringLiteral("chord-names"),
        QStringLiteral("How the song writes chords: letters (default), letters-extended, "
                       "german (H, B for B flat) or latin (Do Re Mi)."),
        QStringLiteral("NAME"), QStringLiteral("letters")};
};

struct UsageError : std::runtime_error {
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

int whole_number(const QCommandLineParser& parser, const QCommandLineOption& option) {
    const QString value = parser.value(option);
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) {
        throw UsageError(QStringLiteral("--%1: '%2' is not a whole number")
                             .arg(option.names().constLast(), value));
    }
    return number;
}

// The engine owns the range and its message; asking it with an empty text costs nothing.
void check_lines_per_page(int lines_per_page) {
    try {
        paginate_text(QString(), lines_per_page);
    } catch (const PaginationError& error) {
        throw UsageError(QString::fromUtf8(error.what()));
    }
}

QString encoding_name(const QString& value) {
    const QString name = value.toLower();
    if (name != QStringLiteral("cp1252") && name != QStringLiteral("utf-8")) {
        throw UsageError(QStringLiteral("--encoding: '%1' is not cp1252 or utf-8").arg(value));
    }
    return name;
}

int semitones(const QCommandLineParser& parser, const QCommandLineOption& option) {
    const int number = whole_number(parser, option);
    if (number < -11 || number > 11) {
        throw UsageError(QStringLiteral("--transpose: the semitones must be between -11 and 11"));
    }
    return number;
}

Spelling spelling_value(const QString& value) {
    const std::optional<Spelling> spelling = spelling_from(value);
    if (!spelling) {
        throw UsageError(
            QStringLiteral("--spelling: '%1' is not auto, sharps or flats").arg(value));
    }
    return *spelling;
}

ChordNames chord_names_value(const QString& value) {
    const std::optional<ChordNames> names = chord_names_from(value);
    if (!names) {
        throw UsageError(
            QStringLiteral("--chord-names: '%1' is not letters, letters-extended, german or latin")
                .arg(value));
    }
    return *names;
}

// An empty PATH would silently mean "not given"; say so instead.
QString path_value(const QCommandLineParser& parser, const QCommandLineOption& option) {
    const QString value = parser.value(option);
    if (parser.isSet(option) && value.isEmpty()) {
        throw UsageError(QStringLiteral("--%1: the path is empty").arg(option.names().constLast()));
    }
    return value;
}

ConverterOptions read_options(const QCommandLineParser& parser, const OptionSet& set) {
    ConverterOptions options;
    options.lines_per_page = whole_number(parser, set.lines);
    check_lines_per_page(options.lines_per_page);
    options.max_characters = whole_number(parser, set.chars);
    if (options.max_characters < 1) {
        throw UsageError(QStringLiteral("--chars: the maximum must be 1 or more"));
    }
    options.encoding = encoding_name(parser.value(set.encoding));
    options.normalize_smart = !parser.isSet(set.no_smart);
    options.show_chords = !parser.isSet(set.hide_chords);
    options.output = path_value(parser, set.output);
    options.output_dir = path_value(parser, set.output_dir);
    options.json = parser.isSet(set.json);
    options.calibration = path_value(parser, set.calibration);
    options.files = parser.positionalArguments();
    options.transpose = semitones(parser, set.transpose);
    options.spelling = spelling_value(parser.value(set.spelling));
    options.sounding = parser.isSet(set.sounding);
    options.chord_names = chord_names_value(parser.value(set.chord_names));
    return options;
}

std::optional<QString> calibration_conflict(const ConverterOptions& options) {
    if (!options.files.isEmpty()) {
        return QStringLiteral("--calibration writes only the calibration file; leave out FILE");
    }
    if (options.json || !options.output.isEmpty() || !options.output_dir.isEmpty()) {
        return QStringLiteral("--calibration takes its own PATH; leave out --json, -o and -d");
    }
    return std::nullopt;
}

std::optional<QString> conversion_conflict(const ConverterOptions& options) {
    if (options.files.isEmpty()) {
        return QStringLiteral("no FILE given");
    }
    if (options.json && (!options.output.isEmpty() || !options.output_dir.isEmpty())) {
        return QStringLiteral("--json writes no file; leave out -o and -d");
    }
    if (!options.output.isEmpty() && !options.output_dir.isEmpty()) {
        return QStringLiteral("use either -o or -d, not both");
    }
    if (!options.output.isEmpty() && options.files.size() > 1) {
        return QStringLiteral("-o takes one FILE only; use -d for several");
    }
    const qsizetype from_stdin = options.files.count(STANDARD_STREAM);
    if (from_stdin > 1) {
        return QStringLiteral("standard input (-) can be read only once");
    }
    if (from_stdin == 1 && !options.output_dir.isEmpty()) {
        return QStringLiteral("standard input has no file name to use in DIR; use -o");
    }
    return std::nullopt;
}

// Qt names the program as it was started, often a long path; the usage line names it plainly.
QString help_text(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const qsizetype end_of_usage = text.indexOf(u'\n');
    const qsizetype options = text.lastIndexOf(QStringLiteral(" [options]"), end_of_usage);
    if (text.startsWith(QStringLiteral("Usage: ")) && options > 0) {
        text.replace(7, options - 7, PROGRAM_NAME);
    }
    return text;
}

} // namespace

CommandLine parse_command_line(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lays song texts out for the lyrics display of a Yamaha keyboard: "
                       "chord lines stay with their lyrics, headers with what follows them."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version_option = parser.addVersionOption();
    const OptionSet set;
    parser.addOptions({set.lines, set.chars, set.encoding, set.no_smart, set.hide_chords,
                       set.output, set.output_dir, set.json, set.calibration, set.transpose,
                       set.spelling, set.sounding, set.chord_names});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Song text files; - reads standard input."),
                                 QStringLiteral("FILE..."));

    CommandLine command;
    if (!parser.parse(arguments)) {
        command.text = parser.errorText();
        return command;
    }
    if (parser.isSet(help)) {
        return {Action::ShowHelp, {}, help_text(parser)};
    }
    if (parser.isSet(version_option)) {
        return {Action::ShowVersion, {}, PROGRAM_NAME + u' ' + version};
    }
    try {
        command.options = read_options(parser, set);
    } catch (const UsageError& error) {
        command.text = QString::fromUtf8(error.what());
        return command;
    }
    const bool calibrate = parser.isSet(set.calibration);
    const std::optional<QString> conflict =
        calibrate ? calibration_conflict(command.options) : conversion_conflict(command.options);
    if (conflict) {
        command.text = *conflict;
        return command;
    }
    command.action = calibrate ? Action::Calibrate : Action::Convert;
    return command;
}

} // namespace lirovan
