#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;

namespace lirovan {

// Why a drop opens nothing.
enum class DropProblem { several, folder, not_file };

struct DropVerdict {
    std::optional<QString> path; // the one local file, when the drop is one
    DropProblem problem = DropProblem::not_file;
};

DropVerdict judge_drop(const QMimeData& data);

// Takes drops on a window: one song file goes to open, anything else to refuse, which tells
// the user why. Every drag is accepted, so that even a wrong one ends in a word.
class DropTarget : public QObject {
    Q_OBJECT
public:
    DropTarget(QWidget& window, std::function<void(const QString&)> open,
               std::function<void(DropProblem)> refuse);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> open_;
    std::function<void(DropProblem)> refuse_;
};

} // namespace lirovan
