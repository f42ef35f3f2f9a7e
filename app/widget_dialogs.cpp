/*
 * Puts the program's file pickers, message boxes and questions on screen with Qt's widget dialogs
 * and hands the user's answer back as plain values. Picking files to open or save goes through one
 * shared helper that sets up a dialog from the request, runs it and returns the chosen paths; the
 * folder picker uses Qt's static call instead. Backing out is an ordinary result, reported as an
 * empty optional, an empty list, a cancel choice or false. The dialogs block their caller until
 * closed, and no state is kept between calls.
 */
#include "widget_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace lirovan {

namespace {

// Qt reads the patterns from the parentheses, so a name "Songs" with the pattern "*.txt" becomes
// "Songs (*.txt)".
QString name_filter(const FileFilter& filter) {
    QString pattern = filter.pattern;
#ifndef Q_OS_WIN
    // Outside Windows "*.*" hides files without a dot; "*" means every file there.
    if (pattern == QStringLiteral("*.*")) {
        pattern = QStringLiteral("*");
    }
#endif
    return filter.name + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

// The static QFileDialog helpers cannot set a default suffix, hence the object.
QStringList run_file_dialog(QWidget* parent, const FileRequest& request,
                            QFileDialog::AcceptMode mode, QFileDialog::FileMode file_mode) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(file_mode);
    QStringList filters;
    for (const FileFilter& filter : request.filters) {
        filters.append(name_filter(filter));
    }
    dialog.setNameFilters(filters);
    // The directory goes in before the file name, so that a bare name is selected inside it. When
    // empty, Qt's own starting directory stays.
    if (!request.directory.isEmpty()) {
        dialog.setDirectory(request.directory);
    }
    if (!request.file_name.isEmpty()) {
        dialog.selectFile(request.file_name);
    }
    // Qt appends this to a name typed without a suffix: "song" with "txt" comes back as
    // "song.txt".
    if (!request.default_suffix.isEmpty()) {
        dialog.setDefaultSuffix(request.default_suffix);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

// The empty check must come first, since constFirst() on an empty list is undefined. A cancelled
// dialog thus becomes nullopt.
std::optional<QString> first_of(const QStringList& paths) {
    if (paths.isEmpty()) {
        return std::nullopt;
    }
    return paths.constFirst();
}

} // namespace

std::optional<QString> WidgetDialogs::open_file_name(QWidget* parent, const FileRequest& request) {
    return first_of(
        run_file_dialog(parent, request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile));
}

// AnyFile accepts a name that does not exist yet; with AcceptSave, Qt itself asks before an
// existing file is chosen.
std::optional<QString> WidgetDialogs::save_file_name(QWidget* parent, const FileRequest& request) {
    return first_of(
        run_file_dialog(parent, request, QFileDialog::AcceptSave, QFileDialog::AnyFile));
}

void WidgetDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void WidgetDialogs::error(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, text);
}

bool WidgetDialogs::open_url(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

LossChoice WidgetDialogs::ask_loss(QWidget* parent, const LossQuestion& question) {
    QMessageBox box(QMessageBox::Warning, question.title, question.text, QMessageBox::NoButton,
                    parent);
    QPushButton* utf8 = box.addButton(question.utf8_caption, QMessageBox::AcceptRole);
    QPushButton* replaced = box.addButton(question.replace_caption, QMessageBox::DestructiveRole);
    // Cancel is also what Escape or closing the box triggers, so both match neither pointer below
    // and end in LossChoice::cancel.
    box.addButton(QMessageBox::Cancel);
    // Enter keeps the keyboard's format: most keyboards read Windows-1252 only.
    box.setDefaultButton(replaced);
    box.exec();
    if (box.clickedButton() == utf8) {
        return LossChoice::save_utf8;
    }
    if (box.clickedButton() == replaced) {
        return LossChoice::save_replaced;
    }
    return LossChoice::cancel;
}

// Cancelling gives an empty list here, not an optional.
QStringList WidgetDialogs::open_file_names(QWidget* parent, const FileRequest& request) {
    return run_file_dialog(parent, request, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

// Only the title and directory of the request are used; Qt returns a null string on cancel.
std::optional<QString> WidgetDialogs::folder_name(QWidget* parent, const FileRequest& request) {
    const QString folder =
        QFileDialog::getExistingDirectory(parent, request.title, request.directory);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

// No is the default button, so a stray Enter declines.
bool WidgetDialogs::question(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace lirovan
