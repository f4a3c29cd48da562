// The program's icon, for the title bars of its windows.
#pragma once

#include <QIcon>

class ProgramIcon
{
public:
    // Decodes the icon each call: a window that shares it takes the QIcon, not a new call.
    static QIcon icon();
};
