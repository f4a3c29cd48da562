// The guard that keeps one copy per session: a later start finds the first and its request
// arrives; nothing else gets through, and a copy's end frees the name.
#include "gui/instanceguard.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

class TestInstanceGuard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondStartReachesTheFirst();
    void nobodyToAsk();
    void leftoverSocketDoesNotBlock();
    void endOfTheFirstFreesTheName();
    void longRunningFirstKeepsTheName();
    void differentNamesNeverMeet();
    void foreignRequests_data();
    void foreignRequests();
    void socketIsTheUsersAlone();

private:
    std::unique_ptr<QTemporaryDir> runtime;
    QString name;
};

namespace {
// Asks from a thread of its own, as a second process would, while this one's event loop lets the
// first guard answer.
bool askFromElsewhere(const QString &name, const QByteArray &token)
{
    bool answered = false;
    std::unique_ptr<QThread> asker(QThread::create([&] {
        InstanceGuard second(name);
        answered = second.askToShow(token);
    }));
    asker->start();
    while (!asker->wait(10))
        QCoreApplication::processEvents();
    return answered;
}
} // namespace

void TestInstanceGuard::init()
{
    runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(runtime->isValid());
    name = runtime->filePath(QStringLiteral("varnik-test"));
}

void TestInstanceGuard::secondStartReachesTheFirst()
{
    InstanceGuard first(name);
    QSignalSpy requests(&first, &InstanceGuard::showRequested);
    QVERIFY(first.claim());

    InstanceGuard second(name);
    QVERIFY(!second.claim());
    QVERIFY(askFromElsewhere(name, "token-1 with spaces\nand a line feed"));
    QCOMPARE(requests.size(), 1);
    QCOMPARE(
        requests.at(0).at(0).toByteArray(), QByteArray("token-1 with spaces\nand a line feed"));

    // A start without a token asks all the same.
    QVERIFY(askFromElsewhere(name, QByteArray()));
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(1).at(0).toByteArray(), QByteArray());
}

void TestInstanceGuard::nobodyToAsk()
{
    InstanceGuard lone(name);
    QVERIFY(!lone.askToShow("token"));
}

// A copy that crashed leaves its socket file behind; the next start takes the name all the same.
void TestInstanceGuard::leftoverSocketDoesNotBlock()
{
#ifdef Q_OS_UNIX
    // A socket bound and never listened on: a file with no one behind it.
    const int leftover = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(leftover >= 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path);
    QCOMPARE(::bind(leftover, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(leftover);
    QVERIFY(QFileInfo::exists(name));

    InstanceGuard next(name);
    QSignalSpy requests(&next, &InstanceGuard::showRequested);
    QVERIFY(next.claim());
    QVERIFY(askFromElsewhere(name, "after"));
    QCOMPARE(requests.size(), 1);
#else
    QSKIP("Local pipes leave no file behind");
#endif
}

void TestInstanceGuard::endOfTheFirstFreesTheName()
{
    {
        InstanceGuard first(name);
        QVERIFY(first.claim());
    }
    InstanceGuard next(name);
    QVERIFY(next.claim());
}

// A lock that has not changed for an hour still belongs to a copy that runs.
void TestInstanceGuard::longRunningFirstKeepsTheName()
{
#ifdef Q_OS_UNIX
    InstanceGuard first(name);
    QVERIFY(first.claim());
    QFile lock(name + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();

    InstanceGuard second(name);
    QVERIFY(!second.claim());
#else
    QSKIP("The lock file lies in the temporary folder there");
#endif
}

void TestInstanceGuard::differentNamesNeverMeet()
{
    InstanceGuard first(name);
    QSignalSpy firstRequests(&first, &InstanceGuard::showRequested);
    QVERIFY(first.claim());
    const QString other = runtime->filePath(QStringLiteral("varnik-other"));
    InstanceGuard elsewhere(other);
    QSignalSpy otherRequests(&elsewhere, &InstanceGuard::showRequested);
    QVERIFY(elsewhere.claim());

    QVERIFY(askFromElsewhere(other, "x"));
    QCOMPARE(otherRequests.size(), 1);
    QCOMPARE(firstRequests.size(), 0);
}

// Whatever else reaches the socket is answered with nothing and shows nothing.
void TestInstanceGuard::foreignRequests_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("another command") << QByteArray("quit\n");
    QTest::newRow("too many words") << QByteArray("show a b\n");
    QTest::newRow("endless line") << QByteArray(8192, 'x');
}

void TestInstanceGuard::foreignRequests()
{
    QFETCH(QByteArray, bytes);
    InstanceGuard first(name);
    QSignalSpy requests(&first, &InstanceGuard::showRequested);
    QVERIFY(first.claim());

    QByteArray answer;
    bool endedByTheGuard = false;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(1000))
            return;
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
        // The guard ends the connection instead of answering, and does not wait for more.
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(2000))
            answer += socket.readAll();
        answer += socket.readAll();
        endedByTheGuard = socket.state() == QLocalSocket::UnconnectedState;
    }));
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    QVERIFY(endedByTheGuard);
    QCOMPARE(answer, QByteArray());
    QCOMPARE(requests.size(), 0);
    // A proper request still gets through afterwards.
    QVERIFY(askFromElsewhere(name, "after"));
    QCOMPARE(requests.size(), 1);
}

void TestInstanceGuard::socketIsTheUsersAlone()
{
#ifdef Q_OS_UNIX
    InstanceGuard first(name);
    QVERIFY(first.claim());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(QFileInfo::exists(name));
    QCOMPARE(QFileInfo(name).permissions() & others, QFile::Permissions());
#else
    QSKIP("Local pipes have access lists instead of modes");
#endif
}

QTEST_GUILESS_MAIN(TestInstanceGuard)
#include "tst_instanceguard.moc"
