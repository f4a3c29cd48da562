// The character-set dialog: reads and writes the choice held by its widgets.
#include "gui/charactersetsettings.h"

#include "gui/applicationfont.h"
#include "ui_charactersetsettings.h"

#include <QEvent>

CharacterSetSettings::CharacterSetSettings(QWidget *parent)
    : QDialog(parent)
    , form(new Ui_CharacterSetSettings)
{
    // A window of its own: it does not follow its parent's font.
    setFont(ApplicationFont::font());
    form->setupUi(this);
}

CharacterSetSettings::~CharacterSetSettings()
{
    delete form;
}

CharacterSetSelection CharacterSetSettings::characterSetSelection() const
{
    CharacterSetSelection selection;
    selection.allSelected = form->qrbAll->isChecked();
    selection.groupedSelected = form->qrbGrouped->isChecked();
    selection.hexLowercaseSelected = form->qrbHexL->isChecked();
    selection.hexUppercaseSelected = form->qrbHexU->isChecked();
    selection.customSelected = form->qrbCustom->isChecked();
    selection.groupAlphaLowercase = form->qcbAlphaL->isChecked();
    selection.groupAlphaUppercase = form->qcbAlphaU->isChecked();
    selection.groupNum = form->qcbNum->isChecked();
    selection.groupSpecial1 = form->qcbSpecial1->isChecked();
    selection.groupSpecial2 = form->qcbSpecial2->isChecked();
    selection.groupSpecial3 = form->qcbSpecial3->isChecked();
    selection.groupSpecial4 = form->qcbSpecial4->isChecked();
    selection.customCharacterSet = form->qleCustom->text();
    return selection;
}

void CharacterSetSettings::setCharacterSetSelection(CharacterSetSelection selection)
{
    form->qrbAll->setChecked(selection.allSelected);
    form->qrbGrouped->setChecked(selection.groupedSelected);
    form->qrbHexL->setChecked(selection.hexLowercaseSelected);
    form->qrbHexU->setChecked(selection.hexUppercaseSelected);
    form->qrbCustom->setChecked(selection.customSelected);
    form->qcbAlphaL->setChecked(selection.groupAlphaLowercase);
    form->qcbAlphaU->setChecked(selection.groupAlphaUppercase);
    form->qcbNum->setChecked(selection.groupNum);
    form->qcbSpecial1->setChecked(selection.groupSpecial1);
    form->qcbSpecial2->setChecked(selection.groupSpecial2);
    form->qcbSpecial3->setChecked(selection.groupSpecial3);
    form->qcbSpecial4->setChecked(selection.groupSpecial4);
    form->qleCustom->setText(selection.customCharacterSet);
    // A change between two modes other than grouped toggles no connected
    // signal, so the enabled widgets must be brought in line here.
    handleRadioButtonClick();
}

void CharacterSetSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        form->retranslateUi(this);
    QDialog::changeEvent(event);
}

void CharacterSetSettings::handleRadioButtonClick()
{
    form->qgbGrouped->setEnabled(false);
    form->qleCustom->setEnabled(false);
    if (form->qrbGrouped->isChecked()) {
        form->qgbGrouped->setEnabled(true);
        return;
    }
    if (form->qrbCustom->isChecked())
        form->qleCustom->setEnabled(true);
}
