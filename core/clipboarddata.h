// Builds the clipboard content for a derived password: plain text marked as a secret.
#pragma once

#include <QString>

class QMimeData;

class ClipboardData
{
public:
    // The caller hands the result to the clipboard, which takes ownership.
    static QMimeData *secretText(const QString &text);
};
