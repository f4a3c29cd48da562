// The character-set dialog: reads and writes the choice held by its widgets.
#include "gui/charactersetsettings.h"

#include "gui/applicationfont.h"
#include "ui_charactersetsettings.h"

#include <QEvent>

#include <array>

namespace {
struct FlagButton
{
    bool CharacterSetSelection::*field;
    QAbstractButton *button;
};

// Each flag with the radio button or check box that holds it.
std::array<FlagButton, CharacterSetSelection::flagCount> flagButtons(
    const Ui_CharacterSetSettings &form)
{
    return {{
        {&CharacterSetSelection::allSelected, form.qrbAll},
        {&CharacterSetSelection::groupedSelected, form.qrbGrouped},
        {&CharacterSetSelection::hexLowercaseSelected, form.qrbHexL},
        {&CharacterSetSelection::hexUppercaseSelected, form.qrbHexU},
        {&CharacterSetSelection::customSelected, form.qrbCustom},
        {&CharacterSetSelection::groupAlphaLowercase, form.qcbAlphaL},
        {&CharacterSetSelection::groupAlphaUppercase, form.qcbAlphaU},
        {&CharacterSetSelection::groupNum, form.qcbNum},
        {&CharacterSetSelection::groupSpecial1, form.qcbSpecial1},
        {&CharacterSetSelection::groupSpecial2, form.qcbSpecial2},
        {&CharacterSetSelection::groupSpecial3, form.qcbSpecial3},
        {&CharacterSetSelection::groupSpecial4, form.qcbSpecial4},
    }};
}
} // namespace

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
    for (const FlagButton &flag : flagButtons(*form))
        selection.*flag.field = flag.button->isChecked();
    selection.customCharacterSet = form->qleCustom->text();
    return selection;
}

void CharacterSetSettings::setCharacterSetSelection(CharacterSetSelection selection)
{
    // With exactly one mode set, the checked radio button does not depend on the order of the
    // calls below. A value without a mode keeps the current one, as the checked button of an
    // exclusive group cannot be unchecked.
    selection = selection.withOneMode(characterSetSelection().effectiveMode());
    for (const FlagButton &flag : flagButtons(*form))
        flag.button->setChecked(selection.*flag.field);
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
