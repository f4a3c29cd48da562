// Takes back what a widget's own handling of an event put on the clipboard or the primary
// selection, before any other program can ask for it.
#pragma once

#include <QClipboard>
#include <QList>

#include <functional>

class ClipboardGuard
{
public:
    // Runs the handler; what it put in one of the modes (the clipboard, the primary selection), and
    // the program still owns, is cleared before the event loop runs again, so no request for it is
    // ever served. QLineEdit puts a selection that the mouse or a key makes on the primary
    // selection, and some keys copy.
    static void takeBack(
        const QList<QClipboard::Mode> &modes, const std::function<void()> &handler);
};
