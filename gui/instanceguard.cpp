// A lock file says which copy holds the session; its local server takes the later starts'
// requests, one line each, and answers each.
#include "gui/instanceguard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
const QByteArray showRequest("show");
const QByteArray shownAnswer("shown\n");
// A request is one short line; anything longer is no request of this program.
const qint64 longestRequest = 4096;
// The running copy takes its lock a moment before it listens.
const int connectMilliseconds = 1000;
// It answers from its event loop, which a dialog of its own keeps running too.
const int answerMilliseconds = 5000;

QString lockPath(const QString &name)
{
#ifdef Q_OS_UNIX
    return name + QStringLiteral(".lock");
#else
    return QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock");
#endif
}

QString userName()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// The display that the program's windows go to, which tells two sessions of one user apart.
QString displayName()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (platform == QLatin1String("xcb"))
        return qEnvironmentVariable("DISPLAY");
    return platform;
}
} // namespace

InstanceGuard::InstanceGuard(const QString &name, QObject *parent)
    : QObject(parent)
    , name(name)
    , lock(lockPath(name))
{
    // Only the holder's end frees the lock, however long it has run.
    lock.setStaleLockTime(0);
    connect(&server, &QLocalServer::newConnection, this, &InstanceGuard::takeRequests);
}

QString InstanceGuard::sessionName()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    const QString own = QStringLiteral("varnik-%1-%2")
                            .arg(userName(), displayName())
                            .replace(unsafe, QStringLiteral("_"));
#ifdef Q_OS_UNIX
    // $XDG_RUNTIME_DIR, which only the user may enter; Qt makes a folder like it where it is not
    // set.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QLatin1Char('/') + own;
#else
    return own;
#endif
}

bool InstanceGuard::claim()
{
    if (!lock.tryLock(0))
        return false;
    // A copy that ended without cleaning up left its socket behind.
    QLocalServer::removeServer(name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // Where it cannot listen, later starts find no one to ask and open windows of their own.
    server.listen(name);
    return true;
}

bool InstanceGuard::askToShow(const QByteArray &activationToken) const
{
    QLocalSocket socket;
    const QDeadlineTimer deadline(connectMilliseconds);
    socket.connectToServer(name);
    while (!socket.waitForConnected(100)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
        socket.connectToServer(name);
    }
    socket.write(showRequest + ' ' + activationToken.toBase64() + '\n');
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerMilliseconds))
            return false;
    }
    return socket.readLine() == shownAnswer;
}

void InstanceGuard::takeRequests()
{
    while (QLocalSocket *socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > longestRequest)
                    socket->abort();
                return;
            }
            const QList<QByteArray> words = socket->readLine(longestRequest).trimmed().split(' ');
            if (words.size() > 2 || words.value(0) != showRequest) {
                socket->abort();
                return;
            }
            socket->write(shownAnswer);
            socket->disconnectFromServer();
            emit showRequested(QByteArray::fromBase64(words.value(1)));
        });
    }
}
