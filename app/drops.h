#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMimeData;

namespace lirovan {

// Why a drop opens nothing.
enum class DropProblem { folder, not_file };

struct DropVerdict {
    QStringList paths; // the local files, in the drop's order, when the drop is files alone
    DropProblem problem = DropProblem::not_file;
};

DropVerdict judge_drop(const QMimeData& data);

// Takes drops on a window: song files go to open, anything else to refuse, which tells the
// user why. Every drag is accepted, so that even a wrong one ends in a word.
class DropTarget : public QObject {
    Q_OBJECT
public:
    DropTarget(QWidget& window, std::function<void(const QStringList&)> open,
               std::function<void(DropProblem)> refuse);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> open_;
    std::function<void(DropProblem)> refuse_;
};

} // namespace lirovan
