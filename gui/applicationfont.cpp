// Picks a font narrow enough for every text of the fixed-size forms to fit.
#include "gui/applicationfont.h"

#ifndef Q_OS_WIN
#include <QFontDatabase>
#include <QStringList>

namespace {
// The forms were measured in this face, which the program carries in its resources: the usual
// desktop faces are too wide for the forms' fixed widths, and few machines have this one.
QString formFamily()
{
    const QString fallback = QStringLiteral("Liberation Sans Narrow");
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral(":/fonts/LiberationSansNarrow-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallback : families.first();
}
} // namespace
#endif

QFont ApplicationFont::font()
{
#ifdef Q_OS_WIN
    // The forms were measured in the Windows dialog font.
    QFont font(QStringLiteral("MS Shell Dlg 2"));
    font.setPointSizeF(8.25);
#else
    // Registered with the font database once per process, by the first window: a second
    // registration would add the face again.
    static const QString family = formFamily();
    // At this size the narrow face has the width of the Windows dialog font.
    QFont font(family);
    font.setPointSizeF(9);
#endif
    font.setStyleHint(QFont::SansSerif);
    return font;
}
