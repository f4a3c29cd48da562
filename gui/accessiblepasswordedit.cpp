// What accessibility clients get from the master-password field: asterisks for its characters.
#include "gui/accessiblepasswordedit.h"

#include "gui/masterpasswordedit.h"

#include <QLineEdit>

// Answers accessibility queries from the live field and keeps no copy of its text. Both text()
// overloads reach the one taking offsets when the value is asked for, and that one builds
// asterisks from the length alone. Caret and selection calls go straight to the QLineEdit, so
// clients can move both.
AccessiblePasswordEdit::AccessiblePasswordEdit(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

// Qt tries its factories by class name; null leaves the object to another one.
QAccessibleInterface *AccessiblePasswordEdit::create(const QString &className, QObject *object)
{
    if (className == QLatin1String("MasterPasswordEdit"))
        return new AccessiblePasswordEdit(static_cast<MasterPasswordEdit *>(object));
    return nullptr;
}

QLineEdit *AccessiblePasswordEdit::field() const
{
    return static_cast<QLineEdit *>(widget());
}

void *AccessiblePasswordEdit::interface_cast(QAccessible::InterfaceType type)
{
    // The caller gets a bare void pointer, so it must already point at the text-interface base,
    // not at the start of this object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessiblePasswordEdit::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(type);
}

QAccessible::State AccessiblePasswordEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = field()->isReadOnly();
    state.editable = !field()->isReadOnly();
    // Also while Hide is unchecked: screen readers then speak no character either.
    state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

void AccessiblePasswordEdit::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // The field has at most one selection, index 0; any other query gets the empty range 0 to 0.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

int AccessiblePasswordEdit::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

void AccessiblePasswordEdit::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessiblePasswordEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void AccessiblePasswordEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit wants a length, not an end: offsets 2 and 5 become start 2, length 3.
    if (selectionIndex == 0)
        field()->setSelection(startOffset, endOffset - startOffset);
}

int AccessiblePasswordEdit::cursorPosition() const
{
    return field()->cursorPosition();
}

void AccessiblePasswordEdit::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString AccessiblePasswordEdit::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    // Clients ask with -1 for the end of the text.
    if (endOffset < 0 || endOffset > count)
        endOffset = count;
    // With 8 characters, 6 to -1 gives two asterisks; 9 to 12 is cut to end at 8, before its
    // start, and gives none.
    if (startOffset < 0 || startOffset > endOffset)
        return QString();
    return QString(endOffset - startOffset, QLatin1Char('*'));
}

int AccessiblePasswordEdit::characterCount() const
{
    // Counts UTF-16 units, as the caret and selection offsets do, so an emoji may count as two.
    return int(field()->text().size());
}

QRect AccessiblePasswordEdit::characterRect(int) const
{
    // QLineEdit offers no public way to a character's place; an empty rectangle says unknown.
    return QRect();
}

int AccessiblePasswordEdit::offsetAtPoint(const QPoint &point) const
{
    // Clients give screen coordinates, the field expects its own.
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void AccessiblePasswordEdit::scrollToSubstring(int startIndex, int)
{
    // Moving the caret scrolls the field, but also drops any selection.
    field()->setCursorPosition(startIndex);
}

QString AccessiblePasswordEdit::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // The whole text is one run without attributes, whatever offset is asked about.
    return QString();
}
