// Test helper: answers the modal dialogs and message boxes that a command opens, and records them.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

class ModalWatcher : public QObject
{
public:
    struct Box
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    // Without a handler, a message box is closed with its OK button and any other dialog is
    // rejected.
    explicit ModalWatcher(std::function<void(QWidget *)> handler = {})
        : handler(std::move(handler))
    {
        connect(&timer, &QTimer::timeout, this, &ModalWatcher::poll);
        timer.start(5);
    }

    QList<Box> boxes;
    int otherDialogs = 0;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == lastSeen)
            return;
        lastSeen = modal;
        // A dialog shown again is the same object: forget it once it hides.
        modal->installEventFilter(this);
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes.append({box->icon(), box->windowTitle(), box->text(), box->standardButtons()});
            if (handler)
                handler(box);
            else
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click()
                                             : box->reject();
            return;
        }
        ++otherDialogs;
        if (handler)
            handler(modal);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == lastSeen)
            lastSeen = nullptr;
        return false;
    }

    std::function<void(QWidget *)> handler;
    QTimer timer;
    QPointer<QWidget> lastSeen;
};
