// Overwrites a text that held a secret before its buffer is freed: freed memory keeps its bytes.
#pragma once

#include <QString>

class TextWipe
{
public:
    // The whole buffer, erased characters after the text's end included, in a way the compiler
    // cannot drop. A buffer shared with another text is left to that one: the text is emptied.
    static void wipe(QString &text);
};
