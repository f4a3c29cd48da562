// The display of a derived password: selecting in it never publishes the password as the primary
// selection, copying from it marks the text as a secret, and input methods learn none of it.
#include "gui/passworddisplay.h"

#include "gui/clipboard.h"
#include "gui/inputmethodqueries.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace {

// The document's characters as they are, with a line feed between lines. Qt's plain-text export
// also turns every no-break space into a space, which a character set may hold: the copy would
// not be the password Varnik made.
QString withLineFeeds(QString text)
{
    for (QChar &character : text) {
        switch (character.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        // Where a frame begins and ends, which a plain-text document has only around the whole.
        case 0xfdd0:
        case 0xfdd1:
            character = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

} // namespace

PasswordDisplay::PasswordDisplay(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString PasswordDisplay::plainText() const
{
    return withLineFeeds(document()->toRawText());
}

QString PasswordDisplay::selectedPlainText() const
{
    return withLineFeeds(textCursor().selectedText());
}

QVariant PasswordDisplay::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return InputMethodQueries::withoutText(
        query, QPlainTextEdit::inputMethodQuery(query), viewport()->geometry());
}

QVariant PasswordDisplay::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    return InputMethodQueries::withoutText(
        query, QPlainTextEdit::inputMethodQuery(query, argument), viewport()->geometry());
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
