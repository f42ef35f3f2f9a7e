#pragma once

#include <QSize>

class QWidget;

namespace lirovan {

inline constexpr QSize SMALLEST_WINDOW{900, 650};
inline constexpr QSize FIRST_WINDOW{1180, 780};

// Room left around the window for its frame and title bar, which the window itself
// cannot measure before it is shown.
inline constexpr QSize FRAME_ALLOWANCE{16, 48};

// Never smaller than the layout needs, and never smaller than 900 by 650.
QSize minimum_window_size(const QSize& layout_needs);

// 1180 by 780 where the screen has room for it, less where it has not; never below the
// minimum, even on a screen too small for that.
QSize first_window_size(const QSize& available, const QSize& minimum);

// Sets the window's minimum from what its layout needs now (the captions of the current
// language); a window that has become too small grows.
void fit_minimum_size(QWidget& window);

// The first size for the screen the window is on.
void set_first_size(QWidget& window);

} // namespace lirovan
