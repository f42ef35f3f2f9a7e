/*
 * Keeps the songs of a set in the rows of a list widget and lets the user reorder, number, add to
 * and shorten it. The rows are the only store: song_item writes a song into item data, songs()
 * reads it back in the present order, and relabel derives the visible text from that data. What
 * changes the songs, their order or a key sets changed_ and then relabels. Showing a song, saving
 * and choosing files are left to the window, which is told by signals; where those are blocked,
 * the caller shows the current song itself.
 */
#include "set_list_panel.h"

#include "colours.h"
#include "flat_controls.h"
#include "theme.h"
#include "write/output_names.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace lirovan {

namespace {

// Item data: the song itself travels with its row when the list is reordered by dragging.
constexpr int PATH_ROLE = Qt::UserRole;
constexpr int TEXT_ROLE = Qt::UserRole + 1;
constexpr int ENCODING_ROLE = Qt::UserRole + 2;
constexpr int TRANSPOSE_ROLE = Qt::UserRole + 3;
constexpr int SOUNDING_ROLE = Qt::UserRole + 4;
constexpr int CHORD_NAMES_ROLE = Qt::UserRole + 5;
constexpr int TITLE_ROLE = Qt::UserRole + 6;
constexpr int CAPO_ROLE = Qt::UserRole + 7;
constexpr int PLACE_ROLE = Qt::UserRole + 8;
constexpr int FILE_SONGS_ROLE = Qt::UserRole + 9;

// Room for a title of some length; wider when a language's captions need it.
constexpr int MIN_PANEL_WIDTH = 240;

QListWidget* song_list() {
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("set_list"));
    list->setFont(ui_font(10));
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    // A long title and its key change wrap rather than hide behind a scroll bar.
    list->setWordWrap(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setDefaultDropAction(Qt::MoveAction);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(colours::CARD));
    palette.setColor(QPalette::Text, QColor(colours::FG));
    palette.setColor(QPalette::Highlight, QColor(colours::GOLD));
    palette.setColor(QPalette::HighlightedText, QColor(0x11, 0x11, 0x11));
    list->setPalette(palette);
    return list;
}

// Each field of the song goes under its own role, and songs() reads the same roles back in the
// order of SetSong's fields. A new field needs a role, a line here and a place there, or it is
// lost as soon as the song is in the list.
QListWidgetItem* song_item(const SetSong& song) {
    auto* item = new QListWidgetItem;
    item->setToolTip(song.path);
    item->setData(PATH_ROLE, song.path);
    item->setData(TEXT_ROLE, song.text);
    item->setData(ENCODING_ROLE, song.encoding);
    // A song without a title takes its file name, and songs() later returns that name as the
    // title.
    item->setData(TITLE_ROLE, song.title.isEmpty() ? QFileInfo(song.path).fileName() : song.title);
    item->setData(CAPO_ROLE, song.capo);
    item->setData(PLACE_ROLE, song.place);
    item->setData(FILE_SONGS_ROLE, song.file_songs);
    item->setData(TRANSPOSE_ROLE, song.key.transpose);
    item->setData(SOUNDING_ROLE, song.key.sounding);
    item->setData(CHORD_NAMES_ROLE, int(song.key.chord_names));
    // Without the drop flag a dragged song can land between rows but not on another song, and
    // without the editable flag a label cannot be typed over.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return item;
}

SongKey key_of_item(const QListWidgetItem& item) {
    return {item.data(TRANSPOSE_ROLE).toInt(), item.data(SOUNDING_ROLE).toBool(),
            ChordNames(item.data(CHORD_NAMES_ROLE).toInt())};
}

} // namespace

SetListPanel::SetListPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("set_list_panel"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 14, 12, 14);
    column->setSpacing(6);

    set_label = new QLabel;
    set_label->setObjectName(QStringLiteral("set_label"));
    set_label->setFont(ui_font(11, true));
    set_text_colour(*set_label, QColor(colours::GOLD));
    set_list = song_list();
    set_label->setBuddy(set_list);

    move_up_button = flat_button(QStringLiteral("move_up_button"), true);
    move_down_button = flat_button(QStringLiteral("move_down_button"), true);
    auto* moves = new QHBoxLayout;
    moves->setSpacing(6);
    moves->addWidget(move_up_button);
    moves->addWidget(move_down_button);

    add_button = flat_button(QStringLiteral("add_button"), true);
    remove_button = flat_button(QStringLiteral("remove_button"), true);
    auto* edits = new QHBoxLayout;
    edits->setSpacing(6);
    edits->addWidget(add_button);
    edits->addWidget(remove_button);

    number_check = card_check_box(QStringLiteral("number_check"), false);
    save_set_button = flat_button(QStringLiteral("save_set_button"), true);
    save_all_button = flat_button(QStringLiteral("save_all_button"), false);

    column->addWidget(set_label);
    column->addWidget(set_list, 1);
    column->addLayout(moves);
    column->addLayout(edits);
    column->addWidget(number_check);
    column->addWidget(save_set_button);
    column->addWidget(save_all_button);

    connect(add_button, &QPushButton::clicked, this, &SetListPanel::add_requested);
    // Connected before the window adds its own handler to this button, so the song is already gone
    // when that handler counts: of two songs one is left, and the window clears the set.
    connect(remove_button, &QPushButton::clicked, this, &SetListPanel::remove_current);
    connect(save_set_button, &QPushButton::clicked, this, &SetListPanel::save_set_requested);
    // Numbering changes only the labels, so changed_ stays as it is.
    connect(number_check, &QCheckBox::toggled, this, &SetListPanel::relabel);
    // A drag reorders the set as the buttons do; the numbers follow.
    connect(set_list->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        changed_ = true;
        relabel();
    });

    connect(move_up_button, &QPushButton::clicked, this, [this] { move_current(-1); });
    connect(move_down_button, &QPushButton::clicked, this, [this] { move_current(1); });
    connect(save_all_button, &QPushButton::clicked, this, &SetListPanel::save_all_requested);
    // The buttons are reached with Tab; these move a song without leaving the list.
    auto* up = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), this);
    auto* down = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), this);
    // The keys work while the focus is on the panel or a control inside it; elsewhere in the
    // window Ctrl+Up and Ctrl+Down keep their own meaning.
    up->setContext(Qt::WidgetWithChildrenShortcut);
    down->setContext(Qt::WidgetWithChildrenShortcut);
    connect(up, &QShortcut::activated, this, [this] { move_current(-1); });
    connect(down, &QShortcut::activated, this, [this] { move_current(1); });
    // A drag keeps the same song current; only a new one is worth showing.
    connect(set_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem* previous) {
                // current is null once the list runs empty, and then there is no song to show.
                if (current && current != previous) {
                    emit song_chosen(set_list->row(current));
                }
            });
    hide();
}

// A fixed minimum would win over the captions' own: in a language of long captions the
// buttons would be cut at the window's smallest size.
QSize SetListPanel::minimumSizeHint() const {
    const QSize captions = QWidget::minimumSizeHint();
    // Captions that need 200 pixels give a width of 240, captions that need 300 give 300.
    return {std::max(captions.width(), MIN_PANEL_WIDTH), captions.height()};
}

// Replaces the whole set and makes its first song current without emitting song_chosen, so the
// caller has to show that song, as _show_songs does with index 0.
void SetListPanel::set_songs(const QList<SetSong>& songs) {
    {
        // Blocks the widget's signals but not its model's, so the view still follows the rows
        // while clearing and refilling choose no song.
        const QSignalBlocker blocker(set_list);
        set_list->clear();
        for (const SetSong& song : songs) {
            set_list->addItem(song_item(song));
        }
        if (!songs.isEmpty()) {
            set_list->setCurrentRow(0);
        }
    }
    changed_ = false;
    relabel();
    // Comes after the filling, because SetListFold reads the row count as soon as the panel shows
    // or hides.
    setVisible(!songs.isEmpty());
}

void SetListPanel::clear() {
    // Going through set_songs also resets changed_ and hides the panel.
    set_songs({});
}

void SetListPanel::add_songs(const QList<SetSong>& songs) {
    if (songs.isEmpty()) {
        return;
    }
    const QSignalBlocker blocker(set_list);
    // The old count is the row of the first new song: with three songs in the list it is 3, the
    // fourth row. That song becomes current silently, and _open_set then shows it through
    // current_index().
    const int first = set_list->count();
    for (const SetSong& song : songs) {
        set_list->addItem(song_item(song));
    }
    set_list->setCurrentRow(first);
    changed_ = true;
    relabel();
    // Also unfolds a list that was folded away, so the added songs are seen.
    show();
}

// takeItem gives up ownership of the row, hence the delete. Removing the bottom song makes the one
// above it current, as there is no next.
void SetListPanel::remove_current() {
    const int row = set_list->currentRow();
    if (row < 0) {
        return;
    }
    // The next song becomes current through the list's own signal, and the panes show it.
    delete set_list->takeItem(row);
    changed_ = true;
    relabel();
}

void SetListPanel::set_current_key(const SongKey& key) {
    QListWidgetItem* item = set_list->currentItem();
    // There is no item while a single song is open without a set. An equal key returns early, so
    // setting the same key again does not mark the set as changed.
    if (!item || key_of_item(*item) == key) {
        return;
    }
    item->setData(TRANSPOSE_ROLE, key.transpose);
    item->setData(SOUNDING_ROLE, key.sounding);
    item->setData(CHORD_NAMES_ROLE, int(key.chord_names));
    changed_ = true;
    relabel();
}

// Builds a fresh copy from the rows at each call, so the order is the one on screen; editing the
// result does not reach the list.
QList<SetSong> SetListPanel::songs() const {
    QList<SetSong> songs;
    for (int row = 0; row < set_list->count(); ++row) {
        const QListWidgetItem* item = set_list->item(row);
        songs.append({item->data(PATH_ROLE).toString(), item->data(TEXT_ROLE).toString(),
                      item->data(ENCODING_ROLE).toString(), key_of_item(*item),
                      item->data(TITLE_ROLE).toString(), item->data(CAPO_ROLE).toInt(),
                      item->data(PLACE_ROLE).toInt(), item->data(FILE_SONGS_ROLE).toInt()});
    }
    return songs;
}

// Rebuilds every label from the stored title, never from the old label, so numbers and key changes
// do not pile up. All rows are done because each number is made from the total as well: the first
// of twelve passes {1, 12}.
void SetListPanel::relabel() {
    const int count = set_list->count();
    for (int row = 0; row < count; ++row) {
        QListWidgetItem* item = set_list->item(row);
        QString label = item->data(TITLE_ROLE).toString();
        if (numbered()) {
            label = set_number({row + 1, count}) + QStringLiteral("  ") + label;
        }
        const QString change =
            key_change_label(key_of_item(*item), item->data(CAPO_ROLE).toInt(), language_);
        if (!change.isEmpty()) {
            label += QStringLiteral("  ") + change;
        }
        item->setText(label);
    }
}

int SetListPanel::current_index() const {
    // Is -1 when no song is current, which _show_set_song ignores.
    return set_list->currentRow();
}

bool SetListPanel::numbered() const {
    return number_check->isChecked();
}

void SetListPanel::move_current(int step) {
    const int from = set_list->currentRow();
    const int to = from + step;
    // At the top a step of -1 gives to = -1 and nothing moves. from needs its own test: with no
    // current row, -1 and a step of 1 give 0, a valid target.
    if (from < 0 || to < 0 || to >= set_list->count()) {
        return;
    }
    // Taking the row out makes a neighbour current for a moment; unblocked, that would send the
    // panes to another song and back.
    const QSignalBlocker blocker(set_list);
    QListWidgetItem* item = set_list->takeItem(from);
    set_list->insertItem(to, item);
    set_list->setCurrentItem(item);
    // Taking and inserting a row is not a rowsMoved, so the handler for drags does not run and its
    // two steps are repeated here.
    changed_ = true;
    relabel();
}

void SetListPanel::apply_texts(Language language) {
    // Set before relabel, which words the key changes in language_.
    language_ = language;
    relabel();
    set_label->setText(text(language, TextKey::set_list));
    set_list->setAccessibleName(text(language, TextKey::set_list));
    move_up_button->setText(text(language, TextKey::move_up));
    move_down_button->setText(text(language, TextKey::move_down));
    number_check->setText(text(language, TextKey::number_files));
    save_all_button->setText(text(language, TextKey::save_all));
    add_button->setText(text(language, TextKey::add_songs));
    remove_button->setText(text(language, TextKey::remove_song));
    save_set_button->setText(text(language, TextKey::save_set));
    // The casts give the braced list one element type, as it mixes push buttons with a check box.
    // The loop follows the setText calls because it copies the new captions.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(move_up_button),
          static_cast<QAbstractButton*>(move_down_button),
          static_cast<QAbstractButton*>(number_check),
          static_cast<QAbstractButton*>(save_all_button), static_cast<QAbstractButton*>(add_button),
          static_cast<QAbstractButton*>(remove_button),
          static_cast<QAbstractButton*>(save_set_button)}) {
        button->setAccessibleName(button->text());
    }
}

} // namespace lirovan
