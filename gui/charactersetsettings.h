// The dialog in which the user chooses a character set. It shows a choice that its owner keeps,
// and hands the new one back on OK.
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
    void setCharacterSetSelection(const CharacterSetSelection &selection);
    // Runs the dialog modally: true on OK, with the new choice in characterSetSelection(); on
    // Cancel the widgets show the choice they showed before, and false.
    bool choose();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void handleRadioButtonClick();

private:
    Ui_CharacterSetSettings *form;
};
