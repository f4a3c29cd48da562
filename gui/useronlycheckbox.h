// A check box that only the user's own key or click changes: a screen reader reads its name,
// role and state, but an action over the accessibility bus, which any program of the session may
// send, changes nothing (AccessibilitySetup::install() gives it that interface).
#pragma once

#include <QCheckBox>

class UserOnlyCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit UserOnlyCheckBox(QWidget *parent = nullptr);
};
