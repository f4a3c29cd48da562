// The sites in a file that another program exported: a browser's, Bitwarden's or KeePassXC's
// comma-separated export, or a plain list of host names or URLs. Only what names a site is read;
// the passwords and one-time codes are stepped over and the file's bytes wiped.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ImportedSites
{
public:
    // No export of sites comes near it; a larger file is something else.
    static constexpr qint64 maxFileSize = 10 * 1024 * 1024;

    enum class Format { Browser, Bitwarden, KeePassXC, HostList };
    enum class Failure {
        None,
        Unreadable,
        TooLarge,
        Binary,
        NotUtf8,
        BadQuoting,
        UnknownColumns,
        NoSites
    };

    struct Site
    {
        // The folders or groups above the site, outermost first.
        QStringList groups;
        // The URL's host without "www.", or the title where there is no URL.
        QString name;
        QString login;
    };

    struct Reading
    {
        Format format = Format::HostList;
        Failure failure = Failure::None;
        // Where the failure was found: a line for bad quoting, a byte offset for bad UTF-8.
        qsizetype where = 0;
        QString detail;
        QList<Site> sites;
        // Rows that name no site (no URL and no title), and entries that are not logins
        // (Bitwarden's notes, cards and identities).
        int rowsWithoutName = 0;
        int notLogins = 0;
    };

    // Reads the file unbuffered into one block, which is wiped once parsed.
    static Reading readFile(const QString &path);
    // Parses bytes and then overwrites them with zeros.
    static Reading parse(QByteArray &bytes);

    // The host of a URL or host name: lower case, without user, password, port and a leading
    // "www."; an international name in its own letters where those fit the strings file, else
    // in its "xn--" form. Empty when text names no host.
    static QString hostOf(const QString &text);

    static QString formatName(Format format);
    // One sentence for the user: why nothing was imported.
    static QString failureText(const Reading &reading);
};
