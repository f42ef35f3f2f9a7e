#include "app.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    lirovan::WidgetDialogs dialogs;
    lirovan::LirovanApp window(dialogs);
    window.show();
    return application.exec();
}
