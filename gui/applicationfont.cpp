// Picks a font narrow enough for every text of the fixed-size forms to fit.
#include "gui/applicationfont.h"

QFont ApplicationFont::font()
{
#ifdef Q_OS_WIN
    // The forms were measured in the Windows dialog font.
    QFont font(QStringLiteral("MS Shell Dlg 2"));
    font.setPointSizeF(8.25);
#else
    // The usual desktop faces are too wide for the forms' fixed widths; this narrow face has the
    // width of the Windows dialog font at a comfortable size.
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    font.setPointSizeF(9);
#endif
    font.setStyleHint(QFont::SansSerif);
    return font;
}
