/*
 * Builds the main window and carries a song from an opened file to saved text. Taking a song drops
 * the earlier pages, fills the source pane and calls refresh_preview(), which gathers the control
 * values and has _show_pages() paginate the text and draw both previews. The pages and the values
 * they were made from are kept together in result and shown_, while attempted_ holds the values
 * last tried, even if paging failed. Saving compares shown_ with the controls, pages again if they
 * differ, and writes the lines held in result.
 */
#include "app.h"

#include "accessible_combo.h"
#include "announce.h"
#include "cp1252_loss.h"
#include "descriptions.h"
#include "display_view.h"
#include "enter_press.h"
#include "error_texts.h"
#include "flat_controls.h"
#include "focus_combo_box.h"
#include "layout/calibration.h"
#include "layout/line_fates.h"
#include "layout/notation_hint.h"
#include "left_out_lines.h"
#include "lines_spin_box.h"
#include "offset_row.h"
#include "open_filters.h"
#include "panes.h"
#include "range_note.h"
#include "read/decode.h"
#include "read/song_file.h"
#include "set_list_fold.h"
#include "set_list_panel.h"
#include "system/file_io.h"
#include "system/same_file.h"
#include "theme.h"
#include "window_icon.h"
#include "window_size.h"
#include "wrap_check.h"
#include "write/encode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>
#include <exception>

namespace lirovan {

namespace {

// Left and right only: the central layout has no margin above or below, because the header, the
// content and the footer bring their own.
constexpr int OUTER_MARGIN = 22;

// A child with space around it, where the layout's own spacing would be the same everywhere.
QWidget* padded(QWidget* child, const QMargins& margins, Qt::Alignment alignment = {}) {
    // The frame starts without a parent; the layout moves the child into it, and the caller hands
    // the frame on to a layout that takes it over. With no alignment given the child fills the
    // frame, while an alignment such as AlignLeft keeps it at its own size.
    auto* frame = new QWidget;
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->addWidget(child, 0, alignment);
    return frame;
}

// The label is made empty. Its words depend on the language, so _apply_texts() fills them in.
QLabel* label(const char* name, const QColor& colour, const QFont& font) {
    auto* widget = new QLabel;
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFont(font);
    set_text_colour(*widget, colour);
    return widget;
}

// A spin box as wide as the given number of digits, arrows included.
void set_digits_wide(QSpinBox& spin, int digits) {
    // The style is asked for the size of a whole spin box around a given text, because the frame
    // and the arrows take a different width in each style. For 5 digits the text is "00000" in the
    // spin box's own font, plus 4 pixels. Only the width of the answer is used.
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.frame = spin.hasFrame();
    option.buttonSymbols = spin.buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                         QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QFontMetrics metrics = spin.fontMetrics();
    const QSize text(metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))) + 4,
                     spin.sizeHint().height());
    const QSize size = spin.style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, &spin);
    spin.setFixedWidth(size.width());
}

} // namespace

QUrl website_url() {
    // QStringLiteral takes a literal, so the macro has to expand to a quoted string at compile
    // time.
    return QUrl(QStringLiteral(LIROVAN_WEBSITE_URL));
}

LirovanApp::LirovanApp(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), preview_formats_(preview_formats()) {
    apply_theme();
    setWindowTitle(APP_NAME);
    setWindowIcon(window_icon());
    fill_background(*this, QColor(BG));

    // The order from here on matters: the settings give the language, tr() needs the language, and
    // _build_ui() starts its controls from the settings. Until the language is known the title is
    // the plain APP_NAME.
    settings = settings_from_json(load_settings());
    language = settings.language;
    qt_translations_.use(language);

    setWindowTitle(tr(TextKey::title));
    // Done before the combo boxes are built, since Qt keeps the interface it has once made for an
    // object; a factory installed later would not be asked about that object again.
    install_accessible_combo_boxes();
    _build_ui();
    set_first_size(*this);
    // Dropped files go through open_paths(), the same way as files chosen in the dialog by
    // open_file().
    new DropTarget(
        *this, [this](const QStringList& paths) { open_paths(paths); },
        [this](DropProblem problem) { _refuse_drop(problem); });
}

LirovanApp::~LirovanApp() {
    // Closing takes the focus from a spin box, which commits its value; the commands must
    // not run on a window whose state is already gone.
    for (QObject* child : findChildren<QObject*>()) {
        // Null for the signal and for the slot means every connection from this child to the
        // window, including lambdas connected with the window as their context. Connections from
        // one child to another are left alone.
        disconnect(child, nullptr, this, nullptr);
    }
}

// This and the getters below read the controls themselves, so their answers can be newer than the
// pages on screen. What the pages were made with is in shown_.
int LirovanApp::lines_var() const {
    return lines_spin->value();
}

int LirovanApp::chars_var() const {
    return chars_spin->value();
}

// The text of the entry is the value itself, "cp1252" or "utf-8" as added in _build_panel(), and
// is not translated. Changing the words in the list would change what is compared and stored.
QString LirovanApp::encoding_var() const {
    return encoding_combo->currentText();
}

bool LirovanApp::smart_var() const {
    return smart_check->isChecked();
}

bool LirovanApp::wrap_var() const {
    return wrap_check->isChecked();
}

bool LirovanApp::comments_var() const {
    return comments_check->isChecked();
}

// The code shown in the list, not the name of the language; change_language() turns it back into a
// Language.
QString LirovanApp::language_var() const {
    return language_combo->currentText();
}

// Hides QObject::tr() inside this class: an unqualified tr() here takes a TextKey and answers in
// the window's current language, so the same call gives other words after change_language().
QString LirovanApp::tr(TextKey key) const {
    return text(language, key);
}

// The command takes no arguments, so the checked flag that clicked carries is dropped. Where the
// caption is passed empty, _apply_texts() or the method that shows the button supplies it later.
QPushButton* LirovanApp::_button(QWidget* parent, const QString& caption,
                                 void (LirovanApp::*command)(), bool secondary) {
    auto* button = flat_button(QString(), secondary);
    button->setParent(parent);
    button->setText(caption);
    connect(button, &QPushButton::clicked, this, command);
    return button;
}

// Builds the parts from top to bottom and ends with _apply_texts(), which uses controls from all
// of them without checking for null. A new part with translated words has to be built before that
// last call.
void LirovanApp::_build_ui() {
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    auto* layout = new QVBoxLayout;
    smallest_size_layout(*central)->addLayout(layout, 0, 0);
    layout->setContentsMargins(OUTER_MARGIN, 0, OUTER_MARGIN, 0);
    layout->setSpacing(0);
    layout->addWidget(_build_header());
    layout->addWidget(_build_panel());
    // The set list stands left of the panes; hidden, it takes no room.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // The cast gives null for another type, so _build_set_list() has to go on returning a
    // SetListPanel, though its result is handled as a plain widget.
    set_list_fold = new SetListFold(qobject_cast<SetListPanel*>(_build_set_list()));
    middle->addWidget(set_list_fold);
    // The stretch of 1 gives the panes the width that the set list does not use; the same stretch
    // on the row below gives them the spare height.
    middle->addWidget(_build_content(), 1);
    layout->addLayout(middle, 1);
    layout->addWidget(_build_footer());
    _apply_texts();
}

QWidget* LirovanApp::_build_header() {
    auto* header = new QWidget;
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 16, 0, 0);
    grid->setSpacing(0);

    title_label = label("title_label", QColor(FG), ui_font(25, true));
    title_label->setAlignment(Qt::AlignCenter);
    title_label->setContentsMargins(0, 0, 0, 4);
    subtitle_label = label("subtitle_label", QColor(MUTED), ui_font(11));
    subtitle_label->setAlignment(Qt::AlignCenter);
    subtitle_label->setContentsMargins(0, 0, 0, 14);

    // The language box sits over the header's top-right corner, outside the centred stack.
    auto* language_box = new QWidget;
    auto* box_layout = new QHBoxLayout(language_box);
    box_layout->setContentsMargins(0, 0, 0, 0);
    box_layout->setSpacing(6);
    language_label = label("language_label", QColor(MUTED), ui_font(10));
    language_combo = new FocusComboBox;
    language_combo->setObjectName(QStringLiteral("language_combo"));
    for (Language code : language_list_order()) {
        // The code on screen; the name, in the language itself, for the eye and the ear.
        language_combo->addItem(language_code(code));
        const int index = language_combo->count() - 1;
        language_combo->setItemData(index, language_name(code), Qt::ToolTipRole);
        // This role is what AccessibleComboBox::text() reads first, so the list shows the code but
        // is read out by the language's name.
        language_combo->setItemData(index, language_name(code), Qt::AccessibleTextRole);
    }
    language_combo->setMinimumContentsLength(7);
    language_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Selects the entry with this text. The connection below is to activated, which only a user's
    // choice emits, so this start value does not run change_language().
    language_combo->setCurrentText(language_code(language));
    connect(language_combo, &QComboBox::activated, this, &LirovanApp::change_language);
    language_label->setBuddy(language_combo);
    box_layout->addWidget(language_label);
    box_layout->addWidget(language_combo);

    grid->addWidget(title_label, 0, 0);
    grid->addWidget(subtitle_label, 1, 0);
    // Two widgets in one grid cell overlap instead of sharing its width. The title is therefore
    // centred on the whole header and not on the space the language box would leave.
    grid->addWidget(language_box, 0, 0, Qt::AlignTop | Qt::AlignRight);
    return header;
}

QWidget* LirovanApp::_build_panel() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("control_panel"));
    fill_background(*panel, QColor(CARD));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setSpacing(0);
    // Column 1 takes the spare width, so the file name grows with the window while the open button
    // and the command column keep their size.
    grid->setColumnStretch(1, 1);

    open_button = _button(panel, QString(), &LirovanApp::open_file);
    open_button->setObjectName(QStringLiteral("open_button"));
    grid->addWidget(padded(open_button, {0, 0, 12, 8}, Qt::AlignLeft), 0, 0);

    file_label = new PathLabel;
    file_label->setObjectName(QStringLiteral("file_label"));
    file_label->setFont(ui_font(10));
    set_text_colour(*file_label, QColor(FG));
    // A long path is shortened in its middle rather than widening the window.
    file_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    file_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Has to come after file_label is made, which the cell takes in, and before chords.row is
    // placed further down: _build_file_cell() is what fills chords.
    grid->addWidget(_build_file_cell(), 0, 1);

    lines_label = label("lines_label", QColor(FG), ui_font(10));
    lines_spin = new LinesSpinBox;
    lines_spin->setObjectName(QStringLiteral("lines_spin"));
    lines_spin->setRange(MIN_LINES_PER_PAGE, MAX_LINES_PER_PAGE);
    lines_spin->setSingleStep(1);
    lines_spin->setValue(settings.lines_per_page); // clamps a stored value to the range
    set_digits_wide(*lines_spin, 5);
    // A step pages the song at once. A commit goes through _refresh_if_changed(), so that one
    // which leaves the values as they were costs no new pagination.
    connect(lines_spin, &LinesSpinBox::stepped, this, &LirovanApp::refresh_preview);
    connect(lines_spin, &LinesSpinBox::committed, this, &LirovanApp::_refresh_if_changed);
    lines_label->setBuddy(lines_spin);
    auto* lines_row = new OffsetRow;
    lines_row->add(lines_label, 0);
    lines_row->add(lines_spin, 70);
    grid->addWidget(lines_row, 1, 0, Qt::AlignLeft);

    chars_label = label("chars_label", QColor(FG), ui_font(10));
    auto* chars_steps = new LinesSpinBox;
    connect(chars_steps, &LinesSpinBox::stepped, this, &LirovanApp::refresh_preview);
    connect(chars_steps, &LinesSpinBox::committed, this, &LirovanApp::_refresh_if_changed);
    // The member is a plain QSpinBox, which has no stepped, committed or clamped signals. The
    // local keeps the LinesSpinBox type that the connections need.
    chars_spin = chars_steps;
    chars_spin->setObjectName(QStringLiteral("chars_spin"));
    chars_label->setBuddy(chars_spin);
    // The range goes before the value. A QSpinBox starts with 0 to 99 and would cut a larger
    // stored value down to 99, and widening the range afterwards would not bring it back.
    chars_spin->setRange(MIN_CHARACTERS, MAX_CHARACTERS);
    chars_spin->setValue(settings.max_characters);
    set_digits_wide(*chars_spin, 5);
    format_label = label("format_label", QColor(FG), ui_font(10));
    encoding_combo = new FocusComboBox;
    encoding_combo->setObjectName(QStringLiteral("encoding_combo"));
    encoding_combo->addItems({QStringLiteral("cp1252"), QStringLiteral("utf-8")});
    // A stored name that matches neither entry leaves the first one, cp1252, selected. The signal
    // is connected only below, so setting the start value pages nothing.
    encoding_combo->setCurrentText(settings.encoding);
    encoding_combo->setMinimumContentsLength(10);
    encoding_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The marks of characters Windows-1252 cannot hold come and go with the format.
    connect(encoding_combo, &QComboBox::currentTextChanged, this, &LirovanApp::refresh_preview);
    format_label->setBuddy(encoding_combo);
    auto* chars_row = new OffsetRow;
    chars_row->add(chars_label, 20);
    chars_row->add(chars_spin, 90);
    chars_row->add(format_label, 200);
    chars_row->add(encoding_combo, 285);
    grid->addWidget(chars_row, 1, 1, Qt::AlignLeft);
    range_note = make_range_note();
    grid->addWidget(range_note, 2, 0, 1, 2);
    // The note is one label shared by both boxes; each connection says which text and whose limits
    // it is to show.
    connect(lines_spin, &LinesSpinBox::clamped, this,
            [this] { _show_range_note(TextKey::lines_range, *lines_spin); });
    connect(chars_steps, &LinesSpinBox::clamped, this,
            [this] { _show_range_note(TextKey::chars_range, *chars_spin); });
    // The cast gives the braced list one element type, as a range-for over it needs. A new value
    // in either box hides the shared note, whichever of them it was about.
    for (QSpinBox* spin : {static_cast<QSpinBox*>(lines_spin), chars_spin}) {
        connect(spin, &QSpinBox::valueChanged, range_note, &QWidget::hide);
    }
    // Follows valueChanged, so the pane's minimum width moves along with the number without
    // waiting for a commit. It is connected after setValue() above because _keep_preview_width()
    // reads the preview's font, and the preview is built only later, in _build_content().
    connect(chars_spin, &QSpinBox::valueChanged, this, &LirovanApp::_keep_preview_width);

    smart_check = card_check_box(QStringLiteral("smart_check"), true);
    connect(smart_check, &QCheckBox::toggled, this, &LirovanApp::refresh_preview);
    grid->addWidget(padded(smart_check, {0, 10, 0, 0}, Qt::AlignLeft), 3, 0, 1, 2);
    wrap_check = wrap_check_box(settings.wrap);
    connect(wrap_check, &QCheckBox::toggled, this, &LirovanApp::refresh_preview);
    grid->addWidget(padded(wrap_check, {0, 6, 0, 0}, Qt::AlignLeft), 4, 0, 1, 2);
    // A ChordPro song's comments are cues to the player; this leaves them out.
    comments_check = card_check_box(QStringLiteral("comments_check"), true);
    connect(comments_check, &QCheckBox::toggled, this, &LirovanApp::refresh_preview);
    // Shown only while a ChordPro song is open, the one kind of song it changes.
    comments_check->hide();
    grid->addWidget(padded(comments_check, {0, 6, 0, 0}, Qt::AlignLeft), 5, 0, 1, 2);
    grid->addWidget(padded(chords.row, {0, 10, 0, 0}), 6, 0, 1, 2, Qt::AlignLeft);
    // Needs the chord controls that _build_file_cell() made, so it cannot move above that call.
    _connect_chord_controls();

    auto* buttons = new QWidget;
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(25, 0, 0, 0);
    column->setSpacing(8);
    toggle_button = _button(buttons, QString(), &LirovanApp::toggle_chords, true);
    toggle_button->setObjectName(QStringLiteral("toggle_button"));
    save_button = _button(buttons, QString(), &LirovanApp::save_file);
    save_button->setObjectName(QStringLiteral("save_button"));
    calibrate_button = _button(buttons, QString(), &LirovanApp::create_calibration, true);
    calibrate_button->setObjectName(QStringLiteral("calibrate_button"));
    open_set_button = _button(buttons, QString(), &LirovanApp::open_set_list, true);
    open_set_button->setObjectName(QStringLiteral("open_set_button"));
    column->addWidget(toggle_button);
    column->addWidget(save_button);
    column->addWidget(calibrate_button);
    column->addWidget(open_set_button);
    // Under the commands, where the panel has room to spare; it is the window's choice for
    // every song, as the commands are.
    column->addSpacing(4);
    column->addWidget(chords.write_box);
    // Spans rows 0 to 6 of the grid, one for each row filled above. A row added under the chord
    // controls needs a span of 8 here if the buttons are to stand beside it as well.
    grid->addWidget(buttons, 0, 2, 7, 1, Qt::AlignTop | Qt::AlignRight);
    return panel;
}

// The file label with the capo line under it.
QWidget* LirovanApp::_build_file_cell() {
    // The notes made here sit under the file name and start hidden. _show_chordpro_note(),
    // _show_left_out(), _show_unmoved_note() and _show_notation_hint() decide when each one
    // appears, so that a song with nothing to report shows only its name.
    auto* cell = new QWidget;
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(padded(file_label, {0, 0, 0, 8}));
    chords = build_chord_controls(settings.chord_names, settings.write_chords);
    stack->addWidget(chords.capo_row);
    // Nothing a ChordPro song holds is left out without a word.
    chordpro_note = new QLabel;
    chordpro_note->setObjectName(QStringLiteral("chordpro_note"));
    chordpro_note->setFont(ui_font(10));
    set_text_colour(*chordpro_note, QColor(MUTED));
    chordpro_note->setWordWrap(true);
    // With its width ignored, a long sentence cannot force the window wider; word wrap gives it
    // more lines instead.
    chordpro_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chordpro_note->hide();
    stack->addWidget(padded(chordpro_note, {0, 0, 0, 8}));
    left_out_label = new QLabel;
    left_out_label->setObjectName(QStringLiteral("left_out_label"));
    left_out_label->setFont(ui_font(10));
    set_text_colour(*left_out_label, QColor(MUTED));
    left_out_label->hide();
    stack->addWidget(padded(left_out_label, {0, 0, 0, 8}));
    unmoved_note = new QLabel;
    unmoved_note->setObjectName(QStringLiteral("unmoved_note"));
    unmoved_note->setFont(ui_font(10));
    set_text_colour(*unmoved_note, QColor(MUTED));
    unmoved_note->setWordWrap(true);
    unmoved_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    unmoved_note->hide();
    stack->addWidget(padded(unmoved_note, {0, 0, 0, 8}));
    stack->addWidget(_build_notation_row());
    return cell;
}

// The sentence above its button, as the capo line has them.
QWidget* LirovanApp::_build_notation_row() {
    notation_row = new QWidget;
    notation_row->setObjectName(QStringLiteral("notation_row"));
    auto* layout = new QVBoxLayout(notation_row);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    notation_label = new QLabel;
    notation_label->setObjectName(QStringLiteral("notation_label"));
    notation_label->setFont(ui_font(10));
    set_text_colour(*notation_label, QColor(colours::GOLD));
    notation_label->setWordWrap(true);
    notation_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    notation_button = _button(notation_row, QString(), &LirovanApp::use_suggested_notation, true);
    notation_button->setObjectName(QStringLiteral("notation_button"));
    layout->addWidget(notation_label);
    layout->addWidget(notation_button, 0, Qt::AlignLeft);
    notation_row->hide();
    return notation_row;
}

void LirovanApp::_show_notation_hint() {
    // isHidden() looks at the row's own flag. isVisible() would also be false while the window
    // itself is not on screen, and a hint already standing would then count as new.
    const bool was_shown = !notation_row->isHidden();
    const QString before = notation_label->text();
    if (suggested_notation) {
        // The text changes only while there is a suggestion. When the hint goes away the old words
        // stay in the hidden label, and was_shown is what makes the next hint count as new.
        notation_label->setText(tr(
            *suggested_notation == ChordNames::latin ? TextKey::hint_latin : TextKey::hint_german));
    }
    notation_button->setText(tr(TextKey::hint_button));
    notation_button->setAccessibleName(notation_button->text());
    notation_row->setVisible(suggested_notation.has_value());
    // Read out when the hint appears or its words change, for example after a change of language.
    // Paging the same song again with the same hint on screen says nothing.
    if (suggested_notation && (!was_shown || before != notation_label->text())) {
        announce(*notation_label);
    }
}

void LirovanApp::use_suggested_notation() {
    if (!suggested_notation) {
        return;
    }
    // As if the user had chosen it in the list: the song keeps it.
    chords.chord_names_combo->setCurrentIndex(
        chords.chord_names_combo->findData(chord_names_name(*suggested_notation)));
    // Setting the index in code does not emit activated, so the handler in
    // _connect_chord_controls() does not run and the key has to be changed here.
    _change_key({song_key.transpose, song_key.sounding, *suggested_notation});
}

// A chord line left in the old key would be played wrong without a word.
void LirovanApp::_show_unmoved_note(const UnmovedChordLines& unmoved) {
    // Chained arg() calls fill the lowest place marker first. With a count of 3 and a first line
    // of 12, the 3 goes into the lower marker and the 12 into the next.
    const QString said =
        unmoved.count == 0 ? QString()
                           : tr(TextKey::unmoved_chords).arg(unmoved.count).arg(unmoved.first_line);
    const bool changed = said != unmoved_note->text();
    unmoved_note->setText(said);
    unmoved_note->setVisible(unmoved.count > 0);
    // A count that falls to 0 also changes the text, but then the note is hidden and there is
    // nothing to read out.
    if (changed && unmoved.count > 0) {
        announce(*unmoved_note);
    }
}

void LirovanApp::_show_chordpro_note() {
    // Hiding the box leaves its check mark alone, so the choice is still there when the next
    // ChordPro song is opened.
    comments_check->setVisible(song.format == SourceFormat::chordpro);
    const QStringList& dropped = song.chordpro.dropped_names;
    chordpro_note->setText(
        dropped.isEmpty() ? QString()
                          : tr(TextKey::chordpro_dropped).arg(dropped.join(QStringLiteral(", "))));
    // Has to be worked out before setVisible() below, as it compares the old state with the new
    // one. Hidden with two names dropped is true == true, a change, and is read out; already shown
    // with two names is false == true, no change, and stays quiet.
    const bool changed = chordpro_note->isHidden() == !dropped.isEmpty();
    chordpro_note->setVisible(!dropped.isEmpty());
    if (changed && !dropped.isEmpty()) {
        announce(*chordpro_note);
    }
}

void LirovanApp::_connect_chord_controls() {
    // The window sets the spin box only with its signals blocked: a change here is the user's.
    connect(chords.transpose_spin, &QSpinBox::valueChanged, this, [this](int semitones) {
        _change_key({semitones, song_key.sounding, song_key.chord_names});
    });
    // Only a user's choice emits activated. _take_song() and use_suggested_notation() set the
    // index in code, and with currentIndexChanged that would come back here as if the user had
    // chosen it.
    connect(chords.chord_names_combo, &QComboBox::activated, this, [this] {
        _change_key({song_key.transpose, song_key.sounding, chords.chord_names()});
    });
    // How the chords are written is the window's, for every song alike.
    connect(chords.write_combo, &QComboBox::activated, this, &LirovanApp::refresh_preview);
    connect(chords.sounding_button, &QPushButton::clicked, this, &LirovanApp::use_sounding_chords);
}

void LirovanApp::use_sounding_chords() {
    // Turns back on a second press; the song keeps its own choice.
    _change_key({song_key.transpose, !song_key.sounding, song_key.chord_names});
}

QWidget* LirovanApp::_build_content() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 14, 0, 14);
    grid->setSpacing(0);
    // Equal stretch shares the width between the two panes, and row 1 takes the spare height, so
    // the headings in row 0 stay as tall as their contents.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    original_label = label("original_label", QColor(GOLD), ui_font(11, true));
    preview_label = label("preview_label", QColor(GOLD), ui_font(11, true));
    grid->addWidget(padded(original_label, {0, 0, 0, 6}, Qt::AlignLeft), 0, 0);
    view_button = _button(content, QString(), &LirovanApp::toggle_display_view, true);
    view_button->setObjectName(QStringLiteral("view_button"));
    auto* heading = new QWidget;
    auto* heading_row = new QHBoxLayout(heading);
    heading_row->setContentsMargins(12, 0, 0, 6);
    heading_row->addWidget(preview_label, 0, Qt::AlignLeft | Qt::AlignBottom);
    heading_row->addStretch(1);
    heading_row->addWidget(view_button);
    grid->addWidget(heading, 0, 1);

    original = make_pane("original");
    // The source gives way first: the preview keeps room for a whole display line.
    original->setMinimumWidth(80);
    left_out = new LeftOutLines(*original);
    grid->addWidget(padded(original, {0, 0, 6, 0}), 1, 0);
    grid->addWidget(padded(_build_preview_column(), {6, 0, 0, 0}), 1, 1);
    return content;
}

QWidget* LirovanApp::_build_preview_column() {
    preview = make_pane("preview");
    // A line longer than the pane can still be seen whole.
    preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    display_view = new DisplayView;
    auto* stack = new QStackedWidget;
    stack->setObjectName(QStringLiteral("preview_stack"));
    // The first widget added becomes the current one, so the window starts with the paged text.
    // Both must sit directly in this stack: display_shown() and toggle_display_view() reach it as
    // the parent of display_view.
    stack->addWidget(preview);
    stack->addWidget(display_view);
    _keep_preview_width();
    return stack;
}

void LirovanApp::_keep_preview_width() {
    const QFontMetrics metrics(preview->font());
    // The line numbers and their two spaces, then the chosen characters.
    const int line = metrics.horizontalAdvance(QString(chars_var() + 4, QLatin1Char('M')));
    const QMargins frame = preview->contentsMargins();
    // The document keeps this margin on the left and on the right, hence twice.
    const int margin = 2 * int(preview->document()->documentMargin());
    // One pixel for the text cursor the pane draws at a line's end.
    preview->setMinimumWidth(line + margin + frame.left() + frame.right() + 2);
}

bool LirovanApp::display_shown() const {
    // Null until _build_preview_column() has run, which counts as not shown. isVisibleTo() asks
    // about the view within its stack only, so the answer does not depend on whether the window
    // itself is on screen.
    return display_view && display_view->isVisibleTo(display_view->parentWidget()) &&
           qobject_cast<QStackedWidget*>(display_view->parentWidget())->currentWidget() ==
               display_view;
}

void LirovanApp::toggle_display_view() {
    auto* stack = qobject_cast<QStackedWidget*>(display_view->parentWidget());
    stack->setCurrentWidget(display_shown() ? static_cast<QWidget*>(preview) : display_view);
    // Asked again after the switch, so it gives the new state. The caption names the view the next
    // press leads to: with the display view on screen it offers all pages.
    view_button->setText(tr(display_shown() ? TextKey::all_pages : TextKey::display_view));
    view_button->setAccessibleName(view_button->text());
    describe_controls(*this);
}

void LirovanApp::_show_left_out(const PaginationOptions& options) {
    // A ChordPro song's pages are made from its converted text, not line for line from the
    // source; its left-out directives are named under the file name instead.
    if (song.format == SourceFormat::text) {
        // The options are those _show_pages() has just paged with, so the marks in the source pane
        // belong to the pages beside it.
        left_out->mark(line_fates(song.text, options), language);
    } else {
        left_out->clear();
    }
    const qsizetype count = left_out->count();
    left_out_label->setText(count > 0 ? left_out_count_text(language, count) : QString());
    left_out_label->setVisible(count > 0);
    // The count is added to the pane's description as well, so that it is heard at the pane and
    // not only found in the label. With nothing left out the description goes back to the plain
    // tip.
    original->setAccessibleDescription(count > 0 ? tr(TextKey::original_tip) + QLatin1Char(' ') +
                                                       left_out_label->text() + '.'
                                                 : tr(TextKey::original_tip));
}

void LirovanApp::_show_range_note(TextKey range, const QSpinBox& spin) {
    // The limits come from the spin box, so the note cannot disagree with the range really in
    // force.
    show_range_note(*range_note, range_text(language, range, spin.minimum(), spin.maximum()));
}

QWidget* LirovanApp::_build_footer() {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 14);
    row->addStretch(1);
    const QUrl url = website_url();
    // An address without a host part is shown whole; otherwise the button shows the host alone, in
    // capitals. The caption does not depend on the language, so _apply_texts() leaves it out.
    const QString caption = url.host().isEmpty() ? url.toString() : url.host().toUpper();
    website_button = _button(footer, caption, &LirovanApp::open_website, true);
    website_button->setObjectName(QStringLiteral("website_button"));
    website_button->setAccessibleName(caption);
    row->addWidget(website_button);
    return footer;
}

// Called at the end of _build_ui() and again by change_language(). It renews captions, names,
// tooltips and notes. The page headings inside the preview are written by _show_pages(), which is
// why a change of language also needs refresh_preview().
void LirovanApp::_apply_texts() {
    setWindowTitle(tr(TextKey::title));
    title_label->setText(tr(TextKey::title));
    subtitle_label->setText(tr(TextKey::subtitle));
    language_label->setText(tr(TextKey::language) + QLatin1Char(':'));
    language_combo->setAccessibleName(tr(TextKey::language));
    open_button->setText(tr(TextKey::open));
    // With a song open the label shows its path, which is the same in every language.
    if (!source_path) {
        file_label->set_placeholder(tr(TextKey::none));
    }
    lines_label->setText(tr(TextKey::lines));
    lines_spin->setAccessibleName(without_colon(tr(TextKey::lines)));
    lines_spin->setToolTip(tr(TextKey::lines_tip));
    chars_label->setText(tr(TextKey::chars));
    chars_spin->setAccessibleName(without_colon(tr(TextKey::chars)));
    chars_spin->setToolTip(tr(TextKey::chars_tip));
    format_label->setText(tr(TextKey::format));
    encoding_combo->setAccessibleName(without_colon(tr(TextKey::format)));
    encoding_combo->setToolTip(tr(TextKey::format_tip));
    smart_check->setText(tr(TextKey::smart));
    wrap_check->setText(tr(TextKey::wrap));
    wrap_check->setAccessibleName(wrap_check->text());
    comments_check->setText(tr(TextKey::show_comments));
    comments_check->setAccessibleName(comments_check->text());
    toggle_button->setText(tr(show_chords ? TextKey::hide : TextKey::show));
    save_button->setText(tr(TextKey::save));
    calibrate_button->setText(tr(TextKey::calibrate));
    open_set_button->setText(tr(TextKey::open_set));
    original_label->setText(tr(TextKey::original));
    preview_label->setText(tr(TextKey::preview));
    original->setAccessibleName(tr(TextKey::original));
    preview->setAccessibleName(tr(TextKey::preview));
    // The names are copied from the captions, so this loop has to stay below the setText() calls
    // for these buttons.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(open_button), static_cast<QAbstractButton*>(smart_check),
          static_cast<QAbstractButton*>(toggle_button), static_cast<QAbstractButton*>(save_button),
          static_cast<QAbstractButton*>(calibrate_button),
          static_cast<QAbstractButton*>(open_set_button)}) {
        button->setAccessibleName(button->text());
    }
    set_list_panel->apply_texts(language);
    apply_chord_texts(chords, language);
    _show_chordpro_note();
    // Before a song has been paged there is no result, and a default value takes its place.
    _show_unmoved_note(result ? result->unmoved : UnmovedChordLines{});
    _show_notation_hint();
    view_button->setText(tr(display_shown() ? TextKey::all_pages : TextKey::display_view));
    view_button->setAccessibleName(view_button->text());
    display_view->apply_texts(language);
    set_list_fold->apply_texts(language);
    preview->setAccessibleDescription(preview_description(
        language, result ? &*result : nullptr, shown_ ? shown_->pagination.lines_per_page : 0));
    describe_controls(*this);
}

void LirovanApp::_show_error(TextKey lead, const QString& reason) {
    dialogs_.error(this, tr(TextKey::title), tr(lead) + QLatin1Char('\n') + reason);
}

void LirovanApp::_show_failure(TextKey lead, const std::exception_ptr& failure) {
    // An exception_ptr does not show its type, so the exception is thrown again and sorted by the
    // handlers. The pointer must not be null. Anything not derived from std::exception is still
    // reported, with the lead sentence and no reason.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        _show_error(lead, failure_text(language, error));
    } catch (...) {
        _show_error(lead, QString());
    }
}

void LirovanApp::_show_information(const QString& message) {
    dialogs_.information(this, tr(TextKey::title), message);
}

// The folders have no control of their own and are copied from settings; the other values come
// from the window as it stands. The smart and comments boxes are not stored.
void LirovanApp::save_settings() {
    Settings current;
    current.lines_per_page = lines_var();
    current.max_characters = chars_var();
    current.encoding = encoding_var();
    current.language = language;
    current.wrap = wrap_var();
    current.chord_names = chords.chord_names();
    current.open_folder = settings.open_folder;
    current.save_folder = settings.save_folder;
    current.save_all_folder = settings.save_all_folder;
    current.set_list_folder = settings.set_list_folder;
    current.write_chords = chords.written();
    write_settings(current);
    // Cleared only after the write has returned, so a write that throws leaves the flag as it was.
    folders_changed_ = false;
}

void LirovanApp::_remember_settings() {
    _succeeds(TextKey::save_error, [this] { save_settings(); });
}

// Joins the window's choices, which hold for every song, with the key of one song. Because the key
// is passed in, options can be made for a song other than the open one.
PaginationOptions LirovanApp::options_for(const SongKey& key) const {
    PaginationOptions options;
    options.lines_per_page = lines_var();
    options.max_characters = chars_var();
    options.normalize_smart = smart_var();
    options.show_chords = show_chords;
    options.wrap = wrap_var();
    options.show_comments = comments_var();
    options.transpose = key.transpose;
    options.sounding = key.sounding;
    options.chord_names = key.chord_names;
    options.write_chords = chords.written();
    return options;
}

PaginationOptions LirovanApp::_pagination_options() const {
    // options_for() knows nothing of the song's format, so apply_song_format() comes after it and
    // has the last word for the open song.
    PaginationOptions options = options_for(song_key);
    apply_song_format(song, options);
    return options;
}

ControlValues LirovanApp::_control_values() const {
    // All that the pages depend on besides the song itself. Comparing two of these tells whether
    // the preview is out of date, so a control left out of it could change without the pages
    // following.
    return {_pagination_options(), encoding_var()};
}

void LirovanApp::_refresh_if_changed() {
    // Compares with attempted_ and not with shown_. Values that failed to page differ from shown_
    // for good, and each further commit would bring up the same error box again.
    if (source_path && attempted_ != _control_values()) {
        refresh_preview();
    }
}

void LirovanApp::refresh_preview() {
    // Nothing to page before a file is loaded; an empty file still gives an (empty) result.
    if (!source_path) {
        return;
    }
    const ControlValues values = _control_values();
    // Recorded before paging, so that a failure counts as an attempt too. shown_ is set only at
    // the end of _show_pages(), after everything has worked.
    attempted_ = values;
    _succeeds(TextKey::preview_error, [&] { _show_pages(values); });
}

// The pages of the song under these values, in the preview and the display view.
void LirovanApp::_show_pages(const ControlValues& values) {
    const PaginationOptions& options = values.pagination;
    // Paged into a local before anything on screen is touched: if this throws, the earlier pages,
    // result and shown_ all stay as they were.
    PaginationResult fresh = paginate_text(song.text, options);
    suggested_notation = notation_hint(song.text, options);
    _show_notation_hint();
    // Whatever is not utf-8 counts as cp1252 here, which is true of the two entries in the format
    // list.
    const bool as_cp1252 = values.encoding != QStringLiteral("utf-8");
    _show_key(); // before the capo line, which says which chords the pages show
    show_capo(chords, fresh.capo, language);
    _show_unmoved_note(fresh.unmoved);
    const int lines = options.lines_per_page;
    fill_preview(*preview->document(), preview_lines(fresh, lines, tr(TextKey::page), as_cp1252),
                 preview_formats_);
    display_view->set_pages(fresh.pages, lines, options.max_characters, as_cp1252);
    preview->setAccessibleDescription(preview_description(language, &fresh, lines));
    _show_left_out(options);
    // Moved last, because the calls above still read fresh. result and shown_ are set together, so
    // a step that throws before this leaves shown_ at its earlier value and save_file() can see
    // that the controls differ from it.
    result = std::move(fresh);
    shown_ = values;
}

void LirovanApp::toggle_chords() {
    show_chords = !show_chords;
    // The button names what the next press does: while chords are shown it offers to hide them.
    toggle_button->setText(tr(show_chords ? TextKey::hide : TextKey::show));
    toggle_button->setAccessibleName(toggle_button->text());
    refresh_preview();
}

void LirovanApp::open_file() {
    const QStringList chosen = _choose_songs();
    // An empty list means the dialog was cancelled, and the open song stays.
    if (!chosen.isEmpty()) {
        open_paths(chosen);
    }
}

QStringList LirovanApp::_choose_songs() {
    FileRequest request;
    request.title = tr(TextKey::choose);
    request.filters = open_filters(language);
    request.directory = _start_folder(settings.open_folder);
    const QStringList chosen = dialogs_.open_file_names(this, request);
    if (!chosen.isEmpty()) {
        // The folder of the first file stands for the whole choice. The member pointer says which
        // of the remembered folders is meant, as saving has one of its own.
        _remember_folder(&Settings::open_folder, QFileInfo(chosen.constFirst()).path());
    }
    return chosen;
}

void LirovanApp::open_path(const QString& path) {
    DecodedText decoded;
    // Every failure names the file; a file no song text could be is refused unread.
    if (!_succeeds(TextKey::open_error, [&] { decoded = read_song_file(path); })) {
        return;
    }
    // A new song starts in its own key; nothing of the last song's transposition carries over.
    // A file of several songs is a set of its own.
    _show_songs(make_set_songs(path, decoded, {0, false, chords.chord_names()}));
}

void LirovanApp::_take_song(const SetSong& taken) {
    // Only now is the file taken; the earlier file's pages go, so no save can write them
    // under the new name.
    const QString& path = taken.path;
    const SongKey& key = taken.key;
    source_path = path;
    source_text = taken.text;
    source_encoding = taken.encoding;
    song_place = taken.place;
    song = set_song_text(taken);
    // Reads song.format and the dropped names, so it has to come after song is set.
    _show_chordpro_note();
    result.reset();
    shown_.reset();
    // Without this, the values tried for the last song would look like an attempt for this one,
    // and _refresh_if_changed() could take its pages for up to date.
    attempted_.reset();
    song_key = key;
    chords.chord_names_combo->setCurrentIndex(
        chords.chord_names_combo->findData(chord_names_name(key.chord_names)));
    _show_key();
    show_capo(chords, 0, language);
    // Both previews are emptied although refresh_preview() follows. If paging the new song fails,
    // the last song's pages would otherwise stand under the new file name.
    fill_preview(*preview->document(), {}, preview_formats_);
    display_view->set_pages({}, lines_var(), chars_var(), false);
    preview->setAccessibleDescription(preview_description(language, nullptr, 0));
    file_label->set_path(QDir::toNativeSeparators(path));
    // Only this copy for the pane is changed; source_text keeps the line ends it was read with.
    QString shown = source_text;
    // The pairs go first. If single carriage returns were replaced before them, "a\r\nb" would
    // become "a", an empty line and "b", and the pane would count three lines where there are two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A form feed ends a line for the pages too, so that the panes count lines alike.
    shown.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    original->setPlainText(shown);
    left_out->clear();
    left_out_label->hide();
    refresh_preview();
}

void LirovanApp::save_file() {
    // A song can be open without a result, when paging it has failed; then there is nothing to
    // write either. Past this point both source_path and result may be used without another check.
    if (!source_path || !result) {
        _show_information(tr(TextKey::open_first));
        return;
    }
    // What is written is what is shown: values changed since the last refresh are applied
    // first, and a refresh that fails (its box already shown) writes nothing.
    if (shown_ != _control_values()) {
        refresh_preview();
        // shown_ changes only when paging succeeds, so a difference that is still there means the
        // refresh failed.
        if (shown_ != _control_values()) {
            return;
        }
    }
    // Asked before the file dialog, so that giving up here ends the save before a file name is
    // chosen.
    const std::optional<QString> encoding = _encoding_for_save();
    if (!encoding) {
        return;
    }
    const QFileInfo proposed(song_output_path(*source_path, song.format, song_place));
    FileRequest request;
    request.title = tr(TextKey::save_title);
    request.filters = {{tr(TextKey::text_files), QStringLiteral("*.txt")}};
    request.directory = _start_folder(settings.save_folder, proposed.path());
    request.file_name = proposed.fileName();
    request.default_suffix = QStringLiteral("txt");
    const std::optional<QString> chosen = dialogs_.save_file_name(this, request);
    if (!chosen) {
        return;
    }
    _remember_folder(&Settings::save_folder, QFileInfo(*chosen).path());
    // _write_song() throws when it refuses the target or cannot write, and the box saying the song
    // is saved is reached only if it did neither.
    if (!_succeeds(TextKey::save_error, [&] { _write_song(*chosen, *encoding); })) {
        return;
    }
    _show_information(tr(TextKey::saved) + QLatin1Char('\n') + QDir::toNativeSeparators(*chosen) +
                      QStringLiteral("\n\n") + tr(TextKey::unchanged));
    // Only after the song's box: settings that cannot be written do not unsave the song.
    _remember_settings();
}

// The pages shown, written over target; never over the song's own file.
void LirovanApp::_write_song(const QString& target, const QString& encoding) {
    // The success box says the source is unchanged; picking it in the dialog must not
    // make that untrue.
    if (same_file(target, *source_path)) {
        // Thrown and not shown here, so that _succeeds() in save_file() reports it like any other
        // failed write.
        throw_file_error(FileFault::source_file, target);
    }
    // Asked again just before the name is replaced, in case the source was moved there.
    const auto source = platform::identity_of(*source_path);
    // Writes the lines held in result without paging them again, so the file holds what the
    // preview shows. A link at the target is to be refused, and the new file is given the source's
    // permissions.
    write_file_atomic(
        target, encode_output(result->lines, encoding), platform::LinkAtTarget::refuse,
        [&](const platform::FileIdentity& existing) {
            // Called with the file found at the target. Identities are compared instead of paths,
            // so the source is recognised under another name too; throwing is what stops the
            // write.
            if (existing == source) {
                throw_file_error(FileFault::source_file, target);
            }
        },
        platform::permissions_of(*source_path));
}

// Needs result and shown_, which save_file() has made sure of. An empty answer means that the save
// is off, and save_file() then returns without a word.
std::optional<QString> LirovanApp::_encoding_for_save() {
    // UTF-8 chosen here is for this save only: the format list stays the keyboard's.
    return encoding_after_asking(dialogs_, this, language, result->lines,
                                 shown_->pagination.lines_per_page, encoding_var());
}

// Works without an open song, as the lines come from calibration_lines() and not from result. The
// chosen folder is not remembered, unlike that of a saved song.
void LirovanApp::create_calibration() {
    FileRequest request;
    request.title = tr(TextKey::cal_title);
    request.filters = {{tr(TextKey::text_files), QStringLiteral("*.txt")}};
    request.file_name = CALIBRATION_FILE_NAME;
    request.default_suffix = QStringLiteral("txt");
    const std::optional<QString> chosen = dialogs_.save_file_name(this, request);
    if (!chosen) {
        return;
    }
    // The instrument's own code page, whatever the format list says.
    if (!_succeeds(TextKey::save_error, [&] {
            write_file_atomic(*chosen,
                              encode_output(calibration_lines(), QStringLiteral("cp1252")));
        })) {
        return;
    }
    _show_information(tr(TextKey::cal_done) + QStringLiteral("\n\n") + tr(TextKey::cal_help));
}

void LirovanApp::change_language() {
    // A code that names no known language gives an empty answer, and the window stays as it is.
    const std::optional<Language> chosen = language_from_code(language_var());
    if (!chosen) {
        return;
    }
    // Set before the calls below, because tr() reads it for every text. The refresh comes last and
    // redraws the page headings in the new language; with no song open it does nothing.
    language = *chosen;
    qt_translations_.use(language);
    _apply_texts();
    _remember_settings();
    refresh_preview();
}

void LirovanApp::open_website() {
    const QUrl url = website_url();
    if (!dialogs_.open_url(url)) {
        // The address in the box, so that it can be copied into a browser by hand.
        _show_error(TextKey::website_error, url.toString());
    }
}

void LirovanApp::_refuse_drop(DropProblem problem) {
    // Only a folder has its own message; any other problem is answered with the text for something
    // that is not a file.
    _show_information(
        tr(problem == DropProblem::folder ? TextKey::drop_folder : TextKey::drop_not_file));
}

} // namespace lirovan
