// Where Qt loads plugins from: its own folders only, never the folder of the executable, where
// Varnik keeps its files and where another program, a sync peer or another user of a shared
// folder may drop a library into imageformats/, platformthemes/, styles/ and the like.
#pragma once

class PluginFolders
{
public:
    // Called in main right before the application object is built: Qt adds the executable's
    // folder to the plugin folders as it builds it, and loads the platform, its theme and the
    // input method's plugin right then.
    static void keepOutExecutableFolder();
    // Called in main right after it is built, before any window, picture or style asks for one.
    static void removeExecutableFolder();
};
