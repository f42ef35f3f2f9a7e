#pragma once

#include "chords/chords.h"
#include "settings_location.h"
#include "texts.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>

namespace lirovan {

// The values the program remembers between runs.
struct Settings {
    int lines_per_page = 16;
    int max_characters = 55;
    QString encoding = QStringLiteral("cp1252");
    Language language = Language::nl;
    bool wrap = false; // stored only when on, so a file from before reads the same
    // Written after the four, and only when it is not the default: a record without it
    // reads, and a default one writes, exactly as before.
    ChordNames chord_names = ChordNames::letters;
    // The folder each dialog was last left in (open, save, save all, set list); written after
    // the keys above, each only when known.
    QString open_folder = {};
    QString save_folder = {};
    QString save_all_folder = {};
    QString set_list_folder = {};
    // After the folders, on the same terms as chord_names.
    WrittenChords write_chords = WrittenChords::as_read;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// A record the program writes is under 200 bytes without its folders; a few kilobytes leave
// room for the four folders and hand edits.
constexpr qint64 MAX_SETTINGS_FILE_BYTES = 4096;

// A remembered folder, as written in the file; four of them and the rest stay in the limit.
constexpr qsizetype MAX_REMEMBERED_FOLDER_BYTES = 900;

// The parsed file, or the default record when it cannot be read.
QJsonValue load_settings();

// The values out of whatever load_settings gave, each falling back to its default.
Settings settings_from_json(const QJsonValue& content);

// The text as a quoted JSON string in pure ASCII: short escapes where JSON has them, \u00XX for
// other controls, \uXXXX (lowercase) for everything beyond ASCII.
QByteArray json_string_literal(QStringView text);

// The file's exact bytes: four keys in a fixed order, then "wrap" when it is on; two-space
// indent, ASCII only.
QByteArray serialize_settings(const Settings& settings);

// Writes settings_path() atomically; throws FileError with the reason.
void write_settings(const Settings& settings);

} // namespace lirovan
