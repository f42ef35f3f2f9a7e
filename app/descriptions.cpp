/*
 * Puts the help texts on the window's controls and words the description of the preview.
 * describe_controls reads the language, the number boxes' limits and the state of two switching
 * buttons at the moment it runs, so it has to run again after one of these changes.
 * preview_description touches no widget: it returns a string and leaves setting it to the caller.
 */
#include "descriptions.h"

#include "app.h"
#include "display_view.h"
#include "lines_spin_box.h"
#include "range_note.h"
#include "set_list_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace lirovan {

namespace {

// The number boxes also say their range, so that a refused value is no surprise.
QString with_range(Language language, TextKey tip, TextKey range, int minimum, int maximum) {
    return text(language, tip) + QLatin1Char(' ') + range_text(language, range, minimum, maximum) +
           QLatin1Char('.');
}

} // namespace

void describe_controls(LirovanApp& window) {
    const Language language = window.language;
    // Not every accessible interface falls back to the tooltip (a list's does not).
    const auto tip = [language](QWidget* widget, TextKey key) {
        widget->setToolTip(text(language, key));
        widget->setAccessibleDescription(text(language, key));
    };
    tip(window.language_combo, TextKey::language_tip);
    tip(window.open_button, TextKey::open_tip);
    // The limits are read from the box itself, so the tip agrees with what the box accepts,
    // provided its range is set before this runs.
    window.lines_spin->setToolTip(with_range(language, TextKey::lines_tip, TextKey::lines_range,
                                             window.lines_spin->minimum(),
                                             window.lines_spin->maximum()));
    window.chars_spin->setToolTip(with_range(language, TextKey::chars_tip, TextKey::chars_range,
                                             window.chars_spin->minimum(),
                                             window.chars_spin->maximum()));
    tip(window.encoding_combo, TextKey::format_tip);
    tip(window.smart_check, TextKey::smart_tip);
    tip(window.wrap_check, TextKey::wrap_tip);
    tip(window.comments_check, TextKey::comments_tip);
    tip(window.chords.transpose_spin, TextKey::transpose_tip);
    tip(window.chords.chord_names_combo, TextKey::chord_names_tip);
    // One button serves two states, and its tip is picked by the opposite of the one now on: while
    // sounding is set it gets the shapes text.
    tip(window.chords.sounding_button,
        window.chords.sounding ? TextKey::shapes_tip : TextKey::sounding_tip);
    tip(window.toggle_button, TextKey::toggle_tip);
    tip(window.save_button, TextKey::save_tip);
    tip(window.calibrate_button, TextKey::calibrate_tip);
    tip(window.original, TextKey::original_tip);
    tip(window.website_button, TextKey::website_tip);
    tip(window.view_button, window.display_shown() ? TextKey::pages_tip : TextKey::display_tip);
    SetListPanel& set = *window.set_list_panel;
    tip(set.set_list, TextKey::set_list_tip);
    tip(set.move_up_button, TextKey::move_up_tip);
    tip(set.move_down_button, TextKey::move_down_tip);
    tip(set.number_check, TextKey::number_tip);
    tip(set.save_all_button, TextKey::save_all_tip);
    tip(set.add_button, TextKey::add_songs_tip);
    tip(set.remove_button, TextKey::remove_song_tip);
    tip(set.save_set_button, TextKey::save_set_tip);
    tip(window.open_set_button, TextKey::open_set_tip);
}

QString preview_description(Language language, const PaginationResult* result, int lines_per_page) {
    QString description = text(language, TextKey::preview_tip);
    // Without a result or without long lines the plain description is enough. The test on
    // lines_per_page also keeps the division and remainder below from dividing by zero.
    if (!result || result->long_line_numbers.isEmpty() || lines_per_page <= 0) {
        return description;
    }
    QStringList places;
    for (const qsizetype number : result->long_line_numbers) {
        places.append(text(language, TextKey::page_line)
                          .arg((number - 1) / lines_per_page + 1)
                          .arg((number - 1) % lines_per_page + 1));
    }
    return description + QLatin1Char(' ') +
           text(language, TextKey::long_lines_told).arg(places.join(QStringLiteral("; ")));
}

} // namespace lirovan
