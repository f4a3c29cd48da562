// Takes back what a widget's own handling of an event put on the clipboard or the primary
// selection.
#include "gui/clipboardguard.h"

#include <QGuiApplication>

void ClipboardGuard::takeBack(
    const QList<QClipboard::Mode> &modes, const std::function<void()> &handler)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    QList<QClipboard::Mode> changed;
    const QMetaObject::Connection connection = QObject::connect(clipboard, &QClipboard::changed,
        [&changed](QClipboard::Mode mode) { changed.append(mode); });
    handler();
    QObject::disconnect(connection);
    for (const QClipboard::Mode mode : modes) {
        if (!changed.contains(mode))
            continue;
        const bool owned = mode == QClipboard::Selection ? clipboard->ownsSelection()
                                                         : clipboard->ownsClipboard();
        if (owned)
            clipboard->clear(mode);
    }
}
