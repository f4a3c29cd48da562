// The font the fixed-geometry forms were laid out for.
#pragma once

#include <QFont>

class ApplicationFont
{
public:
    // The forms' font. The program's own windows set it on themselves, so that a platform theme
    // that later replaces the application font leaves them as they were measured; message boxes
    // and everything else keep the user's font.
    static QFont font();
};
