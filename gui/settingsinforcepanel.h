// The hash box and the character count under the tree: they show the settings that make the
// current string's password, its own or a group's, and the global choice otherwise. While they
// show a string's own, the box keeps the global choice aside.
#pragma once

#include "model/nodesettings.h"

#include <QKeySequence>
#include <QString>

class QComboBox;
class QLabel;

class SettingsInForcePanel
{
public:
    // siteSettingsKey is the key that changes a string's own settings, named in the box's tip.
    SettingsInForcePanel(
        QComboBox *hashBox, QLabel *countLabel, const QKeySequence &siteSettingsKey);

    // The global hash choice, whatever the box shows now.
    int globalHashIndex() const;
    void setGlobalHashIndex(int index);
    // The global count is the one the character-set dialog last reported; show() shows it.
    void setGlobalCharacterCount(int count);

    void show(const NodeSettings::InForce &inForce);

private:
    void showCharacterCount(const NodeSettings::InForce &inForce);

    QComboBox *m_hashBox;
    QLabel *m_countLabel;
    QKeySequence m_siteSettingsKey;
    // The global hash choice while the box shows a string's own; -1 while it shows the global.
    int m_hiddenGlobalHashIndex = -1;
    QString m_globalHashToolTip;
    int m_globalCharacterCount = 0;
};
