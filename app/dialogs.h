#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace lirovan {

// One entry of a file dialog's type list: "Text files" for "*.txt".
struct FileFilter {
    QString name;
    QString pattern;

    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Everything the window asks of an open or save dialog; empty fields are not set.
struct FileRequest {
    QString title;
    QList<FileFilter> filters;
    QString directory;
    QString file_name;
    QString default_suffix; // without the dot
};

// The window's way to the user's desktop, so that tests can answer in its place.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> open_file_name(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<QString> save_file_name(QWidget* parent, const FileRequest& request) = 0;

    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;

    virtual void open_url(const QUrl& url) = 0;
};

} // namespace lirovan
