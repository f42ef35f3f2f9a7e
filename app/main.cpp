#include "app.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Wayland ties a window to its menu entry and icon by this name alone.
    QGuiApplication::setDesktopFileName(QStringLiteral(LIROVAN_APP_ID));
    lirovan::WidgetDialogs dialogs;
    lirovan::LirovanApp window(dialogs);
    window.show();
    return application.exec();
}
