/*
 * Hands a visible widget to the one registered listener, then sends Qt two accessibility events
 * for it, the name change before the alert.
 */
#include "announce.h"

#include <QAccessible>
#include <QWidget>

namespace lirovan {

namespace {

AnnouncementListener listener_ = nullptr;

} // namespace

void listen_to_announcements(AnnouncementListener listener) {
    // Replaces the earlier listener; a null pointer turns listening off.
    listener_ = listener;
}

void announce(QWidget& widget) {
    if (!widget.isVisible()) {
        return; // nothing on screen to read
    }
    if (listener_) {
        listener_(widget);
    }
    QAccessibleEvent changed(&widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(&widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace lirovan
