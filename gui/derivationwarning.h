// The warning box for a password that could not be made.
#pragma once

#include "core/derivation.h"

class QWidget;

class DerivationWarning
{
public:
    // Shows the box for a failed check over parent; shows nothing for Ok.
    static void show(QWidget *parent, DerivationResult::Status status);
};
