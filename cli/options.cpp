/*
 * Turns the argument list into a CommandLine: either options that agree with each other, or a text
 * to show together with the action that goes with it. parse_command_line registers an OptionSet
 * with Qt's parser, lets read_options convert and check the values, and then asks one of the two
 * conflict functions whether the combination makes sense. A bad value travels as a UsageError
 * exception and a bad combination as an optional message; both end up as the text of the
 * CommandLine. Nothing here reads a song, writes a file or prints.
 */
#include "options.h"

#include "layout/paginator.h"
#include "set_list_run.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace lirovan {

namespace {

// The options this program adds to Qt's own help and version. One object serves both to register
// them and to look them up afterwards, since the parser finds an option by its names. A new member
// also has to be passed to addOptions in parse_command_line and read in read_options, or it has no
// effect.
struct OptionSet {
    // The short name stands first and the long one last; error messages take the last name, so
    // swapping them would print --l instead of --lines. The default is text and passes through the
    // same check as a typed value.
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
    QCommandLineOption no_comments{
        QStringLiteral("no-comments"),
        QStringLiteral("Leave out a ChordPro song's comments ({comment}, {ci}, ...), which are "
                       "otherwise shown as cues opened by \"* \".")};
    // The options that take a path have no default value: one that is left out gives an empty
    // string, which ConverterOptions treats as not given.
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
    QCommandLineOption force{
        QStringLiteral("force"),
        QStringLiteral("With --calibration: replace PATH even when it is not a calibration "
                       "file.")};
    // Repeated uses are kept, in order, because read_options asks for values(); value() would
    // return the last one alone.
    QCommandLineOption set{
        QStringLiteral("set"),
        QStringLiteral("Convert the songs a set list names, in its order: one path per line, "
                       "relative to the set list's folder, each optionally followed by its own "
                       "choices after bars (Opening.txt | transpose -2 | sounding | "
                       "chord-names german), which replace the command line's for that song; "
                       "song N takes only the N-th song of a file that holds several. "
                       "# alone or before a space starts a comment, and so does # before "
                       "anything that names no file. May be given more than once; the songs "
                       "then follow on."),
        QStringLiteral("FILE")};
    QCommandLineOption number{
        QStringLiteral("number"),
        QStringLiteral("With -d: start each name with its place in the order given (01, 02, "
                       "...; three digits from 100 songs), so that the keyboard lists the "
                       "songs in that order. With --set or --number, names are made safe for "
                       "a FAT or exFAT USB stick and end in .txt.")};
    QCommandLineOption wrap{QStringLiteral("wrap"),
                            QStringLiteral("Cut lines longer than --chars at word boundaries; a "
                                           "chord line is cut with its lyric, every chord kept "
                                           "above its syllable.")};
    QCommandLineOption wrap_indent{
        QStringLiteral("wrap-indent"),
        QStringLiteral("Spaces before each continuation of a cut line, 0 up to less than "
                       "--chars (default 2)."),
        QStringLiteral("N"), QStringLiteral("2")};
    QCommandLineOption transpose{
        QStringLiteral("transpose"),
        QStringLiteral("Move the chords by N semitones, -12 to 12 (default 0; 12 is an "
                       "octave, no change); lyrics stay."),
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
    QCommandLineOption replace_numbered{
        QStringLiteral("replace-numbered"),
        QStringLiteral("With --number: remove the numbered files an earlier run wrote into DIR "
                       "for these songs under other numbers (NN Title_YAMAHA.txt), once every "
                       "song is written. Without it, such files stop the run before anything "
                       "is written.")};
    QCommandLineOption quiet{
        QStringLiteral("quiet"),
        QStringLiteral("Print errors only: no warnings, no summary, no list of written files.")};
    QCommandLineOption chord_names{
        QStringLiteral("chord-names"),
        QStringLiteral("How the song writes chords: letters (default), letters-extended, "
                       "german (H, B for B flat) or latin (Do Re Mi)."),
        QStringLiteral("NAME"), QStringLiteral("letters")};
    // There is no default value, as no accepted name means "as the song writes them";
    // written_chords_value tells an absent option by isSet instead.
    QCommandLineOption write_chords{
        QStringLiteral("write-chords"),
        QStringLiteral("Write every chord of a chord line, after any transposition, as letters, "
                       "latin, german or nashville (degrees of the key: 1 4 5 6m); default: as "
                       "the song writes them."),
        QStringLiteral("NAME")};
};

// Carries the message from a value check up to parse_command_line, which catches it. The text is
// stored as UTF-8 and read back with fromUtf8, so accented letters in a quoted value survive the
// trip.
struct UsageError : std::runtime_error {
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Digits with an optional sign; a number of them too large for an int is out of range, not
// "not a whole number".
bool is_whole_number(const QString& value) {
    // One sign at most is taken off: -12 leaves 12, while --5 leaves -5 and fails on the second
    // sign.
    const QString digits = value.startsWith(u'-') || value.startsWith(u'+') ? value.mid(1) : value;
    // The empty check is needed because all_of is true for an empty range, so a lone + or an empty
    // value would otherwise pass. Comparing with 0 to 9 admits ASCII digits alone; QChar::isDigit
    // would let digits of other scripts through.
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Reads an option's value, or its default when absent, as a whole number from low to high, both
// included. Anything else throws a UsageError that names the option, so callers can use the result
// unchecked.
int number_in_range(const QCommandLineParser& parser, const QCommandLineOption& option, int low,
                    int high) {
    // Spaces around the number are forgiven; the "not a whole number" message still quotes the
    // value as typed.
    const QString value = parser.value(option).trimmed();
    const QString name = option.names().constLast();
    if (!is_whole_number(value)) {
        throw UsageError(
            QStringLiteral("--%1: '%2' is not a whole number").arg(name, parser.value(option)));
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    // After the digit check toInt can fail only by overflow. 99999999999 therefore gets the range
    // message, which quotes the text because number holds no usable value then.
    if (!ok || number < low || number > high) {
        throw UsageError(QStringLiteral("--%1 must be between %2 and %3 (got %4)")
                             .arg(name)
                             .arg(low)
                             .arg(high)
                             .arg(value));
    }
    return number;
}

// Accepts the two names in any letter case and returns the lower-case form: UTF-8 becomes utf-8,
// so later code has just two exact strings to tell apart.
QString encoding_name(const QString& value) {
    const QString name = value.toLower();
    if (name != QStringLiteral("cp1252") && name != QStringLiteral("utf-8")) {
        throw UsageError(QStringLiteral("--encoding: '%1' is not cp1252 or utf-8").arg(value));
    }
    return name;
}

// A whole octave up or down is the same chords: no change, rather than a usage error.
int semitones(const QCommandLineParser& parser, const QCommandLineOption& option) {
    constexpr int OCTAVE = 12;
    // The remainder keeps the sign of the number, so the result runs from -11 to 11: 12 and -12
    // give 0, while -5 stays -5.
    return number_in_range(parser, option, -OCTAVE, OCTAVE) % OCTAVE;
}

// Throws UsageError for an unknown name. The option's default, auto, takes the same path, so
// spelling_from has to go on accepting it.
Spelling spelling_value(const QString& value) {
    const std::optional<Spelling> spelling = spelling_from(value);
    if (!spelling) {
        throw UsageError(
            QStringLiteral("--spelling: '%1' is not auto, sharps or flats").arg(value));
    }
    return *spelling;
}

// Works like spelling_value; here it is the default, letters, that chord_names_from has to accept.
ChordNames chord_names_value(const QString& value) {
    const std::optional<ChordNames> names = chord_names_from(value);
    if (!names) {
        throw UsageError(
            QStringLiteral("--chord-names: '%1' is not letters, letters-extended, german or latin")
                .arg(value));
    }
    return *names;
}

// An absent option means as_read, decided by isSet before any name is looked up; the empty value
// of an absent option would otherwise be treated as a wrong name.
WrittenChords written_chords_value(const QCommandLineParser& parser,
                                   const QCommandLineOption& option) {
    if (!parser.isSet(option)) {
        return WrittenChords::as_read;
    }
    const QString value = parser.value(option);
    const std::optional<WrittenChords> written = written_chords_from(value);
    // as_read is refused even if the lookup returns it: it stands for the option being absent, and
    // the message lists the four names that may be typed.
    if (!written || *written == WrittenChords::as_read) {
        throw UsageError(
            QStringLiteral("--write-chords: '%1' is not letters, latin, german or nashville")
                .arg(value));
    }
    return *written;
}

// An empty PATH would silently mean "not given"; say so instead.
QString path_value(const QCommandLineParser& parser, const QCommandLineOption& option) {
    const QString value = parser.value(option);
    // isSet separates the two empty cases: --output= is an error, while an option left out returns
    // the empty string that means "not given".
    if (parser.isSet(option) && value.isEmpty()) {
        throw UsageError(QStringLiteral("--%1: the path is empty").arg(option.names().constLast()));
    }
    return value;
}

// The indent counts toward the maximum, so it must leave room for at least one character.
void read_wrap(const QCommandLineParser& parser, const OptionSet& set, PaginationOptions& options) {
    options.wrap = parser.isSet(set.wrap);
    // Without --wrap-indent the indent keeps the value PaginationOptions starts with; the option's
    // own default is not read.
    if (!parser.isSet(set.wrap_indent)) {
        return;
    }
    if (!options.wrap) {
        throw UsageError(QStringLiteral("--wrap-indent applies only with --wrap"));
    }
    // With --chars 20 the indent may be 0 to 19; with --chars 1 only 0 is left.
    options.wrap_indent =
        number_in_range(parser, set.wrap_indent, 0, std::max(0, options.max_characters - 1));
}

// Fills ConverterOptions from the parsed arguments and throws UsageError at the first wrong value,
// in the order of the lines below. Combinations are left to the conflict functions, apart from the
// wrap indent, which depends on two other options. file_choices stays empty here; read_set_lists
// fills it.
ConverterOptions read_options(const QCommandLineParser& parser, const OptionSet& set) {
    ConverterOptions options;
    PaginationOptions& pagination = options.pagination;
    pagination.lines_per_page =
        number_in_range(parser, set.lines, MIN_LINES_PER_PAGE, MAX_LINES_PER_PAGE);
    // The upper limit is only what an int can hold; a larger number is reported as out of range
    // and is not cut down to fit.
    pagination.max_characters =
        number_in_range(parser, set.chars, 1, std::numeric_limits<int>::max());
    pagination.normalize_smart = !parser.isSet(set.no_smart);
    pagination.show_chords = !parser.isSet(set.hide_chords);
    pagination.show_comments = !parser.isSet(set.no_comments);
    // Has to stay below the line that sets max_characters, from which read_wrap takes the limit of
    // the indent.
    read_wrap(parser, set, pagination);
    pagination.transpose = semitones(parser, set.transpose);
    pagination.spelling = spelling_value(parser.value(set.spelling));
    pagination.sounding = parser.isSet(set.sounding);
    pagination.chord_names = chord_names_value(parser.value(set.chord_names));
    pagination.write_chords = written_chords_value(parser, set.write_chords);
    options.encoding = encoding_name(parser.value(set.encoding));
    options.output = path_value(parser, set.output);
    options.output_dir = path_value(parser, set.output_dir);
    options.json = parser.isSet(set.json);
    options.calibration = path_value(parser, set.calibration);
    options.force = parser.isSet(set.force);
    options.files = parser.positionalArguments();
    options.number = parser.isSet(set.number);
    options.set_files = parser.values(set.set);
    options.replace_numbered = parser.isSet(set.replace_numbered);
    options.quiet = parser.isSet(set.quiet);
    return options;
}

// Returns what is wrong with a command line that has --calibration, or nothing when it can run.
// The calibration file is the whole work of such a run, so songs, set lists and other outputs are
// refused. --force is not looked at, because this is the one mode that accepts it.
std::optional<QString> calibration_conflict(const ConverterOptions& options) {
    if (!options.files.isEmpty()) {
        return QStringLiteral("--calibration writes only the calibration file; leave out FILE");
    }
    if (!options.set_files.isEmpty() || options.number) {
        return QStringLiteral("--calibration writes only the calibration file; leave out --set "
                              "and --number");
    }
    if (options.json || !options.output.isEmpty() || !options.output_dir.isEmpty()) {
        return QStringLiteral("--calibration takes its own PATH; leave out --json, -o and -d");
    }
    return std::nullopt;
}

// The counterpart for a run without --calibration. The first conflict found is the one reported,
// so the order of the checks decides which message a user with several mistakes sees.
std::optional<QString> conversion_conflict(const ConverterOptions& options) {
    if (options.force) {
        return QStringLiteral("--force applies only to --calibration");
    }
    // Asked before the check for a missing FILE, so --number alone is told that it needs -d and
    // not that no FILE was given. Past this point FILEs and set lists are not both present.
    if (const std::optional<QString> conflict = set_list_conflict(options)) {
        return conflict;
    }
    if (options.files.isEmpty() && options.set_files.isEmpty()) {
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
    // Searching backwards from the end of the usage line finds the last match on it. A program
    // path that itself contains " [options]" is thus still replaced whole, and the option list
    // further down is not searched.
    const qsizetype options = text.lastIndexOf(QStringLiteral(" [options]"), end_of_usage);
    // 7 is the length of "Usage: ". In "Usage: /opt/bin/prog [options] FILE..." the match is at
    // 20, so the 13 characters from 7 on give way to PROGRAM_NAME. A text that begins otherwise,
    // such as a translated one, is returned unchanged.
    if (text.startsWith(QStringLiteral("Usage: ")) && options > 0) {
        text.replace(7, options - 7, PROGRAM_NAME);
    }
    return text;
}

} // namespace

// Uses parse() and not process(), which would print and exit by itself; this way the caller
// decides on output and exit status. The steps run in a fixed order: syntax, help and version,
// single values, then combinations.
CommandLine parse_command_line(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lays song texts out for the lyrics display of a Yamaha keyboard: "
                       "chord lines stay with their lyrics, headers with what follows them."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version_option = parser.addVersionOption();
    const OptionSet set;
    parser.addOptions({set.lines, set.chars, set.encoding, set.no_smart, set.hide_chords,
                       set.no_comments, set.output, set.output_dir, set.json, set.calibration,
                       set.force, set.set, set.number, set.transpose, set.spelling, set.sounding,
                       set.chord_names, set.write_chords});
    // Qt's help lists options in the order they are added, so these and the next two come last
    // there.
    parser.addOptions({set.wrap, set.wrap_indent});
    parser.addOptions({set.replace_numbered, set.quiet});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Song text files; - reads standard input."),
                                 QStringLiteral("FILE..."));

    // Starts out with the action UsageError, so an early return below only has to set the text.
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
    // isSet is enough here, as path_value has already refused an empty PATH.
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
