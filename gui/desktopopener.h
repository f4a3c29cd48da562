// Hands a local file to the desktop's program for its type, and finds out when there is none or
// it failed: where the toolkit runs xdg-open it reports success as soon as xdg-open starts, even
// when xdg-open then exits because no program takes the file.
#pragma once

#include <QString>

#include <functional>

class QObject;

class DesktopOpener
{
public:
    // Why the file did not open, in words for a message: "no program on this desktop opens
    // web pages".
    using Failed = std::function<void(const QString &reason)>;

    // Runs xdg-open where the desktop has it, else the toolkit's opener. A failure known at once
    // calls failed before this returns; one that xdg-open reports later calls it from the event
    // loop, unless context is gone by then.
    static void open(const QString &path, QObject *context, const Failed &failed);

    // The words for an exit code of xdg-open other than 0.
    static QString reasonForExitCode(int exitCode);
};
