// The strength of the password shown, beside the display.
#include "gui/sitestrengthline.h"

#include "core/sitepasswordstrength.h"

#include <QLabel>
#include <QPlainTextEdit>

// Shows a password's strength in the label and in the display's accessible description. The
// constructor keeps that description as it found it: show() puts the strength before this kept
// text, so repeated calls do not pile up, and clear() puts it back. An emptied display calls
// clear() through its textChanged signal.
SiteStrengthLine::SiteStrengthLine(QLabel *label, QPlainTextEdit *display)
    : m_label(label)
    , m_display(display)
    , m_displayDescription(display->accessibleDescription())
{
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(m_display, &QPlainTextEdit::textChanged, m_label, [this] {
        if (m_display->document()->isEmpty())
            clear();
    });
}

void SiteStrengthLine::show(const SitePasswordStrength &strength)
{
    m_label->setText(strength.summary());
    m_label->setToolTip(strength.description());
    m_label->setAccessibleDescription(strength.description());
    m_display->setAccessibleDescription(
        QStringLiteral("%1 %2").arg(strength.description(), m_displayDescription));
}

void SiteStrengthLine::clear()
{
    m_label->clear();
    m_label->setToolTip(QString());
    m_label->setAccessibleDescription(QString());
    m_display->setAccessibleDescription(m_displayDescription);
}
