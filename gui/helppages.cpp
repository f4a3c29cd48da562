// Opens the help in the desktop's handler for local files, and says so when that fails.
#include "gui/helppages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {
bool open(const QString &path)
{
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
} // namespace

void HelpPages::show(QWidget *parent, const QString &programDirectory)
{
    const QString beside = QDir::cleanPath(programDirectory + QStringLiteral("/Help/index.html"));
    const QString above
        = QDir::cleanPath(programDirectory + QStringLiteral("/../../Help/index.html"));
    if (open(beside) || open(above))
        return;
    // Where no browser is registered for local files the pages are still there to open by hand;
    // with no pages at all, the place they belong.
    const QString path = !QFileInfo::exists(beside) && QFileInfo::exists(above) ? above : beside;
    QMessageBox::warning(parent, QStringLiteral("Help Not Opened"),
        QStringLiteral("The help could not be opened. Open %1 in a web browser.")
            .arg(QDir::toNativeSeparators(path)),
        QMessageBox::Ok);
}
