// Opens the help in the desktop's handler for local files, and says so when that fails.
#include "gui/helppages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>

namespace {
bool open(const QString &path)
{
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
} // namespace

void HelpPages::show(QWidget *parent, const QStringList &indexPaths)
{
    for (const QString &path : indexPaths) {
        if (open(path))
            return;
    }
    // Where no browser is registered for local files the pages are still there to open by hand;
    // with no pages at all, the place they belong.
    const auto found = std::find_if(indexPaths.cbegin(), indexPaths.cend(),
        [](const QString &path) { return QFileInfo::exists(path); });
    const QString named = found != indexPaths.cend() ? *found : indexPaths.value(0);
    QMessageBox::warning(parent, QStringLiteral("Help Not Opened"),
        QStringLiteral("The help could not be opened. Open %1 in a web browser.")
            .arg(QDir::toNativeSeparators(named)),
        QMessageBox::Ok);
}
