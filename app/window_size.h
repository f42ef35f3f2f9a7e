#pragma once

#include <QSize>

class QGridLayout;
class QWidget;

namespace lirovan {

inline constexpr QSize SMALLEST_WINDOW{900, 650};
inline constexpr QSize FIRST_WINDOW{1180, 780};

// Room left around the window for its frame and title bar, which the window itself
// cannot measure before it is shown.
inline constexpr QSize FRAME_ALLOWANCE{16, 48};

// The layout of the window's central widget, with one cell for the content. The window
// is never smaller than 900 by 650, nor than the content needs: Qt keeps the window's
// minimum to the layout's at every change, so captions of any language stay whole.
QGridLayout* smallest_size_layout(QWidget& central);

// 1180 by 780 where the screen has room for it, less where it has not; never below the
// minimum, even on a screen too small for that.
QSize first_window_size(const QSize& available, const QSize& minimum);

// The first size for the screen the window is on; each time the window is shown, it is
// brought back within the screen if it grew past it.
void set_first_size(QWidget& window);

} // namespace lirovan
