/*
 * Sorts what is dropped on a window into one path to open or a reason to refuse. DropTarget
 * filters the window's events, has judge_drop decide at the moment of the drop, and calls one of
 * its two callbacks.
 */
#include "drops.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace lirovan {

// The count is checked first, so several links are reported as several whatever they point to.
// When a path is returned, the problem beside it has no meaning.
DropVerdict judge_drop(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() > 1) {
        return {std::nullopt, DropProblem::several};
    }
    if (urls.isEmpty() || !urls.constFirst().isLocalFile()) {
        return {std::nullopt, DropProblem::not_file};
    }
    const QString path = urls.constFirst().toLocalFile();
    const QFileInfo info(path);
    if (info.isDir()) {
        return {std::nullopt, DropProblem::folder};
    }
    // A file that is not there (a stale link, a vanished file) gets the open command's word.
    return {path, DropProblem::not_file};
}

DropTarget::DropTarget(QWidget& window, std::function<void(const QString&)> open,
                       std::function<void(DropProblem)> refuse)
    : QObject(&window), open_(std::move(open)), refuse_(std::move(refuse)) {
    // Qt sends drag events only to widgets that accept drops; without this the filter would see
    // none.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        // True ends the event here, so the window's own handlers do not get it.
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        const DropVerdict verdict = judge_drop(*drop->mimeData());
        if (verdict.path) {
            open_(*verdict.path);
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
