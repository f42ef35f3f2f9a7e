#include "drops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace lirovan {

// A folder or anything but a local file among them refuses the whole drop: taking part of
// it would leave the rest out without a word.
DropVerdict judge_drop(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.isEmpty()) {
        return {{}, DropProblem::not_file};
    }
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            return {{}, DropProblem::not_file};
        }
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) {
            return {{}, DropProblem::folder};
        }
        // A file that is not there (a stale link, a vanished file) gets the open command's word.
        paths.append(path);
    }
    return {paths, DropProblem::not_file};
}

DropTarget::DropTarget(QWidget& window, std::function<void(const QStringList&)> open,
                       std::function<void(DropProblem)> refuse)
    : QObject(&window), open_(std::move(open)), refuse_(std::move(refuse)) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        const DropVerdict verdict = judge_drop(*drop->mimeData());
        if (!verdict.paths.isEmpty()) {
            open_(verdict.paths);
        } else {
            refuse_(verdict.problem);
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace lirovan
