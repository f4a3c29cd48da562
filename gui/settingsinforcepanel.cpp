// The hash box and the character count, showing the settings in force.
#include "gui/settingsinforcepanel.h"

#include "core/characterset.h"
#include "model/treenode.h"

#include <QComboBox>
#include <QLabel>
#include <QTextDocument>

#include <utility>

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
{
}

int SettingsInForcePanel::globalHashIndex() const
{
    return m_hiddenGlobalHashIndex >= 0 ? m_hiddenGlobalHashIndex : m_hashBox->currentIndex();
}

void SettingsInForcePanel::setGlobalHashIndex(int index)
{
    if (m_hiddenGlobalHashIndex >= 0)
        m_hiddenGlobalHashIndex = index;
    else
        m_hashBox->setCurrentIndex(index);
}

void SettingsInForcePanel::setGlobalCharacterCount(int count)
{
    m_globalCharacterCount = count;
}

void SettingsInForcePanel::show(const NodeSettings::InForce &inForce)
{
    if (inForce.settings) {
        if (m_hiddenGlobalHashIndex < 0) {
            m_hiddenGlobalHashIndex = m_hashBox->currentIndex();
            m_globalHashToolTip = m_hashBox->toolTip();
        }
        // The fingerprint's strength words follow the box.
        m_hashBox->setCurrentIndex(inForce.settings->hashIndex);
        m_hashBox->setEnabled(false);
        m_hashBox->setToolTip(plainToolTip(
            QStringLiteral("The settings of \"%1\" make this password: %2. "
                           "Strings > Settings for This String… (%3) changes them.")
                .arg(inForce.source->value(0).toString(), inForce.settings->description(),
                    m_siteSettingsKey.toString(QKeySequence::NativeText))));
    } else if (m_hiddenGlobalHashIndex >= 0) {
        m_hashBox->setCurrentIndex(std::exchange(m_hiddenGlobalHashIndex, -1));
        m_hashBox->setEnabled(true);
        m_hashBox->setToolTip(m_globalHashToolTip);
    }
    showCharacterCount(inForce);
}

// A string's own set counts at once.
void SettingsInForcePanel::showCharacterCount(const NodeSettings::InForce &inForce)
{
    const int count = inForce.settings ? CharacterSet::characterCount(inForce.settings->selection)
                                       : m_globalCharacterCount;
    m_countLabel->setText(QStringLiteral("Current Character Set: %1 characters in use").arg(count));
    m_countLabel->setToolTip(
        inForce.settings ? plainToolTip(
            QStringLiteral("The character set of \"%1\"").arg(inForce.source->value(0).toString()))
                         : QString());
}
