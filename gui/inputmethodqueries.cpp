// What a field that holds a secret tells input methods about its text: nothing.
#include "gui/inputmethodqueries.h"

QVariant InputMethodQueries::withoutText(Qt::InputMethodQuery query, const QVariant &answer)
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
    default:
        return answer;
    }
}
