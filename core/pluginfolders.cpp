// Where Qt loads plugins from: its own folders only.
#include "core/pluginfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char pluginPathVariable[] = "QT_PLUGIN_PATH";

} // namespace

// The application object rebuilds the list of plugin folders as it starts, appends the
// executable's folder, and then replays what was set before: a folder that the list held then
// and the set list left out is taken out again. Qt cannot know the executable's folder before the
// object exists, so it is offered through QT_PLUGIN_PATH for that one list and left out of the
// set one. On Windows the folder holds Qt's own libraries and plugins, and whoever may write
// there replaces Qt itself; it stays.
void PluginFolders::keepOutExecutableFolder()
{
#if defined(Q_OS_LINUX)
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (folder.isEmpty())
        return;
    const bool wasSet = qEnvironmentVariableIsSet(pluginPathVariable);
    const QByteArray before = qgetenv(pluginPathVariable);
    QByteArray offered = before;
    if (!offered.isEmpty())
        offered += QDir::listSeparator().toLatin1();
    qputenv(pluginPathVariable, offered + QFile::encodeName(folder));
    QStringList paths = QCoreApplication::libraryPaths();
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
    if (wasSet)
        qputenv(pluginPathVariable, before);
    else
        qunsetenv(pluginPathVariable);
#endif
}

void PluginFolders::removeExecutableFolder()
{
#if !defined(Q_OS_WIN)
    QCoreApplication::removeLibraryPath(QCoreApplication::applicationDirPath());
#endif
}
