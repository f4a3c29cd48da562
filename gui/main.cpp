// Entry point: one application object, one main window.
#include "app/applicationfont.h"
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setFont(ApplicationFont::font());
    MainWindow window;
    window.show();
    return application.exec();
}
