// Test helper: gives a window its global character-set choice as the user does, through
// Options > Character Set… and OK.
#pragma once

#include "core/charactersetselection.h"
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"

#include <QAction>
#include <QDialog>

inline void chooseCharacterSet(MainWindow &window, const CharacterSetSelection &choice)
{
    ModalWatcher watcher([&choice](QWidget *modal) {
        auto *dialog = qobject_cast<CharacterSetSettings *>(modal);
        if (!dialog) {
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        dialog->setCharacterSetSelection(choice);
        dialog->accept();
    });
    window.findChild<QAction *>(QStringLiteral("characterSetOptionsAction"))->trigger();
}
