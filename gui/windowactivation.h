// Brings the program's window in front of the desktop's others, as far as the desktop allows.
#pragma once

#include <QByteArray>

class QWidget;

class WindowActivation
{
public:
    WindowActivation() = delete;

    // Restores, raises and activates window, or the dialog that keeps it waiting; under Wayland
    // the activation token lets the compositor allow it. True when window itself is in front.
    static bool bringForward(QWidget *window, const QByteArray &activationToken);
};
