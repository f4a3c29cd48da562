// Reads the compiled-in icon with Qt's own PNG reader.
#include "gui/programicon.h"

#include <QImageReader>
#include <QPixmap>

QIcon ProgramIcon::icon()
{
    // Named by its format rather than guessed, which would load and ask every image format
    // plugin first.
    QImageReader reader(QStringLiteral(":/icon.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
