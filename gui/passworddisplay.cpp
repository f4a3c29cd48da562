// The display of a derived password: selecting in it never publishes the password as the primary
// selection, copying from it marks the text as a secret, and input methods learn none of it.
#include "gui/passworddisplay.h"

#include "gui/clipboard.h"
#include "gui/inputmethodqueries.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextDocumentFragment>

PasswordDisplay::PasswordDisplay(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString PasswordDisplay::selectedPlainText() const
{
    return QTextDocumentFragment(textCursor()).toPlainText();
}

QVariant PasswordDisplay::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return InputMethodQueries::withoutText(query, QPlainTextEdit::inputMethodQuery(query));
}

QVariant PasswordDisplay::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    return InputMethodQueries::withoutText(
        query, QPlainTextEdit::inputMethodQuery(query, argument));
}

QMimeData *PasswordDisplay::createMimeDataFromSelection() const
{
    // The editor puts every selection made with the mouse or the keyboard on the primary
    // selection, and a drag hands its data to any window: both get nothing. A drag needs an
    // object, and an empty one spares the clipboard a round trip to the selection's last owner.
    if (selecting)
        return new QMimeData;
    return Clipboard::secretText(selectedPlainText());
}

void PasswordDisplay::keyPressEvent(QKeyEvent *event)
{
    const bool copying = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut);
    const QScopedValueRollback<bool> guard(selecting, !copying);
    QPlainTextEdit::keyPressEvent(event);
}

// The mouse reaches the editor through its viewport only, so this one place sees every press,
// move, release and double click.
bool PasswordDisplay::viewportEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QPlainTextEdit::viewportEvent(event);
    const QScopedValueRollback<bool> guard(selecting, true);
    return QPlainTextEdit::viewportEvent(event);
}
