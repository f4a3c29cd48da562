// Entry point: one application object, one main window.
#include "core/pluginfolders.h"
#include "core/processhardening.h"
#include "gui/accessibilitysetup.h"
#include "gui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ProcessHardening::apply();
    PluginFolders::keepOutExecutableFolder();
    QApplication application(argc, argv);
    PluginFolders::removeExecutableFolder();
    // Wayland desktops match a window to its desktop entry by this name (the window's app_id).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vexa.varnik"));
    AccessibilitySetup::install();
    MainWindow window;
    window.show();
    window.warnAboutUnreadFiles();
    return application.exec();
}
