/*
 * Carries out one parsed command line and turns it into an exit status. Help, version, usage
 * errors and calibration return from the switch; a conversion goes on below it, where the list of
 * files is settled before convert_files starts.
 */
#include "run.h"

#include "calibrate.h"
#include "converter.h"
#include "options.h"
#include "own_outputs.h"
#include "set_list_run.h"

namespace lirovan {

int run_command_line(const QStringList& arguments, const QString& version, Console& console) {
    const CommandLine command = parse_command_line(arguments, version);
    switch (command.action) {
    case Action::ShowHelp:
        console.out.write(command.text.toUtf8());
        return EXIT_ALL_CONVERTED;
    case Action::ShowVersion:
        print_line(console.out, command.text);
        return EXIT_ALL_CONVERTED;
    case Action::UsageError:
        print_line(console.err, PROGRAM_NAME + QStringLiteral(": ") + command.text);
        print_line(console.err,
                   QStringLiteral("Try '%1 --help' for more information.").arg(PROGRAM_NAME));
        return EXIT_USAGE;
    case Action::Calibrate:
        return write_calibration(command.options.calibration, command.options.force, console);
    case Action::Convert:
        break;
    }
    // A copy, because command is const and the next steps change the list: own outputs are dropped
    // first, then the set lists add their songs, which are therefore not filtered by name.
    ConverterOptions options = command.options;
    if (const qsizetype skipped = drop_own_outputs(options.files); skipped > 0 && !options.quiet) {
        print_line(console.err,
                   PROGRAM_NAME + QStringLiteral(": ") + skipped_outputs_note(skipped));
    }
    if (!read_set_lists(options, console)) {
        return EXIT_SOME_FAILED;
    }
    return convert_files(options, console);
}

} // namespace lirovan
