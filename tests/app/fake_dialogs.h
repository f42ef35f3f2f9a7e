#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <deque>
#include <optional>

// GCC 12 sees the copied std::optional<QString> answers as maybe uninitialised once they are
// inlined into a test; they are not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace lirovan {

// Stands in for the user: answers file dialogs from a script and records every request.
class FakeDialogs : public Dialogs {
public:
    enum class FileKind { open, save, folder };

    struct FileAsk {
        FileKind kind;
        FileRequest request;
    };

    struct Message {
        bool is_error;
        QString title;
        QString text;
    };

    // Answers for the coming file dialogs, in order; nothing left means "cancel".
    std::deque<std::optional<QString>> answers;

    QList<FileAsk> file_asks;
    QList<Message> messages;
    QList<QUrl> opened_urls;

    bool browser_available = true;
    // The answer to every question about characters Windows-1252 cannot hold.
    LossChoice loss_choice = LossChoice::cancel;
    QList<LossQuestion> loss_questions;

    std::optional<QString> open_file_name(QWidget*, const FileRequest& request) override {
        return answer(FileKind::open, request);
    }

    std::optional<QString> save_file_name(QWidget*, const FileRequest& request) override {
        return answer(FileKind::save, request);
    }

    void information(QWidget*, const QString& title, const QString& text) override {
        messages.append({false, title, text});
    }

    void error(QWidget*, const QString& title, const QString& text) override {
        messages.append({true, title, text});
    }

    bool open_url(const QUrl& url) override {
        opened_urls.append(url);
        return browser_available;
    }

    LossChoice ask_loss(QWidget*, const LossQuestion& question) override {
        loss_questions.append(question);
        return loss_choice;
    }

    // Answers for the coming several-files open dialogs. With none left, such a dialog takes
    // the next of answers as one file, so that scripts written for one file still work.
    std::deque<QStringList> file_lists;

    // Answers for the coming questions, in order; nothing left means "no".
    std::deque<bool> question_answers;
    QList<Message> questions;

    QStringList open_file_names(QWidget*, const FileRequest& request) override {
        if (file_lists.empty()) {
            const std::optional<QString> one = answer(FileKind::open, request);
            return one ? QStringList{*one} : QStringList{};
        }
        file_asks.append({FileKind::open, request});
        QStringList next = file_lists.front();
        file_lists.pop_front();
        return next;
    }

    std::optional<QString> folder_name(QWidget*, const FileRequest& request) override {
        return answer(FileKind::folder, request);
    }

    bool question(QWidget*, const QString& title, const QString& text) override {
        questions.append({false, title, text});
        if (question_answers.empty()) {
            return false;
        }
        const bool yes = question_answers.front();
        question_answers.pop_front();
        return yes;
    }

private:
    std::optional<QString> answer(FileKind kind, const FileRequest& request) {
        file_asks.append({kind, request});
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<QString> next = answers.front();
        answers.pop_front();
        return next;
    }
};

} // namespace lirovan

#pragma GCC diagnostic pop
