// The hash box and the character count, showing the settings in force.
#include "gui/settingsinforcepanel.h"

#include "core/characterset.h"
#include "core/globalsettings.h"
#include "model/treenode.h"

#include <QComboBox>
#include <QLabel>
#include <QTextDocument>

namespace {
// A tool tip takes text that looks like markup as rich text: a string's name would draw as markup
// and load the images it names.
QString plainToolTip(const QString &text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
} // namespace

SettingsInForcePanel::SettingsInForcePanel(
    QComboBox *hashBox, QLabel *countLabel, const QKeySequence &siteSettingsKey)
    : m_hashBox(hashBox)
    , m_countLabel(countLabel)
    , m_siteSettingsKey(siteSettingsKey)
    , m_globalHashToolTip(hashBox->toolTip())
{
}

void SettingsInForcePanel::show(const NodeSettings::InForce &inForce, const GlobalSettings &global)
{
    // Disabled before it changes: a string's own function in the box is no global choice. The
    // fingerprint's strength words follow the box.
    if (inForce.settings) {
        m_hashBox->setEnabled(false);
        m_hashBox->setCurrentIndex(inForce.settings->hashIndex);
        m_hashBox->setToolTip(plainToolTip(
            QStringLiteral("The settings of \"%1\" make this password: %2. "
                           "Strings > Settings for This String… (%3) changes them.")
                .arg(inForce.source->value(0).toString(), inForce.settings->description(),
                    m_siteSettingsKey.toString(QKeySequence::NativeText))));
    } else {
        // No current entry while the settings file names a function outside the list.
        m_hashBox->setCurrentIndex(global.hashIndex().value_or(-1));
        m_hashBox->setEnabled(true);
        m_hashBox->setToolTip(m_globalHashToolTip);
    }
    const int count = CharacterSet::characterCount(
        inForce.settings ? inForce.settings->selection : global.selection());
    QString text = QStringLiteral("Current Character Set: %1 characters in use").arg(count);
    // A cut shows where the count does, not only in a tool tip.
    if (inForce.settings && inForce.settings->length > 0)
        text += QStringLiteral(", first %1").arg(inForce.settings->length);
    m_countLabel->setText(text);
    m_countLabel->setToolTip(
        inForce.settings ? plainToolTip(
            QStringLiteral("The character set of \"%1\"").arg(inForce.source->value(0).toString()))
                         : QString());
}

bool SettingsInForcePanel::showsGlobalChoice() const
{
    return m_hashBox->isEnabled();
}
