#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

enum class LossChoice { save_utf8, save_replaced, cancel };

// The question before characters are lost; the cancel button is the toolkit's own.
struct LossQuestion {
    QString title;
    QString text;
    QString utf8_caption;
    QString replace_caption;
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

    // False when no browser took the address.
    virtual bool open_url(const QUrl& url) = 0;

    // Saving in Windows-1252 would turn characters into "?": what the user wants instead.
    virtual LossChoice ask_loss(QWidget* parent, const LossQuestion& question) = 0;

    // An open dialog that takes several files: the chosen paths in the dialog's order, or
    // none when the user cancels. Without one of its own, a dialog takes one file.
    virtual QStringList open_file_names(QWidget* parent, const FileRequest& request) {
        const std::optional<QString> one = open_file_name(parent, request);
        return one ? QStringList{*one} : QStringList{};
    }

    // A folder (title and start directory of request), or nothing when the user cancels;
    // a stand-in that cannot choose always cancels.
    virtual std::optional<QString> folder_name(QWidget*, const FileRequest&) {
        return std::nullopt;
    }

    // A yes-or-no question; true only for yes, so closing the box (or no box) means no.
    virtual bool question(QWidget*, const QString&, const QString&) { return false; }
};

} // namespace lirovan
