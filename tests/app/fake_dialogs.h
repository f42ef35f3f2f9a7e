#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <deque>
#include <optional>

namespace lirovan {

// Stands in for the user: answers file dialogs from a script and records every request.
class FakeDialogs : public Dialogs {
public:
    enum class FileKind { open, save };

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
