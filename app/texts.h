#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>

namespace lirovan {

// Interface languages, in the order of the text table.
enum class Language { nl, en, de, fr, es, it, pt_BR };

// One per visible interface text.
enum class TextKey {
    language,
    title,
    subtitle,
    open,
    none,
    lines,
    chars,
    format,
    smart,
    hide,
    show,
    save,
    calibrate,
    original,
    preview,
    page,
    choose,
    text_files,
    all_files,
    open_error,
    preview_error,
    open_first,
    save_title,
    saved,
    unchanged,
    save_error,
    cal_title,
    cal_done,
    cal_help,
    transpose,
    capo,
    sounding,
    chord_names,
    names_letters,
    names_extended,
    names_german,
    names_latin,
};

inline constexpr std::size_t LANGUAGE_COUNT = 7;
inline constexpr std::size_t TEXT_KEY_COUNT = 37;

// The window title before the language is known.
inline const QString APP_NAME = QStringLiteral("Quorvel Text & Rovavaziv");

// Table order: nl, en, de, fr, es, it, pt_BR.
const std::array<Language, LANGUAGE_COUNT>& all_languages();

// The order of the window's language list: en, nl, de, fr, es, it, pt_BR.
const std::array<Language, LANGUAGE_COUNT>& language_list_order();

QString language_code(Language language);
std::optional<Language> language_from_code(QStringView code);

QString text(Language language, TextKey key);

} // namespace lirovan
