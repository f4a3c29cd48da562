// Picks a font narrow enough for every text of the fixed-size forms to fit.
#include "gui/applicationfont.h"

#ifndef Q_OS_WIN
#include <QFontDatabase>
#include <QStringList>

namespace {
// The forms fit in this face, which the program carries in its resources: the usual desktop
// faces are too wide for the forms' fixed widths, and few machines have this one. Its licence
// allows bundling it with a program.
QString formFamily()
{
    const QString fallback = QStringLiteral("PT Sans Narrow");
    const int id
        = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/PTSansNarrow-Regular.ttf"));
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
    // At this size the narrow face is a little narrower than the Windows dialog font that the
    // forms were laid out in.
    QFont font(family);
    font.setPointSizeF(9);
#endif
    font.setStyleHint(QFont::SansSerif);
    return font;
}
