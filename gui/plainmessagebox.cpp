// A message box that shows its text as plain text.
#include "gui/plainmessagebox.h"

PlainMessageBox::PlainMessageBox(
    Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    // Set here in the constructor, so a box built directly and one made by the static functions
    // both show tags as typed.
    setTextFormat(Qt::PlainText);
}

QMessageBox::StandardButton PlainMessageBox::warning(QWidget *parent, const QString &title,
    const QString &text, StandardButtons buttons, StandardButton defaultButton)
{
    return ask(parent, Warning, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton PlainMessageBox::information(QWidget *parent, const QString &title,
    const QString &text, StandardButtons buttons, StandardButton defaultButton)
{
    return ask(parent, Information, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton PlainMessageBox::question(QWidget *parent, const QString &title,
    const QString &text, StandardButtons buttons, StandardButton defaultButton)
{
    return ask(parent, Question, title, text, buttons, defaultButton);
}

// Shared by the three static functions, which differ only in the icon. The box lives on the stack,
// and exec() blocks until it is answered.
QMessageBox::StandardButton PlainMessageBox::ask(QWidget *parent, Icon icon, const QString &title,
    const QString &text, StandardButtons buttons, StandardButton defaultButton)
{
    PlainMessageBox box(icon, title, text, buttons, parent);
    // NoButton leaves the choice of default to QMessageBox.
    if (defaultButton != NoButton)
        box.setDefaultButton(defaultButton);
    // Cancel can come back even when buttons holds no Cancel, so a caller should test for the
    // button that permits the action.
    if (box.exec() == -1)
        return Cancel;
    // Escape counts as a click on the box's escape button: No for Yes and No, Ok for Ok alone.
    return box.standardButton(box.clickedButton());
}
