/*
 * Turns Return and Enter into a click through an event filter on the button. The filter is the
 * button's child and is deleted with it, so its reference needs no other care.
 */
#include "enter_press.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace lirovan {

namespace {

class EnterPress : public QObject {
public:
    explicit EnterPress(QAbstractButton& button) : QObject(&button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // The keypad's Enter carries KeypadModifier, so that one is masked out; with Ctrl,
            // Shift or Alt the key passes on. Repeats from a held key do not click again.
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                !key->isAutoRepeat()) {
                button_.click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton& button_;
};

} // namespace

void press_on_enter(QAbstractButton& button) {
    button.installEventFilter(new EnterPress(button));
}

} // namespace lirovan
