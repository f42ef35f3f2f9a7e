#include "app.h"

#include "calibration.h"
#include "codec.h"
#include "file_io.h"
#include "lines_spin_box.h"
#include "offset_row.h"
#include "same_file.h"
#include "song_file.h"
#include "theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>
#include <exception>

namespace lirovan {

namespace {

constexpr int OUTER_MARGIN = 22;

// A child with space around it, where the layout's own spacing would be the same everywhere.
QWidget* padded(QWidget* child, const QMargins& margins, Qt::Alignment alignment = {}) {
    auto* frame = new QWidget;
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->addWidget(child, 0, alignment);
    return frame;
}

QLabel* label(const char* name, const QColor& colour, const QFont& font) {
    auto* widget = new QLabel;
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFont(font);
    set_text_colour(*widget, colour);
    return widget;
}

// A spin box as wide as the given number of digits, arrows included.
void set_digits_wide(QSpinBox& spin, int digits) {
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

// Labels end in ":" (" :" in French); a screen reader names the control without it.
QString without_colon(QString caption) {
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':'))) {
        caption.chop(1);
    }
    return caption.trimmed();
}

QString reason_of(const std::exception& failure) {
    return QString::fromUtf8(failure.what());
}

} // namespace

QUrl website_url() {
    return QUrl(QStringLiteral(LIROVAN_WEBSITE_URL));
}

LirovanApp::LirovanApp(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), preview_formats_(preview_formats()) {
    apply_theme();
    setWindowTitle(APP_NAME);
    resize(1180, 780);
    setMinimumSize(900, 650);
    fill_background(*this, QColor(BG));

    settings = settings_from_json(load_settings());
    language = settings.language;

    setWindowTitle(tr(TextKey::title));
    _build_ui();
}

int LirovanApp::lines_var() const {
    return lines_spin->value();
}

int LirovanApp::chars_var() const {
    return chars_spin->value();
}

QString LirovanApp::encoding_var() const {
    return encoding_combo->currentText();
}

bool LirovanApp::smart_var() const {
    return smart_check->isChecked();
}

QString LirovanApp::language_var() const {
    return language_combo->currentText();
}

QString LirovanApp::tr(TextKey key) const {
    return text(language, key);
}

QPushButton* LirovanApp::_button(QWidget* parent, const QString& caption,
                                 void (LirovanApp::*command)(), bool secondary) {
    auto* button = new QPushButton(caption, parent);
    button->setFlat(true);
    button->setFont(ui_font(10, true));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(button_style_sheet(secondary));
    connect(button, &QPushButton::clicked, this, command);
    return button;
}

void LirovanApp::_build_ui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(OUTER_MARGIN, 0, OUTER_MARGIN, 0);
    layout->setSpacing(0);
    layout->addWidget(_build_header());
    layout->addWidget(_build_panel());
    layout->addWidget(_build_content(), 1);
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
    language_combo = new QComboBox;
    language_combo->setObjectName(QStringLiteral("language_combo"));
    for (Language code : language_list_order()) {
        language_combo->addItem(language_code(code));
    }
    language_combo->setMinimumContentsLength(7);
    language_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    language_combo->setCurrentText(language_code(language));
    connect(language_combo, &QComboBox::activated, this, &LirovanApp::change_language);
    box_layout->addWidget(language_label);
    box_layout->addWidget(language_combo);

    grid->addWidget(title_label, 0, 0);
    grid->addWidget(subtitle_label, 1, 0);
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
    grid->setColumnStretch(1, 1);

    open_button = _button(panel, QString(), &LirovanApp::open_file);
    open_button->setObjectName(QStringLiteral("open_button"));
    grid->addWidget(padded(open_button, {0, 0, 12, 8}, Qt::AlignLeft), 0, 0);

    file_label = label("file_label", QColor(FG), ui_font(10));
    // A long path is cut off at the panel's edge rather than widening the window.
    file_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    file_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(_build_file_cell(), 0, 1);

    lines_label = label("lines_label", QColor(FG), ui_font(10));
    lines_spin = new LinesSpinBox;
    lines_spin->setObjectName(QStringLiteral("lines_spin"));
    lines_spin->setRange(MIN_LINES_PER_PAGE, MAX_LINES_PER_PAGE);
    lines_spin->setSingleStep(1);
    lines_spin->setValue(settings.lines_per_page); // clamps a stored value to the range
    set_digits_wide(*lines_spin, 5);
    connect(lines_spin, &LinesSpinBox::stepped, this, &LirovanApp::refresh_preview);
    auto* lines_row = new OffsetRow;
    lines_row->add(lines_label, 0);
    lines_row->add(lines_spin, 70);
    grid->addWidget(lines_row, 1, 0, Qt::AlignLeft);

    chars_label = label("chars_label", QColor(FG), ui_font(10));
    chars_spin = new QSpinBox;
    chars_spin->setObjectName(QStringLiteral("chars_spin"));
    chars_spin->setRange(MIN_CHARACTERS, MAX_CHARACTERS);
    chars_spin->setValue(settings.max_characters);
    set_digits_wide(*chars_spin, 5);
    format_label = label("format_label", QColor(FG), ui_font(10));
    encoding_combo = new QComboBox;
    encoding_combo->setObjectName(QStringLiteral("encoding_combo"));
    encoding_combo->addItems({QStringLiteral("cp1252"), QStringLiteral("utf-8")});
    encoding_combo->setCurrentText(settings.encoding);
    encoding_combo->setMinimumContentsLength(10);
    encoding_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* chars_row = new OffsetRow;
    chars_row->add(chars_label, 20);
    chars_row->add(chars_spin, 90);
    chars_row->add(format_label, 200);
    chars_row->add(encoding_combo, 285);
    grid->addWidget(chars_row, 1, 1, Qt::AlignLeft);

    smart_check = new QCheckBox;
    smart_check->setObjectName(QStringLiteral("smart_check"));
    smart_check->setFont(ui_font(10));
    set_text_colour(*smart_check, QColor(FG));
    smart_check->setChecked(true);
    connect(smart_check, &QCheckBox::toggled, this, &LirovanApp::refresh_preview);
    grid->addWidget(padded(smart_check, {0, 10, 0, 0}, Qt::AlignLeft), 2, 0, 1, 2);
    grid->addWidget(padded(chords.row, {0, 10, 0, 0}), 3, 0, 1, 2, Qt::AlignLeft);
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
    column->addWidget(toggle_button);
    column->addWidget(save_button);
    column->addWidget(calibrate_button);
    grid->addWidget(buttons, 0, 2, 3, 1, Qt::AlignTop | Qt::AlignRight);
    return panel;
}

// The file label with the capo line under it.
QWidget* LirovanApp::_build_file_cell() {
    auto* cell = new QWidget;
    auto* stack = new QVBoxLayout(cell);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(padded(file_label, {0, 0, 0, 8}));
    chords = build_chord_controls(settings.chord_names);
    stack->addWidget(chords.capo_row);
    return cell;
}

void LirovanApp::_connect_chord_controls() {
    connect(chords.transpose_spin, &QSpinBox::valueChanged, this, &LirovanApp::refresh_preview);
    connect(chords.chord_names_combo, &QComboBox::activated, this, &LirovanApp::refresh_preview);
    connect(chords.sounding_button, &QPushButton::clicked, this, &LirovanApp::use_sounding_chords);
}

void LirovanApp::use_sounding_chords() {
    chords.transpose_spin->setValue(chords.capo); // refreshes through valueChanged
}

QPlainTextEdit* LirovanApp::_pane(const char* name) {
    auto* pane = new QPlainTextEdit;
    pane->setObjectName(QString::fromLatin1(name));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setFont(mono_font(11));
    pane->document()->setDocumentMargin(10);
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, QColor(CARD));
    palette.setColor(QPalette::Text, QColor(FG));
    pane->setPalette(palette);
    return pane;
}

QWidget* LirovanApp::_build_content() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 14, 0, 14);
    grid->setSpacing(0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    original_label = label("original_label", QColor(GOLD), ui_font(11, true));
    preview_label = label("preview_label", QColor(GOLD), ui_font(11, true));
    grid->addWidget(padded(original_label, {0, 0, 0, 6}, Qt::AlignLeft), 0, 0);
    grid->addWidget(padded(preview_label, {12, 0, 0, 6}, Qt::AlignLeft), 0, 1);

    original = _pane("original");
    preview = _pane("preview");
    grid->addWidget(padded(original, {0, 0, 6, 0}), 1, 0);
    grid->addWidget(padded(preview, {6, 0, 0, 0}), 1, 1);
    return content;
}

QWidget* LirovanApp::_build_footer() {
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 14);
    row->addStretch(1);
    const QUrl url = website_url();
    const QString caption = url.host().isEmpty() ? url.toString() : url.host().toUpper();
    website_button = _button(footer, caption, &LirovanApp::open_website, true);
    website_button->setObjectName(QStringLiteral("website_button"));
    website_button->setAccessibleName(caption);
    row->addWidget(website_button);
    return footer;
}

void LirovanApp::_apply_texts() {
    setWindowTitle(tr(TextKey::title));
    title_label->setText(tr(TextKey::title));
    subtitle_label->setText(tr(TextKey::subtitle));
    language_label->setText(tr(TextKey::language) + QLatin1Char(':'));
    language_combo->setAccessibleName(tr(TextKey::language));
    open_button->setText(tr(TextKey::open));
    if (!source_path) {
        file_label->setText(tr(TextKey::none));
    }
    lines_label->setText(tr(TextKey::lines));
    lines_spin->setAccessibleName(without_colon(tr(TextKey::lines)));
    chars_label->setText(tr(TextKey::chars));
    chars_spin->setAccessibleName(without_colon(tr(TextKey::chars)));
    format_label->setText(tr(TextKey::format));
    encoding_combo->setAccessibleName(without_colon(tr(TextKey::format)));
    smart_check->setText(tr(TextKey::smart));
    toggle_button->setText(tr(show_chords ? TextKey::hide : TextKey::show));
    save_button->setText(tr(TextKey::save));
    calibrate_button->setText(tr(TextKey::calibrate));
    original_label->setText(tr(TextKey::original));
    preview_label->setText(tr(TextKey::preview));
    original->setAccessibleName(tr(TextKey::original));
    preview->setAccessibleName(tr(TextKey::preview));
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(open_button), static_cast<QAbstractButton*>(smart_check),
          static_cast<QAbstractButton*>(toggle_button), static_cast<QAbstractButton*>(save_button),
          static_cast<QAbstractButton*>(calibrate_button)}) {
        button->setAccessibleName(button->text());
    }
    apply_chord_texts(chords, language);
}

void LirovanApp::_show_error(TextKey lead, const QString& reason) {
    dialogs_.error(this, tr(TextKey::title), tr(lead) + QLatin1Char('\n') + reason);
}

void LirovanApp::_show_information(const QString& message) {
    dialogs_.information(this, tr(TextKey::title), message);
}

void LirovanApp::save_settings() {
    Settings current;
    current.lines_per_page = lines_var();
    current.max_characters = chars_var();
    current.encoding = encoding_var();
    current.language = language;
    current.chord_names = chords.chord_names();
    write_settings(current);
}

void LirovanApp::_remember_settings() {
    try {
        save_settings();
    } catch (const std::exception& failure) {
        _show_error(TextKey::save_error, reason_of(failure));
    } catch (...) {
        _show_error(TextKey::save_error, QString());
    }
}

void LirovanApp::refresh_preview() {
    // Nothing to page before a file is loaded; an empty file still gives an (empty) result.
    if (!source_path) {
        return;
    }
    const int lines_per_page = lines_var();
    try {
        PaginationOptions options{lines_per_page, chars_var(), smart_var(), show_chords};
        options.transpose = chords.transpose();
        options.chord_names = chords.chord_names();
        PaginationResult fresh = paginate_text(source_text, options);
        show_capo(chords, fresh.capo, language);
        fill_preview(*preview->document(), preview_lines(fresh, lines_per_page, tr(TextKey::page)),
                     preview_formats_);
        result = std::move(fresh);
    } catch (const std::exception& failure) {
        _show_error(TextKey::preview_error, reason_of(failure));
    } catch (...) {
        _show_error(TextKey::preview_error, QString());
    }
}

void LirovanApp::toggle_chords() {
    show_chords = !show_chords;
    toggle_button->setText(tr(show_chords ? TextKey::hide : TextKey::show));
    toggle_button->setAccessibleName(toggle_button->text());
    refresh_preview();
}

void LirovanApp::open_file() {
    FileRequest request;
    request.title = tr(TextKey::choose);
    request.filters = {{tr(TextKey::text_files), QStringLiteral("*.txt")},
                       {tr(TextKey::all_files), QStringLiteral("*.*")}};
    const std::optional<QString> chosen = dialogs_.open_file_name(this, request);
    if (!chosen) {
        return;
    }
    DecodedText decoded;
    try {
        // Every failure names the file; a file no song text could be is refused unread.
        decoded = read_song_file(*chosen);
    } catch (const std::exception& failure) {
        _show_error(TextKey::open_error, reason_of(failure));
        return;
    } catch (...) {
        _show_error(TextKey::open_error, QString());
        return;
    }
    // Only now is the file taken; the earlier file's pages go, so no save can write them
    // under the new name.
    source_path = *chosen;
    source_text = decoded.text;
    source_encoding = decoded.encoding;
    result.reset();
    // A new song starts in its own key; nothing of the last song's transposition carries over.
    const QSignalBlocker quiet(chords.transpose_spin);
    chords.transpose_spin->setValue(0);
    show_capo(chords, 0, language);
    fill_preview(*preview->document(), {}, preview_formats_);
    file_label->setText(QDir::toNativeSeparators(*chosen));
    QString shown = source_text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    original->setPlainText(shown);
    refresh_preview();
}

void LirovanApp::save_file() {
    if (!source_path || !result) {
        _show_information(tr(TextKey::open_first));
        return;
    }
    const QFileInfo proposed(default_output_path(*source_path));
    FileRequest request;
    request.title = tr(TextKey::save_title);
    request.filters = {{tr(TextKey::text_files), QStringLiteral("*.txt")}};
    request.directory = proposed.path();
    request.file_name = proposed.fileName();
    request.default_suffix = QStringLiteral("txt");
    const std::optional<QString> chosen = dialogs_.save_file_name(this, request);
    if (!chosen) {
        return;
    }
    try {
        // The success box says the source is unchanged; picking it in the dialog must not
        // make that untrue.
        if (same_file(*chosen, *source_path)) {
            throw FileError(QStringLiteral("%1: is the song's source file, which is never written")
                                .arg(QDir::toNativeSeparators(*chosen))
                                .toStdString());
        }
        write_file_atomic(*chosen, encode_output(result->lines, encoding_var()));
    } catch (const std::exception& failure) {
        _show_error(TextKey::save_error, reason_of(failure));
        return;
    } catch (...) {
        _show_error(TextKey::save_error, QString());
        return;
    }
    _show_information(tr(TextKey::saved) + QLatin1Char('\n') + QDir::toNativeSeparators(*chosen) +
                      QStringLiteral("\n\n") + tr(TextKey::unchanged));
    // Only after the song's box: settings that cannot be written do not unsave the song.
    _remember_settings();
}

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
    try {
        // The instrument's own code page, whatever the format list says.
        write_file_atomic(*chosen, encode_output(calibration_lines(), QStringLiteral("cp1252")));
    } catch (const std::exception& failure) {
        _show_error(TextKey::save_error, reason_of(failure));
        return;
    } catch (...) {
        _show_error(TextKey::save_error, QString());
        return;
    }
    _show_information(tr(TextKey::cal_done) + QStringLiteral("\n\n") + tr(TextKey::cal_help));
}

void LirovanApp::change_language() {
    const std::optional<Language> chosen = language_from_code(language_var());
    if (!chosen) {
        return;
    }
    language = *chosen;
    _apply_texts();
    _remember_settings();
    refresh_preview();
}

void LirovanApp::open_website() {
    dialogs_.open_url(website_url());
}

} // namespace lirovan
