// What accessibility clients get from a UserOnlyCheckBox: a check box with its name, description
// and state, and no action but moving the focus to it.
#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

class AccessibleUserOnlyCheckBox : public QAccessibleWidget
{
public:
    explicit AccessibleUserOnlyCheckBox(QAbstractButton *box);

    // For QAccessible::installFactory: this interface for a UserOnlyCheckBox.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

private:
    QAbstractButton *box() const;
};
