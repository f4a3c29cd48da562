// The one question before quitting drops unsaved strings or settings.
#pragma once

#include <QMessageBox>

class QuitQuestion
{
public:
    // Asks whether to save what is unsaved (at least one of the two): Save, Discard or Cancel,
    // with Save the default.
    static QMessageBox::StandardButton ask(
        QWidget *parent, bool stringsUnsaved, bool settingsUnsaved);
};
