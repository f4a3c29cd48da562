// Entry point: one application object, one main window.
#include "gui/mainwindow.h"
#include "gui/processhardening.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ProcessHardening::apply();
    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    return application.exec();
}
