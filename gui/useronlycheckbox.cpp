// A check box that only the user's own key or click changes.
#include "gui/useronlycheckbox.h"

UserOnlyCheckBox::UserOnlyCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}
