// Entry point: one application object, one main window.
#include "core/processhardening.h"
#include "gui/accessibilitysetup.h"
#include "gui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ProcessHardening::apply();
    QApplication application(argc, argv);
    // Wayland desktops match a window to its desktop entry by this name (the window's app_id).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vexa.varnik"));
    AccessibilitySetup::install();
    MainWindow window;
    window.show();
    window.warnAboutUnreadFiles();
    window.askAboutMissingSettings();
    return application.exec();
}
