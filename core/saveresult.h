// What a save of one of the program's files came to: written, or not and why.
#pragma once

#include <QString>

struct SaveResult
{
    bool saved = false;
    // The system's reason when the file was not written.
    QString reason;

    explicit operator bool() const { return saved; }

    static SaveResult success() { return {true, QString()}; }
    static SaveResult failure(const QString &reason) { return {false, reason}; }
};
