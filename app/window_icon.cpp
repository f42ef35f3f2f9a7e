/*
 * Gathers one image per size, such as ":/icons/16x16.png" for 16, into one icon.
 */
#include "window_icon.h"

namespace lirovan {

QIcon window_icon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1x%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace lirovan
