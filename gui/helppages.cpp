// Opens the help in the desktop's handler for local files, and says so when that fails.
#include "gui/helppages.h"

#include "gui/desktopopener.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

// Opens the first of the pages; when that fails, the next one, and when the last fails too, the
// message names the first, which is where the user looks.
void openFirstOf(QWidget *parent, const QStringList &pages, int index = 0)
{
    const QPointer<QWidget> window(parent);
    DesktopOpener::open(pages[index], parent, [window, pages, index](const QString &reason) {
        if (index + 1 < pages.size()) {
            openFirstOf(window, pages, index + 1);
            return;
        }
        QMessageBox::warning(window, QStringLiteral("Help Not Opened"),
            QStringLiteral("The help could not be opened: %1. Open %2 in a web browser.")
                .arg(reason, QDir::toNativeSeparators(pages.first())),
            QMessageBox::Ok);
    });
}

} // namespace

void HelpPages::show(QWidget *parent, const QStringList &indexPaths)
{
    QStringList pages;
    for (const QString &page : indexPaths) {
        if (QFileInfo::exists(page))
            pages << page;
    }
    if (pages.isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Help Missing"),
            QStringLiteral("The help pages are not installed: %1 is missing.")
                .arg(QDir::toNativeSeparators(indexPaths.value(0))),
            QMessageBox::Ok);
        return;
    }
    openFirstOf(parent, pages);
}
