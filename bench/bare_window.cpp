// The floor of the start-up under a real window system: an empty QMainWindow, shown as the
// program shows its window, built from nothing but Qt Widgets.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    return application.exec();
}
