/*
 * Builds the widgets for transposing, naming and writing chords, and keeps their words and the
 * capo line in step with the language. build_chord_controls makes the lists with empty captions,
 * so apply_chord_texts has to run once before they can be read, and again after each change of
 * language. Each list item carries a language-independent name as its data; the getters read that
 * name and never the caption. The capo number is kept in the struct, so that the line can be
 * worded again without asking for it.
 */
#include "chord_controls.h"

#include "announce.h"
#include "colours.h"
#include "flat_controls.h"
#include "focus_combo_box.h"
#include "offset_row.h"
#include "theme.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace lirovan {

namespace {

// The list's order; each item carries its name for the settings file.
constexpr std::array<std::pair<ChordNames, TextKey>, 4> NOTATION_ITEMS = {{
    {ChordNames::letters, TextKey::names_letters},
    {ChordNames::letters_extended, TextKey::names_extended},
    {ChordNames::german, TextKey::names_german},
    {ChordNames::latin, TextKey::names_latin},
}};

// An entry's place here is its item's index in write_combo. apply_chord_texts captions item i from
// entry i, so sorting or inserting items in the list alone would put the wrong words on them.
constexpr std::array<std::pair<WrittenChords, TextKey>, 5> WRITTEN_ITEMS = {{
    {WrittenChords::as_read, TextKey::write_as_song},
    {WrittenChords::letters, TextKey::names_letters},
    {WrittenChords::latin, TextKey::names_latin},
    {WrittenChords::german, TextKey::names_german},
    {WrittenChords::nashville, TextKey::write_nashville},
}};

QLabel* caption(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(ui_font(10));
    set_text_colour(*label, QColor(colours::FG));
    return label;
}

} // namespace

ChordNames ChordControls::chord_names() const {
    const std::optional<ChordNames> names =
        chord_names_from(chord_names_combo->currentData().toString());
    // Data that chord_names_from does not recognise counts as letters, so callers need no case for
    // a missing choice.
    return names.value_or(ChordNames::letters);
}

WrittenChords ChordControls::written() const {
    return written_chords_from(write_combo->currentData().toString())
        .value_or(WrittenChords::as_read);
}

int ChordControls::transpose() const {
    return transpose_spin->value();
}

ChordControls build_chord_controls(ChordNames initial, WrittenChords initial_written) {
    ChordControls controls;
    controls.transpose_label = caption("transpose_label");
    controls.transpose_spin = new QSpinBox;
    controls.transpose_spin->setObjectName(QStringLiteral("transpose_spin"));
    // The spin box holds typed and set values alike to these bounds, so transpose() stays within
    // -11 to 11.
    controls.transpose_spin->setRange(-11, 11);
    controls.transpose_spin->setValue(0);
    controls.transpose_spin->setMinimumWidth(70);

    controls.chord_names_label = caption("chord_names_label");
    controls.chord_names_combo = new FocusComboBox;
    controls.chord_names_combo->setObjectName(QStringLiteral("chord_names_combo"));
    // The key is left unused here, as the language is not known yet; the name stored as data is
    // what findData below and chord_names() go by.
    for (const auto& [names, key] : NOTATION_ITEMS) {
        controls.chord_names_combo->addItem(QString(), chord_names_name(names));
    }
    // Has to follow the loop, since findData gives -1 on an empty list and nothing would be
    // selected. Both sides get their string from chord_names_name, so they match.
    controls.chord_names_combo->setCurrentIndex(
        controls.chord_names_combo->findData(chord_names_name(initial)));
    // The captions arrive later and change with the language; this policy measures the box again
    // each time, not just when it is first shown.
    controls.chord_names_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The captions name their boxes, for a screen reader too.
    controls.transpose_label->setBuddy(controls.transpose_spin);
    controls.chord_names_label->setBuddy(controls.chord_names_combo);

    auto* row = new OffsetRow;
    row->setObjectName(QStringLiteral("chord_row"));
    row->add(controls.transpose_label, 0);
    row->add(controls.transpose_spin, 110);
    row->add(controls.chord_names_label, 200);
    row->add(controls.chord_names_combo, 330);

    // A box of its own, the caption above its list: the window places it where it has room,
    // since one more row would make it too tall for a 768-pixel screen with a set list open,
    // and the chord row too wide in the longer languages.
    controls.write_label = caption("write_label");
    controls.write_combo = new FocusComboBox;
    controls.write_combo->setObjectName(QStringLiteral("write_combo"));
    for (const auto& [written, key] : WRITTEN_ITEMS) {
        controls.write_combo->addItem(QString(), written_chords_name(written));
    }
    controls.write_combo->setCurrentIndex(
        controls.write_combo->findData(written_chords_name(initial_written)));
    // As wide as the commands above it allow; the open list shows every item whole.
    controls.write_combo->setMinimumContentsLength(18);
    // Under this policy the width comes from the 18 characters set above and not from the items,
    // so a longer translation does not widen the box.
    controls.write_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    controls.write_label->setBuddy(controls.write_combo);
    controls.write_box = new QWidget;
    controls.write_box->setObjectName(QStringLiteral("write_box"));
    auto* write_layout = new QVBoxLayout(controls.write_box);
    write_layout->setContentsMargins(0, 0, 0, 0);
    write_layout->setSpacing(4);
    write_layout->addWidget(controls.write_label);
    write_layout->addWidget(controls.write_combo, 0, Qt::AlignLeft);
    controls.row = row;

    controls.capo_row = new QWidget;
    controls.capo_row->setObjectName(QStringLiteral("capo_row"));
    // The sentence above its button: side by side they would widen the window past small
    // screens in the longer languages.
    auto* capo_layout = new QVBoxLayout(controls.capo_row);
    capo_layout->setContentsMargins(0, 0, 0, 8);
    capo_layout->setSpacing(6);
    controls.capo_label = caption("capo_label");
    set_text_colour(*controls.capo_label, QColor(colours::GOLD));
    controls.capo_label->setWordWrap(true);
    controls.capo_label->setMinimumWidth(160);
    // Ignored drops the sentence's own width from the layout's sums, so a long one wraps instead
    // of pushing the window wider; the minimum of 160 still holds.
    controls.capo_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls.sounding_button = flat_button(QStringLiteral("sounding_button"), true);
    capo_layout->addWidget(controls.capo_label);
    capo_layout->addWidget(controls.sounding_button, 0, Qt::AlignLeft);
    // An explicit hide lasts when the parent is shown, so the row stays away until show_capo gets
    // a capo above 0.
    controls.capo_row->hide();
    // Copies of the struct share these widgets, but each has its own capo and sounding; keep one
    // and pass it by reference. row, write_box and capo_row have no parent yet, so the caller has
    // to place them.
    return controls;
}

void apply_chord_texts(ChordControls& controls, Language language) {
    controls.transpose_label->setText(text(language, TextKey::transpose));
    controls.transpose_spin->setAccessibleName(without_colon(text(language, TextKey::transpose)));
    controls.chord_names_label->setText(text(language, TextKey::chord_names));
    controls.chord_names_combo->setAccessibleName(
        without_colon(text(language, TextKey::chord_names)));
    // setItemText leaves the item's data and the current index alone, so the user's choice
    // outlives a change of language.
    for (int i = 0; i < int(NOTATION_ITEMS.size()); ++i) {
        controls.chord_names_combo->setItemText(i, text(language, NOTATION_ITEMS[i].second));
    }
    controls.write_label->setText(text(language, TextKey::write_chords));
    controls.write_combo->setAccessibleName(without_colon(text(language, TextKey::write_chords)));
    for (int i = 0; i < int(WRITTEN_ITEMS.size()); ++i) {
        controls.write_combo->setItemText(i, text(language, WRITTEN_ITEMS[i].second));
    }
    // Passes the stored capo back in to word the line again. With a capo on show, the new language
    // changes the text, so it is also read out.
    show_capo(controls, controls.capo, language);
}

// Only reads sounding, so a caller that switches it does so first. With capo 2 and sounding false,
// the line is the capo text with 2 filled in and the button offers the sounding chords; with
// sounding true, the button offers the shapes.
void show_capo(ChordControls& controls, int capo, Language language) {
    controls.capo = capo;
    const TextKey line = controls.sounding ? TextKey::sounding_shown : TextKey::capo;
    const QString said = capo > 0 ? text(language, line).arg(capo) : QString();
    controls.sounding_button->setText(
        text(language, controls.sounding ? TextKey::shapes : TextKey::sounding));
    // A name once set no longer follows the button's text, so it is renewed with each new caption.
    controls.sounding_button->setAccessibleName(controls.sounding_button->text());
    controls.sounding_button->setToolTip(
        text(language, controls.sounding ? TextKey::shapes_tip : TextKey::sounding_tip));
    // Compared before setText below; afterwards the two would be equal and no change would be
    // announced.
    const bool changed = said != controls.capo_label->text();
    controls.capo_label->setText(said);
    controls.capo_row->setVisible(capo > 0);
    if (changed && capo > 0) {
        announce(*controls.capo_label);
    }
}

} // namespace lirovan
