// The line beside "Current Varnik Password:" that says how strong the password in the display
// is, marked when it is weak; the display's screen-reader description says the same.
#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;
class SitePasswordStrength;

class SiteStrengthLine
{
public:
    // Empties itself whenever the display does: it speaks of the password shown, not of one
    // copied or cleared.
    SiteStrengthLine(QLabel *label, QPlainTextEdit *display);

    void show(const SitePasswordStrength &strength);
    void clear();

private:
    QLabel *m_label;
    QPlainTextEdit *m_display;
    QString m_displayDescription;
};
