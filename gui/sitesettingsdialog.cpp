// The dialog of "Settings for This String…".
#include "gui/sitesettingsdialog.h"

#include "core/characterset.h"
#include "core/hashcatalogue.h"
#include "gui/charactersetsettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Offers a string the settings from above it or its own, and hands the result out through
// chosen(). The controls themselves hold the state: chosen() reads them, boundsProblem() judges
// what it read, and isAcceptable() adds the test for a hash function. The constructor fills and
// then connects the controls; a change of the own button, the hash or the length, and a return
// from the character-set dialog, end in updateControls(), which brings the texts and the OK button
// in line. OK leads to accept(), which tests once more before closing.
SiteSettingsDialog::SiteSettingsDialog(const QString &stringName, const QString &aboveName,
    const SiteSettings &start, bool own, QWidget *parent)
    : QDialog(parent)
    // The name as the user wrote it: a "&" in it is no mnemonic.
    , m_above(new QRadioButton(
          QStringLiteral("&Use %1").arg(QString(aboveName).replace(u'&', QStringLiteral("&&"))),
          this))
    , m_own(new QRadioButton(QStringLiteral("&Own settings for this string"), this))
    , m_hash(new QComboBox(this))
    , m_count(new QLabel(this))
    , m_length(new QSpinBox(this))
    , m_problem(new QLabel(this))
    , m_characterSet(new CharacterSetSettings(this))
{
    setWindowTitle(QStringLiteral("Settings for This String"));
    m_hash->addItems(HashCatalogue::names());
    // The names must be in the box first, since the index is looked up among them. An index
    // outside the list leaves no current item, so currentIndex() is -1.
    m_hash->setCurrentIndex(start.hashIndex);
    m_characterSet->setCharacterSetSelection(start.selection);
    // The range must come before the value: a spin box starts with 0 to 99 and would cut a longer
    // start length to 99.
    m_length->setRange(0, SiteSettings::maxLength);
    // 0 keeps the whole password, as the global settings do.
    m_length->setSpecialValueText(QStringLiteral("Whole password"));
    m_length->setValue(start.length);
    auto *characterSetButton = new QPushButton(QStringLiteral("&Character Set…"), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Hash function:"), m_hash);
    form->addRow(characterSetButton, m_count);
    form->addRow(QStringLiteral("&Length:"), m_length);
    m_count->setAccessibleName(QStringLiteral("Characters in use"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_problem->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading
        = new QLabel(QStringLiteral("The password of \"%1\" is made with:").arg(stringName), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(m_above);
    layout->addWidget(m_own);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    m_ownControls = {m_hash, characterSetButton, m_count, m_length};
    // The form makes these two labels from the row texts, so they are fetched from it to grey out
    // with their fields. The character-set row has the button as its label, already in the list.
    for (QWidget *control : {static_cast<QWidget *>(m_hash), static_cast<QWidget *>(m_length)}) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(control)))
            m_ownControls << label;
    }

    (own ? m_own : m_above)->setChecked(true);
    // Connected after the controls are filled, so that setting them up does not run
    // updateControls() before m_okButton and m_ownControls are set. The own button is enough: the
    // two radio buttons exclude each other, so choosing the other one toggles it too.
    connect(m_own, &QRadioButton::toggled, this, &SiteSettingsDialog::updateControls);
    connect(m_hash, &QComboBox::currentIndexChanged, this, &SiteSettingsDialog::updateControls);
    connect(m_length, &QSpinBox::valueChanged, this, &SiteSettingsDialog::updateControls);
    connect(
        characterSetButton, &QPushButton::clicked, this, &SiteSettingsDialog::chooseCharacterSet);
    // accept() is virtual, so this reaches the override below with its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateControls();
}

std::optional<SiteSettings> SiteSettingsDialog::chosen() const
{
    // Empty has two meanings here: the settings from above are chosen, or the own ones still lack
    // a hash function. isAcceptable() tells them apart.
    if (!m_own->isChecked() || !HashCatalogue::isValid(m_hash->currentIndex()))
        return std::nullopt;
    SiteSettings settings;
    settings.hashIndex = m_hash->currentIndex();
    settings.selection = m_characterSet->characterSetSelection();
    settings.length = m_length->value();
    return settings;
}

QString SiteSettingsDialog::boundsProblem() const
{
    const std::optional<SiteSettings> own = chosen();
    return own ? own->boundsProblem() : QString();
}

// With own settings checked and the hash index at -1, chosen() is empty and boundsProblem() finds
// nothing to report, so the hash function has to be tested separately.
bool SiteSettingsDialog::isAcceptable() const
{
    // Own settings need a hash function: the global one may be outside the list.
    return (!m_own->isChecked() || HashCatalogue::isValid(m_hash->currentIndex()))
        && boundsProblem().isEmpty();
}

void SiteSettingsDialog::accept()
{
    if (isAcceptable())
        QDialog::accept();
    else
        updateControls();
}

void SiteSettingsDialog::chooseCharacterSet()
{
    // No signal of the character-set dialog is connected, so the count, the problem and the OK
    // button are refreshed here by hand.
    m_characterSet->choose();
    updateControls();
}

void SiteSettingsDialog::updateControls()
{
    for (QWidget *control : std::as_const(m_ownControls))
        control->setEnabled(m_own->isChecked());
    m_count->setText(
        QStringLiteral("%1 characters in use")
            .arg(CharacterSet::characterCount(m_characterSet->characterSetSelection())));
    // Settings that would make no sane password are not taken; the line says what they need.
    const QString problem = boundsProblem();
    m_problem->setText(
        problem.isEmpty() ? QString() : QStringLiteral("Own settings need %1.").arg(problem));
    m_problem->setVisible(!problem.isEmpty());
    m_okButton->setEnabled(isAcceptable());
}
