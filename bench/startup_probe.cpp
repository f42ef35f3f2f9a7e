// The program's start-up as its main does it, ending once the window is on screen.
#include "app.h"
#include "offscreen.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    lirovan::WidgetDialogs dialogs;
    lirovan::LirovanApp window(dialogs);
    lirovan::bench::show_and_wait_until_exposed(window);
    return 0;
}
