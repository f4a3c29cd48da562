// The dialog of "Settings for This String…": the settings from above the string, or its own hash
// function, character set and length.
#pragma once

#include "core/sitesettings.h"

#include <QDialog>

#include <optional>

class CharacterSetSettings;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class SiteSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog names the string it edits; aboveName names the settings the string goes by
    // without its own; start fills the own settings' controls, which are chosen when own is set.
    // A start hash outside the list leaves the hash function to be chosen before OK.
    SiteSettingsDialog(const QString &stringName, const QString &aboveName,
        const SiteSettings &start, bool own, QWidget *parent = nullptr);

    // The own settings chosen; empty when the string goes by the settings above it.
    std::optional<SiteSettings> chosen() const;
    // What keeps the own settings chosen from a sane password; empty when nothing does.
    QString boundsProblem() const;

    // Takes only own settings with a hash function and within bounds.
    void accept() override;

    // The controls, for the tests and the keyboard.
    QRadioButton *aboveButton() const { return m_above; }
    QRadioButton *ownButton() const { return m_own; }
    QComboBox *hashBox() const { return m_hash; }
    QSpinBox *lengthBox() const { return m_length; }
    QPushButton *okButton() const { return m_okButton; }
    // Its own character-set dialog: the window's dialog keeps the global choice.
    CharacterSetSettings *characterSetDialog() const { return m_characterSet; }

private:
    bool isAcceptable() const;
    void chooseCharacterSet();
    void updateControls();

    QRadioButton *m_above;
    QRadioButton *m_own;
    QComboBox *m_hash;
    QLabel *m_count;
    QSpinBox *m_length;
    // Says what the own settings chosen need; hidden when nothing.
    QLabel *m_problem;
    QPushButton *m_okButton;
    CharacterSetSettings *m_characterSet;
    QList<QWidget *> m_ownControls;
};
