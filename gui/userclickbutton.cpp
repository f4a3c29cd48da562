// A push button that tells whether the click it reports is the user's own.
#include "gui/userclickbutton.h"

#include <QScopedValueRollback>

UserClickButton::UserClickButton(QWidget *parent)
    : QPushButton(parent)
{
}

bool UserClickButton::isClickedByUser() const
{
    return handlingInput;
}

// The button clicks from these three: a release of the mouse over it, Enter where it is the
// default, and a release of Space. Qt carries out the accessibility bus's press a moment later,
// from a timer, as it animates it.
void UserClickButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QScopedValueRollback<bool> guard(handlingInput, true);
    QPushButton::mouseReleaseEvent(event);
}

void UserClickButton::keyPressEvent(QKeyEvent *event)
{
    const QScopedValueRollback<bool> guard(handlingInput, true);
    QPushButton::keyPressEvent(event);
}

void UserClickButton::keyReleaseEvent(QKeyEvent *event)
{
    const QScopedValueRollback<bool> guard(handlingInput, true);
    QPushButton::keyReleaseEvent(event);
}
