// Where Varnik keeps the user's two files and finds its help pages, decided from the folder that
// holds the program.
#pragma once

#include <QString>
#include <QStringList>

class FileLocations
{
public:
    // Both files and the help beside the program, in programFolder.
    static FileLocations portable(const QString &programFolder);
    // Beside the program where its folder already holds one of the files, or where the user may
    // write it and the program was not installed into a prefix (as /usr/bin with its help in
    // /usr/share); otherwise the strings in the desktop's data folder and the settings in its
    // settings folder ($XDG_DATA_HOME/varnik and $XDG_CONFIG_HOME/varnik on Linux).
    static FileLocations forProgramIn(const QString &programFolder);

    bool isPortable() const;
    QString stringsFilePath() const;
    QString settingsFilePath() const;
    // Where the help's first page may be, in the order to try: beside the program, two levels
    // above it, and in a prefix's share folder.
    QStringList helpIndexPaths() const;
    // Makes the folders of both files where they are missing, each new one open to the user alone
    // (mode 0700), so that the first save has a place to write. False, with the folder that
    // could not be made, when one fails.
    bool createFolders(QString *errorString = nullptr) const;

private:
    FileLocations(
        const QString &programFolder, const QString &stringsFolder, const QString &settingsFolder);

    QString programFolder;
    QString stringsFolder;
    QString settingsFolder;
};
