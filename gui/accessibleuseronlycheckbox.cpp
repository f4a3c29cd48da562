// What accessibility clients get from a UserOnlyCheckBox: its state, and no way to change it.
#include "gui/accessibleuseronlycheckbox.h"

#include "gui/useronlycheckbox.h"

// QAccessibleWidget offers only the focus action; Qt's own interface for a check box would add
// "Toggle" and "Press", which tick and untick it for whoever asks.
AccessibleUserOnlyCheckBox::AccessibleUserOnlyCheckBox(QAbstractButton *box)
    : QAccessibleWidget(box, QAccessible::CheckBox)
{
}

QAccessibleInterface *AccessibleUserOnlyCheckBox::create(const QString &className, QObject *object)
{
    if (className == QLatin1String("UserOnlyCheckBox"))
        return new AccessibleUserOnlyCheckBox(static_cast<UserOnlyCheckBox *>(object));
    return nullptr;
}

QAbstractButton *AccessibleUserOnlyCheckBox::box() const
{
    return static_cast<QAbstractButton *>(widget());
}

QString AccessibleUserOnlyCheckBox::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        // The box's own text, as the user reads it, without the mnemonic's marker.
        QString name = box()->text();
        name.replace(QLatin1String("&&"), QLatin1String("\x01"));
        name.remove(QLatin1Char('&'));
        return name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    return QAccessibleWidget::text(type);
}

QAccessible::State AccessibleUserOnlyCheckBox::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = box()->isChecked();
    return state;
}
