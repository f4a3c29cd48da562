// The font the fixed-geometry forms were laid out for, or the closest one the platform has.
#pragma once

#include <QFont>

class ApplicationFont
{
public:
    static QFont font();
};
