#include "app.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    lirovan::LirovanApp window;
    window.show();
    return application.exec();
}
