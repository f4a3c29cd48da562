// The hash box and the character count under the tree: they show the settings that make the
// current string's password, its own or a group's, and the global choice otherwise. They store
// nothing.
#pragma once

#include "model/nodesettings.h"

#include <QKeySequence>
#include <QString>

class GlobalSettings;
class QComboBox;
class QLabel;

class SettingsInForcePanel
{
public:
    // siteSettingsKey is the key that changes a string's own settings, named in the box's tip.
    SettingsInForcePanel(
        QComboBox *hashBox, QLabel *countLabel, const QKeySequence &siteSettingsKey);

    void show(const NodeSettings::InForce &inForce, const GlobalSettings &global);
    // Whether the box shows the global choice, so that a pick in it is one.
    bool showsGlobalChoice() const;

private:
    QComboBox *m_hashBox;
    QLabel *m_countLabel;
    QKeySequence m_siteSettingsKey;
    // The form's tip, for the global choice.
    QString m_globalHashToolTip;
};
