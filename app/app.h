#pragma once

#include "chord_controls.h"
#include "colours.h"
#include "dialogs.h"
#include "drops.h"
#include "layout/paginator.h"
#include "path_label.h"
#include "preview.h"
#include "qt_translations.h"
#include "read/chordpro.h"
#include "read/decode.h"
#include "settings.h"
#include "song_key.h"
#include "texts.h"

#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <exception>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace lirovan {

class DisplayView;
class LeftOutLines;
class LinesSpinBox;
class SetListFold;
class SetListPanel;
struct SetSong;

// The address behind the footer button, fixed when the program is built.
QUrl website_url();

// The control values a preview was made from: the conversion's options as the engine takes
// them, and the format the pages are saved in.
struct ControlValues {
    PaginationOptions pagination;
    QString encoding;

    friend bool operator==(const ControlValues&, const ControlValues&) = default;
};

// The program's one window: the source beside its Yamaha pages, and the commands. A main
// window, so that screen readers announce it as a window named by its title.
class LirovanApp : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* BG = colours::BG;
    static constexpr const char* CARD = colours::CARD;
    static constexpr const char* FIELD = colours::FIELD;
    static constexpr const char* FG = colours::FG;
    static constexpr const char* MUTED = colours::MUTED;
    static constexpr const char* GOLD = colours::GOLD;
    static constexpr const char* GOLD_HOVER = colours::GOLD_HOVER;

    static constexpr int MIN_CHARACTERS = 30;
    static constexpr int MAX_CHARACTERS = 100;

    // The window asks the user through dialogs, and nothing else.
    explicit LirovanApp(Dialogs& dialogs, QWidget* parent = nullptr);
    ~LirovanApp() override;

    // State for the life of the window.
    std::optional<QString> source_path;
    QString source_text;
    QString source_encoding;
    // What the pages are made of: the source itself, or a ChordPro song converted.
    SongText song;
    int song_place = 0; // which song of the source, from 0, when it holds several
    std::optional<PaginationResult> result;
    Settings settings;
    Language language = Language::nl;
    bool show_chords = true;
    // The shown song's chords; a song of a set keeps its own in the set list.
    SongKey song_key;

    // Control values, read from their widgets.
    int lines_var() const;
    int chars_var() const;
    QString encoding_var() const;
    bool smart_var() const;
    bool wrap_var() const;
    bool comments_var() const;
    QString language_var() const;
    // The controls' choices for a song of the given key: the display's (lines, characters,
    // smart, chords, wrap, comments, written chords) with the song's own chords.
    PaginationOptions options_for(const SongKey& key) const;

    // Widgets; each one's objectName is its handle's name.
    QLabel* title_label = nullptr;
    QLabel* subtitle_label = nullptr;
    QLabel* language_label = nullptr;
    QComboBox* language_combo = nullptr;
    QPushButton* open_button = nullptr;
    PathLabel* file_label = nullptr;
    QLabel* lines_label = nullptr;
    LinesSpinBox* lines_spin = nullptr;
    QLabel* chars_label = nullptr;
    QSpinBox* chars_spin = nullptr;
    QLabel* format_label = nullptr;
    QComboBox* encoding_combo = nullptr;
    QCheckBox* smart_check = nullptr;
    QPushButton* toggle_button = nullptr;
    QPushButton* save_button = nullptr;
    QPushButton* calibrate_button = nullptr;
    QPushButton* open_set_button = nullptr;
    QLabel* original_label = nullptr;
    QLabel* preview_label = nullptr;
    QPlainTextEdit* original = nullptr;
    QPlainTextEdit* preview = nullptr;
    QPushButton* website_button = nullptr;
    SetListPanel* set_list_panel = nullptr; // shown only while several songs are open
    QCheckBox* wrap_check = nullptr;
    QCheckBox* comments_check = nullptr; // a ChordPro song's comments shown as cues
    QLabel* chordpro_note = nullptr;     // what a ChordPro song held that the pages leave out
    QLabel* unmoved_note = nullptr;      // chord-like lines a transposition left in the old key
    // The notation the song seems written in, when it is not the one chosen.
    QWidget* notation_row = nullptr;
    QLabel* notation_label = nullptr;
    QPushButton* notation_button = nullptr;
    std::optional<ChordNames> suggested_notation;
    // transpose_spin, chord_names_combo, the capo line and its sounding_button.
    ChordControls chords;
    QLabel* range_note = nullptr;        // why a typed value was changed
    QLabel* left_out_label = nullptr;    // how many source lines do not reach the keyboard
    DisplayView* display_view = nullptr; // one page as the display shows it, in the preview's place
    QPushButton* view_button = nullptr;  // switches between the pages and the display view
    SetListFold* set_list_fold = nullptr;
    LeftOutLines* left_out = nullptr; // the source pane's marks of those lines

    bool display_shown() const;
    void toggle_display_view();

    // The text of key in the current language.
    QString tr(TextKey key) const;

    void save_settings();
    void refresh_preview();
    void toggle_chords();
    void open_file();
    void save_file();
    void create_calibration();
    void change_language();
    void open_website();
    // Every song of the open set into one folder, each with its own chords.
    void save_all();
    // The set list as a file of song paths with each song's chords, and back.
    void save_set_list();
    void open_set_list();
    // More songs at the end of the open set.
    void add_songs();

    // The open command after its dialog: the same checks and boxes for a dropped file.
    void open_path(const QString& path);
    // Several chosen or dropped files, or one while a set is open: they join the set, or
    // start a new one when the user says so.
    void open_paths(const QStringList& paths);
    // Switches between the chords as guitar shapes and as they sound, the capo added.
    void use_sounding_chords();
    void use_suggested_notation();

    QPushButton* _button(QWidget* parent, const QString& caption, void (LirovanApp::*command)(),
                         bool secondary = false);
    void _build_ui();

protected:
    // An arranged set that is not saved is not closed without a question.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* _build_header();
    QWidget* _build_panel();
    QWidget* _build_content();
    QWidget* _build_footer();
    ControlValues _control_values() const;
    // A typed value, once committed, refreshes unless this very set was tried last.
    void _refresh_if_changed();
    void _refuse_drop(DropProblem problem);
    // The encoding to save in: the chosen one, or UTF-8 when the user takes it over losing
    // characters; nothing when the user cancels.
    std::optional<QString> _encoding_for_save();
    QWidget* _build_file_cell();
    QWidget* _build_notation_row();
    void _show_chordpro_note();
    void _show_unmoved_note(const UnmovedChordLines& unmoved);
    void _show_notation_hint();
    void _connect_chord_controls();
    QWidget* _build_preview_column();
    // The preview keeps room for the chosen characters and their line numbers.
    void _keep_preview_width();
    void _show_range_note(TextKey range, const QSpinBox& spin);
    void _show_left_out(const PaginationOptions& options);

    // Every caption and accessible name that follows the language.
    void _apply_texts();

    // The values of the controls for one conversion.
    PaginationOptions _pagination_options() const;
    // Makes a read song the one the panes show and the commands work on, with its chords.
    void _take_song(const SetSong& taken);
    // Several chosen files: those that can be read become the set list, or join it.
    void _open_set(const QStringList& paths, bool add);
    // The songs the user picks in an open dialog; empty when the dialog was cancelled.
    QStringList _choose_songs();
    // One song in the panes on its own, several as a new set; none changes nothing.
    void _show_songs(const QList<SetSong>& songs);
    // The files that could not be opened, each with its reason.
    void _report_unopened(const QStringList& failures);
    void _show_set_song(int index);
    QWidget* _build_set_list();
    // False when the user keeps an arranged set that is not saved.
    bool _may_discard_set();
    // The user's change of the chords: the song keeps it, and the preview follows.
    void _change_key(const SongKey& key);
    // The chord controls show the song's own transposition and sounding chords.
    void _show_key();
    // The folder a dialog starts in: the last one chosen there, or home when it is gone.
    QString _start_folder(const QString& remembered, const QString& fallback = {}) const;
    void _remember_folder(QString Settings::*folder, const QString& chosen_folder);
    void _write_folders();

    void _show_error(TextKey lead, const QString& reason);
    // Runs one step of a command; when it fails, a box led by lead says why, and the
    // command stops there.
    template <typename Step> bool _succeeds(TextKey lead, Step step) {
        try {
            step();
            return true;
        } catch (...) {
            _show_failure(lead, std::current_exception());
            return false;
        }
    }
    void _show_failure(TextKey lead, const std::exception_ptr& failure);
    void _show_pages(const ControlValues& values);
    void _write_song(const QString& target, const QString& encoding);
    void _show_information(const QString& text);
    // save_settings, with a save_error box when the file cannot be written.
    void _remember_settings();

    Dialogs& dialogs_;
    PreviewFormats preview_formats_;
    QtTranslations qt_translations_;
    std::optional<ControlValues> attempted_; // of the latest refresh, whatever its outcome
    std::optional<ControlValues> shown_;     // of the preview and result on show
    bool folders_changed_ = false;           // since the settings were last written
};

} // namespace lirovan
