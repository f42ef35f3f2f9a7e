#pragma once

class QWidget;

namespace lirovan {

// Tells a screen reader that a line of the window has just changed and should be read out:
// an alert for the widget, with its new text as its name. Qt sends it only while a screen
// reader is listening.
void announce(QWidget& widget);

// Hears every announcement as it is made, whether or not a screen reader listens; one at a
// time, none to stop. For the window's tests, which run where no screen reader can.
using AnnouncementListener = void (*)(QWidget& widget);
void listen_to_announcements(AnnouncementListener listener);

} // namespace lirovan
