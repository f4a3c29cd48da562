// What a field that holds a secret tells input methods about its text: nothing.
#pragma once

#include <QVariant>

class InputMethodQueries
{
public:
    // The widget's own answer, with every text taken out: input methods that ask for the text
    // around the cursor (IBus sends it to its engine on every edit) get an empty text with the
    // cursor at its start. The rest, such as the cursor's rectangle, stays.
    static QVariant withoutText(Qt::InputMethodQuery query, const QVariant &answer);
};
