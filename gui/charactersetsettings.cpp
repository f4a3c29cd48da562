// The character-set dialog: reads and writes the choice held by its widgets.
#include "gui/charactersetsettings.h"

#include "gui/applicationfont.h"
#include "ui_charactersetsettings.h"

#include <QEvent>

#include <array>

namespace {
// The radio button of each mode, in the order of CharacterSetSelection::Mode.
std::array<QAbstractButton *, CharacterSetSelection::modeCount> modeButtons(
    const Ui_CharacterSetSettings &form)
{
    return {{form.qrbAll, form.qrbGrouped, form.qrbHexL, form.qrbHexU, form.qrbCustom}};
}

// The check box of each group, in the order of CharacterSetSelection::groups.
std::array<QAbstractButton *, CharacterSetSelection::groupCount> groupBoxes(
    const Ui_CharacterSetSettings &form)
{
    return {{form.qcbAlphaL, form.qcbAlphaU, form.qcbNum, form.qcbSpecial1, form.qcbSpecial2,
        form.qcbSpecial3, form.qcbSpecial4}};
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
    const auto modes = modeButtons(*form);
    for (std::size_t mode = 0; mode < modes.size(); ++mode) {
        if (modes[mode]->isChecked())
            selection.mode = CharacterSetSelection::Mode(mode);
    }
    const auto groups = groupBoxes(*form);
    for (std::size_t group = 0; group < groups.size(); ++group)
        selection.*CharacterSetSelection::groups[group] = groups[group]->isChecked();
    selection.customCharacterSet = form->qleCustom->text();
    return selection;
}

void CharacterSetSettings::setCharacterSetSelection(const CharacterSetSelection &selection)
{
    modeButtons(*form)[std::size_t(selection.mode)]->setChecked(true);
    const auto groups = groupBoxes(*form);
    for (std::size_t group = 0; group < groups.size(); ++group)
        groups[group]->setChecked(selection.*CharacterSetSelection::groups[group]);
    form->qleCustom->setText(selection.customCharacterSet);
    // A change between two modes other than grouped toggles no connected
    // signal, so the enabled widgets must be brought in line here.
    handleRadioButtonClick();
}

bool CharacterSetSettings::choose()
{
    const CharacterSetSelection before = characterSetSelection();
    if (exec() == QDialog::Accepted)
        return true;
    setCharacterSetSelection(before);
    return false;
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
