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
    set_list,
    move_up,
    move_down,
    number_files,
    save_all,
    choose_folder,
    already_there,
    replace_them,
    saved_all,
    not_saved,
    same_name,
    is_source,
    open_failed_list,
    unchanged_all,
    add_songs,
    remove_song,
    open_set,
    save_set,
    open_set_title,
    save_set_title,
    open_set_tip,
    add_songs_tip,
    remove_song_tip,
    save_set_tip,
    key_sounding,
    start_new_set,
    discard_set,
    set_saved,
    set_open_error,
    set_no_songs,
    out_of_memory,
    set_song_missing, // %1 the song a set list names, %2 the songs its file holds
    stale_numbered,
    remove_stale,
    removed_stale,
    set_loss_question,
    long_lines_in,
    set_name_unwritable,
    replaced_characters,
    chordpro_files,
    website_error,
    lines_tip,
    chars_tip,
    format_tip,
    loss_question,
    loss_utf8,
    loss_replace,
    drop_folder,
    drop_not_file,
    wrap,
    cause_is_directory,
    cause_not_regular,
    cause_symbolic_link,
    cause_dangling_link,
    cause_too_large_mb,
    cause_too_large_bytes,
    cause_too_large_stream,
    cause_not_text,
    cause_bad_encoding,
    cause_source_file,
    transpose,
    capo,
    sounding,
    chord_names,
    names_letters,
    names_extended,
    names_german,
    names_latin,
    chordpro_dropped,
    lines_range,
    chars_range,
    left_out_one,
    left_out_many,
    left_out_tip,
    why_notice,
    why_metadata,
    why_tablature,
    why_bar_ruler,
    why_riff,
    why_remark,
    why_separator,
    why_blank,
    why_chord_line,
    why_page_label,
    why_capo_line,
    display_view,
    all_pages,
    previous_page,
    next_page,
    sounding_shown,
    shapes,
    long_lines_told,
    page_line,
    open_tip,
    language_tip,
    smart_tip,
    toggle_tip,
    save_tip,
    calibrate_tip,
    website_tip,
    original_tip,
    preview_tip,
    transpose_tip,
    chord_names_tip,
    wrap_tip,
    sounding_tip,
    shapes_tip,
    set_list_tip,
    move_up_tip,
    move_down_tip,
    number_tip,
    save_all_tip,
    display_tip,
    pages_tip,
    previous_tip,
    next_tip,
    screen_tip,
    fold_hide,
    fold_show,
    show_comments,
    comments_tip,
    // Chord grammar
    unmoved_chords,
    hint_latin,
    hint_german,
    hint_button,
    write_chords,
    write_as_song,
    write_nashville,
    write_chords_tip,
    hint_button_tip,
};

inline constexpr std::size_t LANGUAGE_COUNT = 7;
inline constexpr std::size_t TEXT_KEY_COUNT = 159;

// The window title before the language is known.
inline const QString APP_NAME = QStringLiteral("Quorvel Text & Rovavaziv");

// Table order: nl, en, de, fr, es, it, pt_BR.
const std::array<Language, LANGUAGE_COUNT>& all_languages();

// The order of the window's language list: en, nl, de, fr, es, it, pt_BR.
const std::array<Language, LANGUAGE_COUNT>& language_list_order();

QString language_code(Language language);
std::optional<Language> language_from_code(QStringView code);

QString text(Language language, TextKey key);

// The language's name in itself ("Nederlands", "Deutsch"), whatever the interface language.
QString language_name(Language language);

// Labels end in ":" (" :" in French); a screen reader names the control without it.
QString without_colon(QString caption);

} // namespace lirovan
