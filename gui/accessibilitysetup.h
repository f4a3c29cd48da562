// What the accessibility bridge gets from the program's own widgets, set up once for the
// process: the master password never reaches it, and the fingerprint reaches it as a picture.
#pragma once

class AccessibilitySetup
{
public:
    // Called once from main after the application object exists and before any window is built,
    // and likewise by tests that read the widgets through QAccessible. Qt keeps the interface it
    // first makes for a widget, and events sent before the handler is in place go out as they
    // are, so anything built earlier would miss both.
    static void install();
};
