#include "set_list_run.h"

#include "read/set_list.h"
#include "write/output_names.h"

#include <QFileInfo>

namespace lirovan {

namespace {

bool is_set_conversion(const ConverterOptions& options) {
    return options.number || !options.set_files.isEmpty();
}

} // namespace

std::optional<QString> set_list_conflict(const ConverterOptions& options) {
    if (options.number && options.json) {
        return QStringLiteral("--json writes no file; leave out --number");
    }
    if (options.number && options.output_dir.isEmpty()) {
        return QStringLiteral("--number needs -d DIR: the numbers put the files of one folder "
                              "in the order given");
    }
    if (options.set_files.isEmpty()) {
        return std::nullopt;
    }
    if (!options.files.isEmpty()) {
        return QStringLiteral("--set reads the songs from the set list; leave out FILE");
    }
    if (!options.output.isEmpty()) {
        return QStringLiteral("--set converts several songs; use -d, not -o");
    }
    for (const QString& set : options.set_files) {
        if (set.isEmpty()) {
            return QStringLiteral("--set: the path is empty");
        }
        if (set == STANDARD_STREAM) {
            return QStringLiteral("--set: the set list must be a file; standard input (-) is "
                                  "not read for it");
        }
    }
    return std::nullopt;
}

bool read_set_lists(ConverterOptions& options, Console& console) {
    QStringList songs;
    for (const QString& set : options.set_files) {
        try {
            songs += read_set_file(set);
        } catch (const SetListError& error) {
            print_line(console.err, PROGRAM_NAME + QStringLiteral(": ") + error.message());
            return false;
        }
    }
    options.files += songs;
    return true;
}

QString output_file_name(const ConverterOptions& options, const QString& file, qsizetype index,
                         SourceFormat format) {
    if (!is_set_conversion(options)) {
        return song_output_path(QFileInfo(file).fileName(), format);
    }
    std::optional<SetPosition> number;
    if (options.number) {
        number = SetPosition{int(index + 1), int(options.files.size())};
    }
    return set_output_name(file, number);
}

} // namespace lirovan
