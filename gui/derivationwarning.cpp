// The warning box for a password that could not be made.
#include "gui/derivationwarning.h"

#include "gui/plainmessagebox.h"

// Maps the status to a title and a text for the one box at the end; Ok returns from inside the
// switch, so it never reaches that box.
void DerivationWarning::show(QWidget *parent, DerivationResult::Status status)
{
    // Kept by the statuses that set only a text: UnknownHash and EmptyCharacterSet.
    QString title = QStringLiteral("Error");
    QString text;
    // With no default case, a status that has no case here reaches the box titled Error with an
    // empty text.
    switch (status) {
    case DerivationResult::Ok:
        return;
    case DerivationResult::NoPublicString:
        title = QStringLiteral("No Public String selected");
        text = QStringLiteral("There is no public string selected, please choose one from the "
                              "tree!");
        break;
    case DerivationResult::EmptyPassword:
        title = QStringLiteral("Empty Password");
        text = QStringLiteral("The current master password is empty, please type it in the "
                              "password field!");
        break;
    case DerivationResult::UnknownHash:
        text = QStringLiteral("The currently selected Hash function isn't recognized!");
        break;
    case DerivationResult::EmptyCharacterSet:
        text = QStringLiteral("The current character set is empty, check Options to set one "
                              "up!");
        break;
    }
    PlainMessageBox::warning(parent, title, text, QMessageBox::Ok);
}
