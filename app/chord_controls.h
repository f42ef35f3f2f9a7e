#pragma once

#include "chords/chords.h"
#include "texts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace lirovan {

// The window's chord controls: a row with the transposition and the chord names, the list
// of how chords are written, and a capo line, shown under the file label while the song
// states a capo.
struct ChordControls {
    QWidget* row = nullptr;
    QLabel* transpose_label = nullptr;
    QSpinBox* transpose_spin = nullptr; // -11 to +11; a song's key is no setting
    QLabel* chord_names_label = nullptr;
    QComboBox* chord_names_combo = nullptr;
    // How the chords are written: as the song writes them, or in another notation; the
    // caption above the list in write_box.
    QWidget* write_box = nullptr;
    QLabel* write_label = nullptr;
    QComboBox* write_combo = nullptr;

    QWidget* capo_row = nullptr;
    QLabel* capo_label = nullptr;
    QPushButton* sounding_button = nullptr;
    int capo = 0;
    // The chords as they sound, the capo added; the capo line then says so.
    bool sounding = false;

    ChordNames chord_names() const;
    WrittenChords written() const;
    int transpose() const;
};

// The widgets, unconnected; the sounding button is styled as the window's secondary buttons.
ChordControls build_chord_controls(ChordNames initial,
                                   WrittenChords initial_written = WrittenChords::as_read);

// Every caption, item and accessible name in the language.
void apply_chord_texts(ChordControls& controls, Language language);

// Shows the capo line for a capo above 0 and hides it for none. The line and its button
// say what the pages show: guitar shapes, or the sounding chords. A changed line is read out.
void show_capo(ChordControls& controls, int capo, Language language);

} // namespace lirovan
