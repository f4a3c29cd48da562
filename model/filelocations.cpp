// The portable folder against the desktop's folders, and making the latter.
#include "model/filelocations.h"

#include "core/settingsfile.h"
#include "model/stringsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
// Qt reads a folder's access list on Windows only while this is above zero.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace {
const char ownFolderName[] = "varnik";

// The help of a program installed into a prefix: bin/varnik beside share/varnik/Help.
QString prefixHelpIndex(const QString &programFolder)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/varnik/Help/index.html"));
}

bool userMayWrite(const QString &folder)
{
#ifdef Q_OS_WIN
    ++qt_ntfs_permission_lookup;
#endif
    const bool writable = QFileInfo(folder).isWritable();
#ifdef Q_OS_WIN
    --qt_ntfs_permission_lookup;
#endif
    return writable;
}

// Like mkpath, but every folder it makes is the user's alone, as the XDG base directory rules
// ask.
bool makeFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makeFolder(parent))
        return false;
    // Another process may make it meanwhile, such as a second copy started at the same time.
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || QFileInfo(path).isDir();
}
} // namespace

FileLocations::FileLocations(
    const QString &programFolder, const QString &stringsFolder, const QString &settingsFolder)
    : programFolder(programFolder)
    , stringsFolder(stringsFolder)
    , settingsFolder(settingsFolder)
{
}

FileLocations FileLocations::portable(const QString &programFolder)
{
    return FileLocations(programFolder, programFolder, programFolder);
}

FileLocations FileLocations::forProgramIn(const QString &programFolder)
{
    const QDir folder(programFolder);
    if (folder.exists(StringsFile::name) || folder.exists(SettingsFile::name))
        return portable(programFolder);
    // Root may write /usr/bin, which is still no place for a user's files.
    if (!QFileInfo::exists(prefixHelpIndex(programFolder)) && userMayWrite(programFolder))
        return portable(programFolder);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (data.isEmpty() || config.isEmpty())
        return portable(programFolder);
    const QString own = QLatin1Char('/') + QLatin1String(ownFolderName);
    return FileLocations(programFolder, data + own, config + own);
}

bool FileLocations::isPortable() const
{
    return stringsFolder == programFolder && settingsFolder == programFolder;
}

QString FileLocations::stringsFilePath() const
{
    return QDir(stringsFolder).filePath(StringsFile::name);
}

QString FileLocations::settingsFilePath() const
{
    return QDir(settingsFolder).filePath(SettingsFile::name);
}

QStringList FileLocations::helpIndexPaths() const
{
    return {QDir::cleanPath(programFolder + QStringLiteral("/Help/index.html")),
        QDir::cleanPath(programFolder + QStringLiteral("/../../Help/index.html")),
        prefixHelpIndex(programFolder)};
}

bool FileLocations::createFolders(QString *errorString) const
{
    for (const QString &folder : {stringsFolder, settingsFolder}) {
        if (!makeFolder(folder)) {
            if (errorString)
                *errorString = QStringLiteral("The folder %1 could not be made.")
                                   .arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    return true;
}
