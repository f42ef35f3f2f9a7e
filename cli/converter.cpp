#include "converter.h"

#include "batch_summary.h"
#include "json_output.h"
#include "layout/notation_hint.h"
#include "layout/paginator.h"
#include "out_of_memory.h"
#include "read/chordpro.h"
#include "read/decode.h"
#include "read/song_file.h"
#include "set_list_run.h"
#include "system/file_io.h"
#include "system/platform.h"
#include "system/same_file.h"
#include "write/encode.h"
#include "write/output_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lirovan {

namespace {

// Why the current FILE cannot be converted; kept as text so that a name's bytes survive.
struct FileFailure {
    QString reason;
};

using Identity = platform::FileIdentity;

class Conversion {
public:
    Conversion(const ConverterOptions& options, Console& console, const QStringList& set_names);

    // False when the file failed; its reason is then on standard error.
    bool convert(const QString& file);
    // Replaces the outputs of a batch together, naming each as it is in place; false when one
    // could not be, with its reason on standard error.
    bool finish();
    const BatchCounts& counts() const { return counts_; }
    // The -d folder as this run opened it; none before its first output.
    const platform::Folder& output_folder() const { return output_folder_; }

private:
    void convert_or_throw(const QString& file);
    qsizetype first_place() const;
    void write_song(const QString& file, const SongText& song, qsizetype place);
    DecodedText read_source(const QString& file);
    QString output_target(const QString& file, const SongText& song, qsizetype place) const;
    void check_target(const QString& target) const;
    void refuse_if_taken(const QString& target, const Identity& identity) const;
    void refuse_same_stick_name(const QString& target) const;
    void prepare_output_dir();
    void write_target(const QString& file, const QString& target, const QByteArray& bytes);
    void report_failure(const QString& file, const std::exception_ptr& failure);
    void warn_replaced(const QString& file, const EncodedOutput& encoded) const;
    void warn_dropped(const QString& file, const SongText& song) const;
    void warn_long_lines(const QString& file, const QList<qsizetype>& long_lines) const;
    void warn_unmoved(const QString& file, const UnmovedChordLines& unmoved) const;
    void note_notation(const QString& file, const QString& text,
                       const PaginationOptions& pagination) const;
    void print_json(const QString& file, const DecodedText& decoded,
                    const QList<SongText>& songs) const;
    // The run's options with the current file's own choices from its set list.
    PaginationOptions file_options() const;

    const ConverterOptions& options_;
    Console& console_;
    // Each source resolved once, so that a batch costs one look-up per output, not one per
    // source per output.
    QHash<Identity, QString> sources_;
    QHash<Identity, QString> set_lists_; // read like sources, and as little written
    QHash<Identity, QString> written_;   // output file, source it was written for
    // The -d folder, opened once: every output and removal of the run goes through it, so
    // that the folder moved or replaced by a link meanwhile changes nothing.
    platform::Folder output_folder_;
    qsizetype index_ = -1; // of the file being converted, in files
    const QStringList set_names_;
    // The outputs of a run of several files, synced together at its end, with their sources.
    std::optional<platform::ReplaceBatch> batch_;
    QList<std::pair<QString, QString>> batched_; // source, output
    // Names of this run's set outputs as FAT and exFAT compare them, with their sources.
    QHash<QString, QString> stick_names_;
    BatchCounts counts_;
    // Of the file being converted; its output is never more open. None for standard input.
    std::optional<int> source_permissions_;
};

Conversion::Conversion(const ConverterOptions& options, Console& console,
                       const QStringList& set_names)
    : options_(options), console_(console), set_names_(set_names) {
    if (options_.files.size() > 1 && !options_.json && options_.output.isEmpty()) {
        batch_.emplace();
    }
    for (const QString& source : options_.files) {
        if (source == STANDARD_STREAM) {
            continue;
        }
        if (const auto identity = platform::identity_of(source)) {
            sources_.insert(*identity, source);
        }
    }
    for (const QString& set : options_.set_files) {
        if (const auto identity = platform::identity_of(set)) {
            set_lists_.insert(*identity, set);
        }
    }
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A FileError names its path first; when that path is FILE itself, say it only once.
QString reason_for(const QString& file, const FileError& error) {
    const FileProblem& problem = error.problem();
    return problem.path == file ? english_cause(problem) : english_message(problem);
}

QString join_path(const QString& folder, const QString& name) {
    const bool ends_with_separator = folder.endsWith(u'/') || folder.endsWith(QDir::separator());
    return ends_with_separator ? folder + name : folder + u'/' + name;
}

// Said at once if an allocation fails where nothing can catch it. The run ends there, and a
// batch, whose files are put in place together at its end, then writes none of them.
void prepare_for_lack_of_memory(const QString& file, std::optional<qint64> size,
                                qsizetype batch_files) {
    QString line = PROGRAM_NAME + QStringLiteral(": ") + file + QStringLiteral(": ") +
                   out_of_memory_reason(size);
    if (batch_files > 0) {
        line +=
            QStringLiteral("; the run ends here and writes none of its %1 files").arg(batch_files);
    }
    prepare_out_of_memory_line(line);
}

bool Conversion::convert(const QString& file) {
    ++index_;
    prepare_for_lack_of_memory(file,
                               file == STANDARD_STREAM ? std::nullopt : platform::size_of(file),
                               batch_ ? options_.files.size() : 0);
    try {
        convert_or_throw(file);
        ++counts_.written;
        return true;
    } catch (...) {
        report_failure(file, std::current_exception());
    }
    ++counts_.failed;
    return false;
}

void Conversion::report_failure(const QString& file, const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        print_error(
            console_, file,
            out_of_memory_reason(file == STANDARD_STREAM ? std::nullopt : platform::size_of(file)));
    } catch (const FileFailure& failure) {
        print_error(console_, file, failure.reason);
    } catch (const FileError& error) {
        print_error(console_, file, reason_for(file, error));
    } catch (const std::exception& error) {
        print_error(console_, file, QString::fromUtf8(error.what()));
    } catch (...) {
        print_error(console_, file, QStringLiteral("failed"));
    }
}

bool Conversion::finish() {
    if (!batch_) {
        return true;
    }
    bool all_replaced = true;
    batch_->commit([&](std::size_t index, const platform::ReplaceBatch::Outcome& outcome) {
        const auto& [file, target] = batched_[qsizetype(index)];
        if (outcome.identity) {
            // Known to later outputs' checks before their own renames.
            written_.insert(*outcome.identity, file);
            if (!options_.quiet) {
                print_line(console_.out, native(target));
            }
            return;
        }
        report_failure(file, outcome.failure);
        --counts_.written;
        ++counts_.failed;
        all_replaced = false;
    });
    return all_replaced;
}

void Conversion::write_target(const QString& file, const QString& target, const QByteArray& bytes) {
    const auto before = [this, target](const Identity& existing) {
        refuse_if_taken(target, existing);
    };
    const QString name = platform::folder_and_name(target).second;
    if (batch_) {
        if (output_folder_) {
            batch_->add(output_folder_, name, target, bytes, before, source_permissions_);
        } else {
            batch_->add(target, bytes, before, source_permissions_);
        }
        batched_.append({file, target});
        return;
    }
    if (output_folder_) {
        written_.insert(
            platform::prepare_replacement(output_folder_, name, target, bytes, source_permissions_)
                ->commit(before),
            file);
        return;
    }
    written_.insert(write_file_atomic(target, bytes, platform::LinkAtTarget::refuse, before,
                                      source_permissions_),
                    file);
}

void Conversion::convert_or_throw(const QString& file) {
    const DecodedText decoded = read_source(file);
    QList<SongText> songs = read_song_texts(file, decoded.text);
    const qsizetype first = first_place();
    if (first > 0 || options_.file_choices.value(index_).song) {
        if (first >= songs.size()) {
            throw FileFailure{
                QStringLiteral("the set list names song %1, but the file holds %2 songs")
                    .arg(first + 1)
                    .arg(songs.size())};
        }
        songs = {songs[first]};
    }
    if (options_.json) {
        print_json(file, decoded, songs);
        return;
    }
    for (qsizetype place = 0; place < songs.size(); ++place) {
        write_song(file, songs[place], first + place);
    }
}

// The place of the first song converted from the current file: the one its set-list entry
// names, else the first.
qsizetype Conversion::first_place() const {
    const std::optional<int> song = options_.file_choices.value(index_).song;
    return song ? *song - 1 : 0;
}

// place: the song's place in its file, from 0; each song of a file is an output of its own.
void Conversion::write_song(const QString& file, const SongText& song, qsizetype place) {
    PaginationOptions pagination = file_options();
    apply_song_format(song, pagination);
    // Straight to bytes: no list of output lines, for files far larger than a song.
    const PaginatedOutput output = paginate_to_output(song.text, pagination, options_.encoding);
    const EncodedOutput& encoded = output.encoded;
    const QString target = output_target(file, song, place);
    check_target(target);
    refuse_same_stick_name(target);
    prepare_output_dir();
    if (target == STANDARD_STREAM) {
        write_standard_output(console_, encoded.bytes);
    } else {
        write_target(file, target, encoded.bytes);
        if (!set_names_.isEmpty()) {
            stick_names_.insert(set_name_key(QFileInfo(target).fileName()), file);
        }
    }
    const bool replaced = encoded.replaced > 0;
    const bool long_lines = !output.long_line_numbers.isEmpty();
    counts_.replaced += replaced ? 1 : 0;
    counts_.long_lines += long_lines ? 1 : 0;
    const bool warned =
        replaced || long_lines || song.chordpro.directives_dropped > 0 || output.unmoved.count > 0;
    counts_.warned += warned ? 1 : 0;
    if (options_.quiet) {
        return;
    }
    warn_replaced(file, encoded);
    warn_dropped(file, song);
    warn_long_lines(file, output.long_line_numbers);
    warn_unmoved(file, output.unmoved);
    note_notation(file, song.text, pagination);
    // A batch names its outputs once they are in place.
    if (target != STANDARD_STREAM && !batch_) {
        print_line(console_.out, native(target));
    }
}

// Never more than one byte past the size limit, so that an endless stream cannot fill memory.
DecodedText Conversion::read_source(const QString& file) {
    source_permissions_.reset();
    if (file != STANDARD_STREAM) {
        SongFile song = open_song_file(file, MAX_CONVERTED_FILE_BYTES);
        // The file that was read is the one that must not be written, whatever its name now.
        sources_.insert(song.identity, file);
        source_permissions_ = song.permissions;
        return song.decoded;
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

// Standard input has no name to derive an output from, so it goes to standard output; the
// songs of one file follow one another there.
QString Conversion::output_target(const QString& file, const SongText& song,
                                  qsizetype place) const {
    if (!options_.output.isEmpty()) {
        return options_.output == STANDARD_STREAM ? STANDARD_STREAM
                                                  : numbered_path(options_.output, place);
    }
    if (file == STANDARD_STREAM) {
        return STANDARD_STREAM;
    }
    if (!options_.output_dir.isEmpty()) {
        return join_path(options_.output_dir, output_file_name(options_, set_names_, file, index_,
                                                               song, place - first_place()));
    }
    return song_output_path(file, song.format, place);
}

// No source or set list of this run is ever written, and no output of this run is overwritten by a
// later one (two sources of one name sent to one folder). Asked once here, where a link to a
// source still reads as the source, and once more just before the output name is replaced.
void Conversion::check_target(const QString& target) const {
    if (target == STANDARD_STREAM) {
        return;
    }
    if (const auto identity = platform::identity_of(target)) {
        refuse_if_taken(target, *identity);
    }
}

void Conversion::refuse_if_taken(const QString& target, const Identity& identity) const {
    if (const auto source = sources_.constFind(identity); source != sources_.constEnd()) {
        throw FileFailure{QStringLiteral("refusing to write %1: it is the source file %2, which is "
                                         "never written")
                              .arg(native(target), *source)};
    }
    if (const auto set = set_lists_.constFind(identity); set != set_lists_.constEnd()) {
        throw FileFailure{QStringLiteral("refusing to write %1: it is the set list %2, which is "
                                         "never written")
                              .arg(native(target), native(*set))};
    }
    if (const auto earlier = written_.constFind(identity); earlier != written_.constEnd()) {
        throw FileFailure{
            QStringLiteral("refusing to write %1: it was written for %2 earlier in this run")
                .arg(native(target), *earlier)};
    }
}

// On the keyboard's stick "Hello_YAMAHA.txt" and "hello_YAMAHA.txt" are one file: the second
// would silently replace the first.
void Conversion::refuse_same_stick_name(const QString& target) const {
    if (set_names_.isEmpty() || target == STANDARD_STREAM) {
        return;
    }
    const auto earlier = stick_names_.constFind(set_name_key(QFileInfo(target).fileName()));
    if (earlier != stick_names_.constEnd()) {
        throw FileFailure{QStringLiteral("refusing to write %1: on a FAT or exFAT stick it is the "
                                         "file written for %2 earlier in this run")
                              .arg(native(target), *earlier)};
    }
}

void Conversion::prepare_output_dir() {
    if (!options_.output_dir.isEmpty() && !output_folder_) {
        make_folder(options_.output_dir);
        output_folder_ = platform::open_folder(options_.output_dir, options_.output_dir);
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

// What a ChordPro song held that the output does not show, so that nothing goes unsaid.
void Conversion::warn_dropped(const QString& file, const SongText& song) const {
    const qsizetype dropped = song.chordpro.directives_dropped;
    if (dropped == 0) {
        return;
    }
    const QString what = dropped == 1 ? QStringLiteral("1 ChordPro directive was")
                                      : QStringLiteral("%1 ChordPro directives were").arg(dropped);
    print_error(console_, file,
                QStringLiteral("warning: %1 left out: %2")
                    .arg(what, song.chordpro.dropped_names.join(QStringLiteral(", "))));
}

// The window marks such lines; a file written in a terminal gets one line that says so.
void Conversion::warn_long_lines(const QString& file, const QList<qsizetype>& long_lines) const {
    const qsizetype count = long_lines.size();
    if (count == 0) {
        return;
    }
    const qsizetype first = long_lines.constFirst();
    const QString what =
        count == 1
            ? QStringLiteral("1 line is longer than %1 characters (output line %2)")
                  .arg(options_.pagination.max_characters)
                  .arg(first)
            : QStringLiteral("%1 lines are longer than %2 characters (first: output line %3)")
                  .arg(count)
                  .arg(options_.pagination.max_characters)
                  .arg(first);
    print_error(console_, file, QStringLiteral("warning: ") + what);
}

// A line that looks like chords but stayed in the old key must not go unnoticed.
void Conversion::warn_unmoved(const QString& file, const UnmovedChordLines& unmoved) const {
    if (unmoved.count == 0) {
        return;
    }
    const QString what =
        unmoved.count == 1
            ? QStringLiteral("1 chord line not moved (output line %1)").arg(unmoved.first_line)
            : QStringLiteral("%1 chord lines not moved (first: output line %2)")
                  .arg(unmoved.count)
                  .arg(unmoved.first_line);
    print_error(console_, file, QStringLiteral("warning: ") + what);
}

// A song in Latin or German names read with the letter rule loses its pairs; say which
// notation would keep them.
void Conversion::note_notation(const QString& file, const QString& text,
                               const PaginationOptions& pagination) const {
    const std::optional<ChordNames> hint = notation_hint(text, pagination);
    if (!hint) {
        return;
    }
    const QString names = *hint == ChordNames::latin ? QStringLiteral("Latin names (Do, Re, Mi)")
                                                     : QStringLiteral("German names (H, Fis, Es)");
    print_error(console_, file,
                QStringLiteral("note: the chords look like %1; try --chord-names %2")
                    .arg(names, chord_names_name(*hint)));
}

PaginationOptions Conversion::file_options() const {
    PaginationOptions pagination = options_.pagination;
    apply_song_choices(options_.file_choices.value(index_), pagination);
    return pagination;
}

// Every song is laid out before anything is written, so that a song that cannot be leaves no
// half-written object; the lines are then written straight from the layouts.
void Conversion::print_json(const QString& file, const DecodedText& decoded,
                            const QList<SongText>& songs) const {
    const PaginationOptions options = file_options();
    std::vector<PaginationOptions> song_options;
    std::vector<SongLayout> layouts;
    song_options.reserve(std::size_t(songs.size()));
    layouts.reserve(std::size_t(songs.size()));
    QList<JsonSong> json;
    for (const SongText& song : songs) {
        PaginationOptions& pagination = song_options.emplace_back(options);
        apply_song_format(song, pagination);
        const SongLayout& layout = layouts.emplace_back(song_layout(song.text, pagination));
        json.append(JsonSong{song, layout, pagination});
    }
    const QList<PaginationResult> figures =
        write_json(JsonSource{file, decoded.encoding, options.wrap}, json,
                   [this](const QByteArray& bytes) { write_standard_output(console_, bytes); });
    // The notation hint cleans each song again: not while the layouts are still held.
    json.clear();
    layouts.clear();
    if (options_.quiet) {
        return;
    }
    for (qsizetype place = 0; place < songs.size(); ++place) {
        warn_unmoved(file, figures[place].unmoved);
        note_notation(file, songs[place].text, song_options[std::size_t(place)]);
    }
}

// Through the folder the outputs went into, never through its name again.
bool remove_earlier(const ConverterOptions& options, const QStringList& earlier,
                    const platform::Folder& folder, Console& console) {
    bool removed_all = true;
    platform::Folder held = folder;
    for (const QString& name : earlier) {
        const QString path = join_path(options.output_dir, name);
        try {
            if (!held) { // a run that wrote nothing there
                held = platform::open_folder(options.output_dir, path);
            }
            platform::remove_file(held, name, path);
        } catch (const FileError& error) {
            print_error(console, native(path),
                        QStringLiteral("cannot remove this earlier numbered file: %1")
                            .arg(english_cause(error.problem())));
            removed_all = false;
            continue;
        }
        if (!options.quiet) {
            print_line(console.err, PROGRAM_NAME +
                                        QStringLiteral(": removed the earlier numbered ") +
                                        native(path));
        }
    }
    return removed_all;
}

} // namespace

int convert_files(const ConverterOptions& options, Console& console) {
    // Decided before anything is written: a reordered set beside its earlier numbers would
    // have the keyboard list songs twice.
    // Each song is read once for its title, before it is read to be converted.
    const SetNaming naming = set_naming(options);
    const QStringList earlier = earlier_numbered_files(options, naming);
    if (!earlier.isEmpty() && !options.replace_numbered) {
        print_error(console, native(options.output_dir),
                    QStringLiteral("holds numbered files an earlier run wrote for these songs: "
                                   "%1; the keyboard would list those songs twice. Nothing was "
                                   "written: add --replace-numbered to remove them, or choose "
                                   "another folder")
                        .arg(earlier.join(QStringLiteral(", "))));
        return EXIT_SOME_FAILED;
    }
    Conversion conversion(options, console, naming.names);
    bool all_converted = true;
    for (const QString& file : options.files) {
        all_converted = conversion.convert(file) && all_converted;
    }
    all_converted = conversion.finish() && all_converted;
    // Only once every song has its new file: a song that failed keeps at least its old one.
    if (all_converted && !earlier.isEmpty() &&
        !remove_earlier(options, earlier, conversion.output_folder(), console)) {
        all_converted = false;
    }
    if (options.files.size() > 1 && !options.json && !options.quiet &&
        needs_summary(conversion.counts())) {
        print_line(console.err, PROGRAM_NAME + QStringLiteral(": ") +
                                    batch_summary(conversion.counts(), options));
    }
    return all_converted ? EXIT_ALL_CONVERTED : EXIT_SOME_FAILED;
}

} // namespace lirovan
