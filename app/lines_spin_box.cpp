#include "lines_spin_box.h"

#include <QLineEdit>
#include <algorithm>
#include <optional>
#include <utility>

namespace lirovan {

LinesSpinBox::LinesSpinBox(QWidget* parent) : QSpinBox(parent) {
    pause_.setSingleShot(true);
    pause_.setInterval(TYPING_PAUSE_MS);
    // Only the user's typing starts the pause: a value set by the program is no commitment.
    connect(lineEdit(), &QLineEdit::textEdited, &pause_, qOverload<>(&QTimer::start));
    connect(&pause_, &QTimer::timeout, this, &LinesSpinBox::committed);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        pause_.stop();
        const bool was_clamped = std::exchange(clamped_, false);
        emit committed();
        if (was_clamped) {
            emit clamped();
        }
    });
}

namespace {

// The number typed, when the text is digits only (at most nine, so that it fits an int).
std::optional<int> typed_number(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 9) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    return text.toInt();
}

} // namespace

QValidator::State LinesSpinBox::validate(QString& input, int& pos) const {
    const std::optional<int> number = typed_number(input);
    if (number && (*number < minimum() || *number > maximum())) {
        return QValidator::Intermediate;
    }
    return QSpinBox::validate(input, pos);
}

void LinesSpinBox::fixup(QString& input) const {
    const std::optional<int> number = typed_number(input);
    if (number && (*number < minimum() || *number > maximum())) {
        input = QString::number(std::clamp(*number, minimum(), maximum()));
        clamped_ = true;
        return;
    }
    QSpinBox::fixup(input);
}

void LinesSpinBox::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    // An arrow right after a typed value out of range takes the nearest allowed one instead
    // of stepping: that is said at once.
    if (std::exchange(clamped_, false)) {
        emit clamped();
    }
    emit stepped();
}

} // namespace lirovan
