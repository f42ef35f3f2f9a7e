#include "window_size.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>

namespace lirovan {

QGridLayout* smallest_size_layout(QWidget& central) {
    auto* grid = new QGridLayout(&central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Shares the content's cell: the cell's minimum is the larger of the two.
    grid->addItem(new QSpacerItem(SMALLEST_WINDOW.width(), SMALLEST_WINDOW.height(),
                                  QSizePolicy::Minimum, QSizePolicy::Minimum),
                  0, 0);
    return grid;
}

QSize first_window_size(const QSize& available, const QSize& minimum) {
    return FIRST_WINDOW.boundedTo(available - FRAME_ALLOWANCE).expandedTo(minimum);
}

namespace {

// While the window is shown its layout settles a level at a time; a minimum met on the way
// (a set list's captions measured before their font) can widen the window past the screen,
// and nothing narrows it again. So a window wider or taller than the screen goes back
// within it, never below its minimum.
class StaysOnScreen : public QObject {
public:
    explicit StaysOnScreen(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
            QTimer::singleShot(0, this, [this] { fit(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        // The offscreen platform's screen is no desktop: a picture or a test may draw the
        // window larger than it.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            return;
        }
        const QScreen* screen = window_.screen();
        if (!screen || !window_.isVisible() || window_.isMaximized() || window_.isFullScreen()) {
            return;
        }
        const QSize room = screen->availableGeometry().size() - FRAME_ALLOWANCE;
        const QSize fitted = window_.size().boundedTo(room).expandedTo(window_.minimumSize());
        if (fitted != window_.size()) {
            window_.resize(fitted);
        }
    }

    QWidget& window_;
};

} // namespace

void set_first_size(QWidget& window) {
    if (QLayout* layout = window.layout()) {
        layout->activate(); // sets the minimum the first size must respect
    }
    const QScreen* screen = window.screen();
    const QSize available = screen ? screen->availableGeometry().size() : FIRST_WINDOW;
    window.resize(first_window_size(available, window.minimumSize()));
    new StaysOnScreen(window);
}

} // namespace lirovan
