// One copy of the program per user session: a later start hands the running copy a request to
// show itself, through a local socket only the user may reach, and leaves.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

class InstanceGuard : public QObject
{
    Q_OBJECT

public:
    // On Unix, name is the socket's path in a folder that only the user may enter; elsewhere, the
    // name of a local pipe.
    explicit InstanceGuard(const QString &name, QObject *parent = nullptr);

    // The name for this user's display session, in the runtime folder where there is one. Empty
    // where the program shows no window that a user sees (the offscreen and minimal platforms).
    static QString sessionName();

    // Makes this process the copy that later starts reach; false when another copy already is.
    bool claim();
    // Asks the copy that claimed the name to show itself, handing on the activation token that
    // this start came with; true once that copy has answered.
    bool askToShow(const QByteArray &activationToken) const;

signals:
    void showRequested(const QByteArray &activationToken);

private:
    void takeRequests();

    QString name;
    QLockFile lock;
    QLocalServer server;
};
