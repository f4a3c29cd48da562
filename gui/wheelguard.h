// Keeps the mouse wheel from changing a choice the user is not working on: a wheel turn over the
// widget changes it only while it has the keyboard focus, and never gives it the focus.
#pragma once

#include <QObject>

class QWidget;

class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // The guard lives as the widget's child.
    static void install(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QWidget *widget);

    QWidget *m_widget;
};
