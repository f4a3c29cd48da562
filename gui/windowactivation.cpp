// X11 window managers take activateWindow() as it is; a Wayland compositor wants a token from the
// launcher of the start that asked (xdg-activation), which Qt's Wayland plugin reads from
// XDG_ACTIVATION_TOKEN when it activates a window.
#include "gui/windowactivation.h"

#include <QApplication>
#include <QWidget>

bool WindowActivation::bringForward(QWidget *window, const QByteArray &activationToken)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *front = modal ? modal : window;
    if (!activationToken.isEmpty()
        && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    front->raise();
    front->activateWindow();
    return !modal;
}
