// Entry point: one application object, one main window per user session.
#include "core/pluginfolders.h"
#include "core/processhardening.h"
#include "gui/accessibilitysetup.h"
#include "gui/instanceguard.h"
#include "gui/mainwindow.h"
#include "gui/windowactivation.h"
#include "model/filelocations.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {
// --new-window, or VARNIK_NEW_WINDOW set to anything but 0: a copy of its own beside the running
// one.
bool separateCopyAsked(const QApplication &application)
{
    QCommandLineParser parser;
    const QCommandLineOption newWindow(QStringLiteral("new-window"),
        QStringLiteral("Open a window of its own, even where Varnik already runs."));
    parser.addOption(newWindow);
    parser.process(application);
    const QByteArray variable = qgetenv("VARNIK_NEW_WINDOW");
    return parser.isSet(newWindow) || (!variable.isEmpty() && variable != "0");
}

// The launcher's token for the window that this start would have opened: Wayland's
// xdg-activation, or X11's startup notification.
QByteArray activationToken()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}
} // namespace

int main(int argc, char *argv[])
{
    ProcessHardening::apply();
    PluginFolders::keepOutExecutableFolder();
    QApplication application(argc, argv);
    PluginFolders::removeExecutableFolder();
    // Wayland desktops match a window to its desktop entry by this name (the window's app_id).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vexa.varnik"));

    // Two copies would each save over the other's strings: a second start shows the first.
    const bool separateCopy = separateCopyAsked(application);
    const QString session = InstanceGuard::sessionName();
    InstanceGuard guard(session);
    if (!separateCopy && !session.isEmpty() && !guard.claim() && guard.askToShow(activationToken()))
        return 0;

    AccessibilitySetup::install();
    const FileLocations locations
        = FileLocations::forProgramIn(QCoreApplication::applicationDirPath());
    // A folder that cannot be made shows as the first save's error.
    locations.createFolders();
    MainWindow window(locations, nullptr);
    QObject::connect(
        &guard, &InstanceGuard::showRequested, &window, [&window](const QByteArray &token) {
            if (WindowActivation::bringForward(&window, token))
                window.openFindField();
        });
    window.show();
    window.warnAboutUnreadFiles();
    window.askAboutMissingSettings();
    return application.exec();
}
