// What a field that holds a secret tells input methods about its text: nothing.
#include "gui/inputmethodqueries.h"

QVariant InputMethodQueries::withoutText(
    Qt::InputMethodQuery query, const QVariant &answer, const QRect &textArea)
{
    switch (query) {
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        return QString();
    // Offsets into the text above, which is empty now.
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImAbsolutePosition:
        return 0;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        QRectF fixed(QPointF(), answer.toRectF().size());
        fixed.moveCenter(QRectF(textArea).center());
        fixed.moveLeft(textArea.left());
        return fixed;
    }
    default:
        return answer;
    }
}
