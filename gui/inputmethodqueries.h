// What a field that holds a secret tells input methods about its text: nothing.
#pragma once

#include <QRect>
#include <QVariant>

class InputMethodQueries
{
public:
    // The widget's own answer, with every text taken out: input methods that ask for the text
    // around the cursor (IBus sends it to its engine on every edit) get an empty text with the
    // cursor at its start. The cursor's rectangle, which Qt sends after every key, keeps its size
    // but stands at the left of the text area, centred in its height, wherever the cursor is:
    // its moves would give away the text's length and the rhythm it is typed in. The rest stays.
    static QVariant withoutText(
        Qt::InputMethodQuery query, const QVariant &answer, const QRect &textArea);
};
