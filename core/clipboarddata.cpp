// Marks copied passwords so that clipboard managers and history features leave them out.
#include "core/clipboarddata.h"

#include <QMimeData>

QMimeData *ClipboardData::secretText(const QString &text)
{
    // The markers below are further formats beside the plain text, so pasting still works as
    // usual.
    auto *data = new QMimeData;
    data->setText(text);
#if defined(Q_OS_WIN)
    // Windows reads the history and cloud formats as a DWORD, where 0 means no.
    const QByteArray dwordZero(4, '\0');
    // Qt's Windows clipboard code takes the quoted value as the name of the native format to
    // register.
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
