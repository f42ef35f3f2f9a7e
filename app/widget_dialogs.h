/*
 * Implements the Dialogs interface with Qt and holds no state of its own, so each call depends
 * only on its arguments. A dismissed dialog is reported through the return value.
 */
#pragma once

#include "dialogs.h"

namespace lirovan {

// The real dialogs: Qt's file dialog and message boxes, and the desktop's browser.
class WidgetDialogs : public Dialogs {
public:
    // Gives nullopt when the user cancels, as do save_file_name() and folder_name().
    std::optional<QString> open_file_name(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> save_file_name(QWidget* parent, const FileRequest& request) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    bool open_url(const QUrl& url) override;
    LossChoice ask_loss(QWidget* parent, const LossQuestion& question) override;
    // An empty list means the user cancelled.
    QStringList open_file_names(QWidget* parent, const FileRequest& request) override;
    std::optional<QString> folder_name(QWidget* parent, const FileRequest& request) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace lirovan
