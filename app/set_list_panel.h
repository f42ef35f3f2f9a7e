#pragma once

#include "texts.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lirovan {

// One song of a set list, read and decoded when it was opened.
struct SetSong {
    QString path;
    QString text;
    QString encoding;
};

// The songs of a set in playing order, beside the panes: the user picks the one the panes
// show, moves songs up and down (buttons, Ctrl+Up and Ctrl+Down, or dragging) and saves
// them all. Hidden while it holds no set.
class SetListPanel : public QWidget {
    Q_OBJECT
public:
    explicit SetListPanel(QWidget* parent = nullptr);

    // Shows the songs in this order with the first one current; an empty list hides the panel.
    void set_songs(const QList<SetSong>& songs);
    void clear();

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

signals:
    // The song at index became current; not sent when a move keeps the same song current.
    void song_chosen(int index);
    void save_all_requested();
};

} // namespace lirovan
