#pragma once

#include "read/decode.h"
#include "song_key.h"
#include "texts.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lirovan {

// One song of a set list, read and decoded when it was opened, with its own chords.
struct SetSong {
    QString path;
    QString text;
    QString encoding;
    SongKey key = {};
    QString title = {}; // as the list shows it; the file name when empty
    int capo = 0;       // the fret the song states, for the list's "capo 2 → sounding"
    int place = 0;      // which song of its file, from 0
    int file_songs = 1; // the songs its file holds; a set list names one of several
};

// The songs of a read file as the set list holds them, in the file's order (ChordPro's
// {new_song} starts another): each with its title and capo taken from its text.
QList<SetSong> make_set_songs(const QString& path, const DecodedText& decoded, const SongKey& key);

// The song as it goes to the pages: its file's text, of several songs the one at its place.
SongText set_song_text(const SetSong& song);

// The songs of a set in playing order, beside the panes: the user picks the one the panes
// show, adds and removes songs, moves them up and down (buttons, Ctrl+Up and Ctrl+Down, or
// dragging), saves the set list and saves them all. Hidden while it holds no set.
class SetListPanel : public QWidget {
    Q_OBJECT
public:
    explicit SetListPanel(QWidget* parent = nullptr);

    // Shows the songs in this order with the first one current; an empty list hides the panel.
    // The set counts as unchanged until the user arranges it.
    void set_songs(const QList<SetSong>& songs);
    void clear();
    // Appends songs; the first of them becomes current, without song_chosen.
    void add_songs(const QList<SetSong>& songs);
    // Takes the current song out; the next one (or the last) becomes current.
    void remove_current();
    // The current song's chords, as the user set them.
    void set_current_key(const SongKey& key);
    // Songs added, removed, moved or given other chords since the set was opened or saved.
    bool changed() const { return changed_; }
    void mark_saved() { changed_ = false; }

    // In the order the list shows now.
    QList<SetSong> songs() const;
    int current_index() const;
    bool numbered() const;

    // Moves the current song by step places (-1 up, 1 down); it stays current.
    void move_current(int step);

    void apply_texts(Language language);

    QSize minimumSizeHint() const override;

    // Widgets; each one's objectName is its handle's name.
    QLabel* set_label = nullptr;
    QListWidget* set_list = nullptr;
    QPushButton* move_up_button = nullptr;
    QPushButton* move_down_button = nullptr;
    QCheckBox* number_check = nullptr;
    QPushButton* save_all_button = nullptr;
    QPushButton* add_button = nullptr;
    QPushButton* remove_button = nullptr;
    QPushButton* save_set_button = nullptr;

signals:
    // The song at index became current; not sent when a move keeps the same song current.
    void song_chosen(int index);
    void save_all_requested();
    void add_requested();
    void save_set_requested();

private:
    // "01  Title  +2": the place while numbering is on, the name, the key change.
    void relabel();

    Language language_ = Language::nl;
    bool changed_ = false;
};

} // namespace lirovan
