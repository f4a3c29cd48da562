// The dialog in which the user chooses the character set; once the main window has built it, its
// widgets are the only store of that choice.
#pragma once

#include "core/charactersetselection.h"

#include <QDialog>

class Ui_CharacterSetSettings;

class CharacterSetSettings : public QDialog
{
    Q_OBJECT

public:
    explicit CharacterSetSettings(QWidget *parent = nullptr);
    ~CharacterSetSettings() override;

    CharacterSetSelection characterSetSelection() const;
    void setCharacterSetSelection(CharacterSetSelection selection);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void handleRadioButtonClick();

private:
    Ui_CharacterSetSettings *form;
};
