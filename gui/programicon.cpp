// Reads the compiled-in icon with Qt's own PNG reader.
#include "gui/programicon.h"

#include <QImageReader>
#include <QPixmap>

QIcon ProgramIcon::icon()
{
    // Named by its format and not guessed: guessing loads and asks every image format plugin
    // first, which the window's start-up would wait for.
    QImageReader reader(QStringLiteral(":/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
