// Entry point: one application object, one main window.
#include "core/filelocations.h"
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
    const FileLocations locations
        = FileLocations::forProgramIn(QCoreApplication::applicationDirPath());
    // A folder that cannot be made shows as the first save's error.
    locations.createFolders();
    MainWindow window(locations, nullptr);
    window.show();
    window.warnAboutUnreadFiles();
    return application.exec();
}
