// The system clipboard as the copy commands use it: a copied password is marked as a secret, and
// it does not stay behind once the program quits or, if the user asks, once 30 seconds have passed.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QMimeData;

class Clipboard : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultClearDelay = std::chrono::seconds(30);

    explicit Clipboard(
        std::chrono::milliseconds clearDelay = defaultClearDelay, QObject *parent = nullptr);

    // Plain text marked as a secret for clipboard managers and histories. The caller hands it to
    // the clipboard, which takes ownership.
    static QMimeData *secretText(const QString &text);

    // Puts the text on the system clipboard as a secret.
    void copySecret(const QString &text);

    // Whether a secret copy is taken off the clipboard after the delay; off at first.
    void setClearAfterDelay(bool clear);
    bool clearsAfterDelay() const;

    // Empties the clipboard and the primary selection where they still hold what this program put
    // there; another program's newer copy is left alone. Runs by itself when the program quits.
    void clearOwnCopies();

private:
    void noteChange(QClipboard::Mode mode);
    void clearIfStillHeld();

    QTimer clearTimer;
    bool clearAfterDelay = false;
    // The last secret copy, for as long as the clipboard keeps it: the clipboard deletes its data
    // when it is replaced, by this program or by another one.
    QPointer<const QMimeData> lastSecret;
};
