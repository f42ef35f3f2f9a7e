#include "app.h"
#include "widget_dialogs.h"
#include "window_icon.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Wayland ties a window to its menu entry and icon by this name alone.
    QGuiApplication::setDesktopFileName(QStringLiteral(LIROVAN_APP_ID));
    // X11 and the Windows task bar take the icon from the program, not from its menu entry.
    QGuiApplication::setWindowIcon(lirovan::window_icon());
    lirovan::WidgetDialogs dialogs;
    lirovan::LirovanApp window(dialogs);
    window.show();
    return application.exec();
}
