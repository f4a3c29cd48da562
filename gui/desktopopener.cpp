// Opens a local file in the desktop's program for it and tells why when it does not.
#include "gui/desktopopener.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString noProgram = QStringLiteral("no program on this desktop opens web pages");

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// xdg-open may run the browser in its own process until the browser closes: it is never killed,
// not even when the program quits, and writes to no pipe of the program's, which would close.
void runXdgOpen(const QString &xdgOpen, const QString &path, QObject *context,
    const DesktopOpener::Failed &failed)
{
    auto *process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QObject> guard(context);
    QObject::connect(process, &QProcess::finished, process,
        [process, guard, failed](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            if (!guard)
                return;
            if (status != QProcess::NormalExit)
                failed(QStringLiteral("the desktop's opener xdg-open stopped"));
            else if (exitCode != 0)
                failed(DesktopOpener::reasonForExitCode(exitCode));
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
        [process, guard, failed](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            if (guard)
                failed(QStringLiteral("the desktop's opener xdg-open did not start"));
        });
    process->start();
}
#endif

} // namespace

void DesktopOpener::open(const QString &path, QObject *context, const Failed &failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        runXdgOpen(xdgOpen, path, context, failed);
        return;
    }
#else
    Q_UNUSED(context)
#endif
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        failed(noProgram);
}

QString DesktopOpener::reasonForExitCode(int exitCode)
{
    // The exit codes that xdg-open documents.
    switch (exitCode) {
    case 2:
        return QStringLiteral("the file was not found");
    case 3:
        return noProgram;
    case 4:
        return QStringLiteral("the program for web pages could not open it");
    default:
        return QStringLiteral("the desktop's opener xdg-open failed with exit code %1")
            .arg(exitCode);
    }
}
