#include "converter.h"

#include "codec.h"
#include "file_io.h"
#include "paginator.h"
#include "same_file.h"
#include "song_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <exception>
#include <stdexcept>
#include <utility>

namespace lirovan {

namespace {

// Why the current FILE cannot be converted; what() is the reason, in UTF-8.
struct FileFailure : std::runtime_error {
    explicit FileFailure(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

class Conversion {
public:
    Conversion(const ConverterOptions& options, Console& console)
        : options_(options), console_(console) {}

    // False when the file failed; its reason is then on standard error.
    bool convert(const QString& file);

private:
    void convert_or_throw(const QString& file);
    DecodedText read_source(const QString& file);
    QString output_target(const QString& file) const;
    void check_target(const QString& target) const;
    void prepare_output_dir() const;
    void warn_replaced(const QString& file, const EncodedOutput& encoded) const;
    void print_json(const QString& file, const DecodedText& decoded,
                    const PaginationResult& result) const;

    const ConverterOptions& options_;
    Console& console_;
    QList<std::pair<QString, QString>> written_; // output, source it was written for
};

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A FileError names its path first; when that path is FILE itself, say it only once.
QString reason_for(const QString& file, const std::exception& error) {
    const QString message = QString::fromUtf8(error.what());
    const QString prefix = native(file) + QStringLiteral(": ");
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

QString join_path(const QString& folder, const QString& name) {
    const bool ends_with_separator = folder.endsWith(u'/') || folder.endsWith(QDir::separator());
    return ends_with_separator ? folder + name : folder + u'/' + name;
}

QJsonArray json_lines(const QStringList& lines) {
    return QJsonArray::fromStringList(lines);
}

QJsonArray json_pages(const QList<QStringList>& pages) {
    QJsonArray array;
    for (const QStringList& page : pages) {
        array.append(json_lines(page));
    }
    return array;
}

QJsonArray json_numbers(const QList<qsizetype>& numbers) {
    QJsonArray array;
    for (const qsizetype number : numbers) {
        array.append(qint64(number));
    }
    return array;
}

bool Conversion::convert(const QString& file) {
    try {
        convert_or_throw(file);
        return true;
    } catch (const std::exception& error) {
        print_error(console_, file, reason_for(file, error));
        return false;
    }
}

void Conversion::convert_or_throw(const QString& file) {
    const DecodedText decoded = read_source(file);
    const PaginationOptions pagination{options_.lines_per_page, options_.max_characters,
                                       options_.normalize_smart, options_.show_chords};
    if (options_.json) {
        print_json(file, decoded, paginate_text(decoded.text, pagination));
        return;
    }
    // Straight to bytes: no list of output lines, for files far larger than a song.
    const EncodedOutput encoded = paginate_to_output(decoded.text, pagination, options_.encoding);
    const QString target = output_target(file);
    check_target(target);
    prepare_output_dir();
    write_output(console_, target, encoded.bytes);
    warn_replaced(file, encoded);
    if (target != STANDARD_STREAM) {
        written_.append({target, file});
        print_line(console_.out, native(target));
    }
}

// Never more than one byte past the size limit, so that an endless stream cannot fill memory.
DecodedText Conversion::read_source(const QString& file) {
    if (file != STANDARD_STREAM) {
        return read_song_file(file, MAX_CONVERTED_FILE_BYTES);
    }
    QByteArray bytes;
    while (bytes.size() <= MAX_CONVERTED_FILE_BYTES) {
        const QByteArray chunk = console_.in.read(MAX_CONVERTED_FILE_BYTES + 1 - bytes.size());
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
    }
    return decode_song_bytes(bytes, file, MAX_CONVERTED_FILE_BYTES);
}

// Standard input has no name to derive an output from, so it goes to standard output.
QString Conversion::output_target(const QString& file) const {
    if (!options_.output.isEmpty()) {
        return options_.output;
    }
    if (file == STANDARD_STREAM) {
        return STANDARD_STREAM;
    }
    if (!options_.output_dir.isEmpty()) {
        return join_path(options_.output_dir, default_output_path(QFileInfo(file).fileName()));
    }
    return default_output_path(file);
}

// No source of this run is ever written, and no output of this run is overwritten by a
// later one (two sources of one name sent to one folder).
void Conversion::check_target(const QString& target) const {
    if (target == STANDARD_STREAM) {
        return;
    }
    for (const QString& source : options_.files) {
        if (source != STANDARD_STREAM && same_file(target, source)) {
            throw FileFailure(
                QStringLiteral("refusing to write %1: it is the source file %2, which is never "
                               "written")
                    .arg(native(target), source));
        }
    }
    for (const auto& [output, source] : written_) {
        if (same_file(target, output)) {
            throw FileFailure(QStringLiteral("refusing to write %1: it was written for %2 "
                                             "earlier in this run")
                                  .arg(native(target), source));
        }
    }
}

void Conversion::prepare_output_dir() const {
    if (!options_.output_dir.isEmpty()) {
        make_folder(options_.output_dir);
    }
}

void Conversion::warn_replaced(const QString& file, const EncodedOutput& encoded) const {
    if (encoded.replaced == 0) {
        return;
    }
    const QString what = encoded.replaced == 1
                             ? QStringLiteral("1 character that Windows-1252 cannot hold was")
                             : QStringLiteral("%1 characters that Windows-1252 cannot hold were")
                                   .arg(encoded.replaced);
    print_error(console_, file,
                QStringLiteral("warning: %1 written as \"?\", the first on output line %2")
                    .arg(what)
                    .arg(encoded.first_replaced_line));
}

void Conversion::print_json(const QString& file, const DecodedText& decoded,
                            const PaginationResult& result) const {
    const QJsonObject object{
        {QStringLiteral("source"), file},
        {QStringLiteral("source_encoding"), decoded.encoding},
        {QStringLiteral("lines"), json_lines(result.lines)},
        {QStringLiteral("pages"), json_pages(result.pages)},
        {QStringLiteral("chord_pairs"), qint64(result.chord_pairs)},
        {QStringLiteral("padding_lines"), qint64(result.padding_lines)},
        {QStringLiteral("removed_page_labels"), qint64(result.removed_page_labels)},
        {QStringLiteral("long_line_numbers"), json_numbers(result.long_line_numbers)},
    };
    console_.out.write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

} // namespace

int convert_files(const ConverterOptions& options, Console& console) {
    Conversion conversion(options, console);
    bool all_converted = true;
    for (const QString& file : options.files) {
        all_converted = conversion.convert(file) && all_converted;
    }
    return all_converted ? EXIT_ALL_CONVERTED : EXIT_SOME_FAILED;
}

} // namespace lirovan
