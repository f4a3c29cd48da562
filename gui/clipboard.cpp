// Puts copied passwords on the system clipboard and takes them off again.
#include "gui/clipboard.h"

#include "gui/secretmimedata.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// Tells this program's secret copies from any other data on the clipboard without asking the
// owner of that data for its formats, which another program may be slow to answer.
const char secretProperty[] = "varnikSecret";

bool isSecretCopy(const QMimeData *data)
{
    return data && data->property(secretProperty).toBool();
}
} // namespace

Clipboard::Clipboard(std::chrono::milliseconds clearDelay, QObject *parent)
    : QObject(parent)
{
    clearTimer.setSingleShot(true);
    clearTimer.setInterval(clearDelay);
    connect(&clearTimer, &QTimer::timeout, this, &Clipboard::clearIfStillHeld);
    // Copies made by the display's own copy keys count as well as those made through copySecret.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &Clipboard::noteChange);
    // Before the application object goes: Qt's X11 platform then hands whatever the program still
    // owns on the clipboard to a clipboard manager, and waits up to 5 s for it to answer.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
        &Clipboard::clearOwnCopies);
}

QMimeData *Clipboard::secretText(const QString &text)
{
    auto *data = new SecretMimeData(text);
    data->setProperty(secretProperty, true);
#if defined(Q_OS_WIN)
    const QByteArray dwordZero(4, '\0');
    const QString windowsFormat = QStringLiteral("application/x-qt-windows-mime;value=\"%1\"");
    data->setData(windowsFormat.arg(QStringLiteral("ExcludeClipboardContentFromMonitorProcessing")),
        dwordZero);
    data->setData(windowsFormat.arg(QStringLiteral("CanIncludeInClipboardHistory")), dwordZero);
    data->setData(windowsFormat.arg(QStringLiteral("CanUploadToCloudClipboard")), dwordZero);
#elif defined(Q_OS_MACOS)
    data->setData(
        QStringLiteral("application/x-nspasteboard-concealed-type"), QByteArrayLiteral("secret"));
#else
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
#endif
    return data;
}

void Clipboard::copySecret(const QString &text)
{
    QGuiApplication::clipboard()->setMimeData(secretText(text), QClipboard::Clipboard);
    // Not every platform reports a change that the program made itself.
    noteChange(QClipboard::Clipboard);
}

void Clipboard::setClearAfterDelay(bool clear)
{
    if (!clear)
        clearTimer.stop();
    clearAfterDelay = clear;
}

bool Clipboard::clearsAfterDelay() const
{
    return clearAfterDelay;
}

void Clipboard::noteChange(QClipboard::Mode mode)
{
    if (mode != QClipboard::Clipboard)
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!isSecretCopy(data) || data == lastSecret)
        return;
    lastSecret = data;
    // Each copy gets its full delay.
    if (clearAfterDelay)
        clearTimer.start();
}

void Clipboard::clearIfStillHeld()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (lastSecret && clipboard->mimeData(QClipboard::Clipboard) == lastSecret)
        clipboard->clear(QClipboard::Clipboard);
}

void Clipboard::clearOwnCopies()
{
    clearTimer.stop();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (isSecretCopy(clipboard->mimeData(QClipboard::Clipboard)))
        clipboard->clear(QClipboard::Clipboard);
    // A selection in the program's fields holds no password, but owning it at exit is enough
    // for Qt to ask a clipboard manager to save, and to wait for it.
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}
