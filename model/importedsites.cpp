// The sites in a file that another program exported; only what names a site is read.
#include "model/importedsites.h"

#include "core/latin1text.h"
#include "core/memorywipe.h"
#include "model/csvreader.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

using Format = ImportedSites::Format;
using Failure = ImportedSites::Failure;

// The columns of one format, by the names its header gives them; an empty name is a column the
// format does not have. Every other column, the passwords and one-time codes among them, is never
// copied out of the file's bytes.
struct Layout
{
    Format format;
    QByteArray group;
    QByteArray title;
    QByteArray url;
    QByteArray login;
    QByteArray type;
    // Header names that together tell the format apart.
    QList<QByteArray> required;
};

const QList<Layout> &layouts()
{
    static const QList<Layout> all {
        {Format::Bitwarden, "folder", "name", "login_uri", "login_username", "type",
            {"folder", "name", "login_uri", "login_username", "login_password"}},
        {Format::KeePassXC, "Group", "Title", "URL", "Username", {},
            {"Group", "Title", "Username", "Password", "URL"}},
        {Format::Browser, {}, "name", "url", "username", {}, {"url", "username", "password"}},
    };
    return all;
}

struct Columns
{
    qsizetype group = -1;
    qsizetype title = -1;
    qsizetype url = -1;
    qsizetype login = -1;
    qsizetype type = -1;
    QList<bool> keep;
};

std::optional<Columns> columnsFor(const Layout &layout, const QList<QByteArray> &header)
{
    for (const QByteArray &name : layout.required) {
        if (!header.contains(name))
            return std::nullopt;
    }
    Columns columns;
    const auto find = [&header](const QByteArray &name) {
        return name.isEmpty() ? qsizetype(-1) : header.indexOf(name);
    };
    columns.group = find(layout.group);
    columns.title = find(layout.title);
    columns.url = find(layout.url);
    columns.login = find(layout.login);
    columns.type = find(layout.type);
    columns.keep = QList<bool>(header.size(), false);
    for (const qsizetype column :
        {columns.group, columns.title, columns.url, columns.login, columns.type}) {
        if (column >= 0)
            columns.keep[column] = true;
    }
    return columns;
}

QString field(const QList<QByteArray> &fields, qsizetype column)
{
    return column >= 0 && column < fields.size() ? QString::fromUtf8(fields[column]).trimmed()
                                                 : QString();
}

// Bitwarden nests folders as "Parent/Child"; KeePassXC writes the path from its root group, whose
// name is the database's and no group of the user's.
QStringList groupsOf(const QString &path, Format format)
{
    QStringList groups;
    for (const QString &piece : path.split(u'/')) {
        if (!piece.trimmed().isEmpty())
            groups.append(piece.trimmed());
    }
    if (format == Format::KeePassXC && !groups.isEmpty())
        groups.removeFirst();
    return groups;
}

// Bitwarden keeps every URI of a login in its one column, separated by commas or line breaks.
QString firstUri(const QString &uris)
{
    for (const QString &uri : uris.split(QRegularExpression(QStringLiteral("[,\\n]")))) {
        if (!uri.trimmed().isEmpty())
            return uri.trimmed();
    }
    return QString();
}

ImportedSites::Reading failed(Failure failure, qsizetype where = 0)
{
    ImportedSites::Reading reading;
    reading.failure = failure;
    reading.where = where;
    return reading;
}

// The next record that is not a blank line; false at the end, or with reading failed at bad
// quoting.
bool nextRow(CsvReader &reader, QList<QByteArray> *fields, const QList<bool> &keep,
    ImportedSites::Reading *reading)
{
    for (;;) {
        switch (reader.next(fields, keep)) {
        case CsvReader::Status::End:
            return false;
        case CsvReader::Status::Malformed:
            *reading = failed(Failure::BadQuoting, reader.line());
            return false;
        case CsvReader::Status::Record:
            break;
        }
        if (fields->size() > 1 || !fields->first().trimmed().isEmpty())
            return true;
    }
}

ImportedSites::Reading readRows(CsvReader &reader, Format format, const Columns &columns)
{
    ImportedSites::Reading reading;
    reading.format = format;
    QList<QByteArray> fields;
    while (nextRow(reader, &fields, columns.keep, &reading)) {
        const QString type = field(fields, columns.type);
        if (!type.isEmpty() && type != QLatin1String("login")) {
            ++reading.notLogins;
            continue;
        }
        ImportedSites::Site site;
        site.groups = groupsOf(field(fields, columns.group), format);
        site.name = ImportedSites::hostOf(firstUri(field(fields, columns.url)));
        if (site.name.isEmpty())
            site.name = field(fields, columns.title);
        site.login = field(fields, columns.login);
        if (site.name.isEmpty())
            ++reading.rowsWithoutName;
        else
            reading.sites.append(site);
    }
    return reading;
}

// One site per line. A line of several fields is no site; only its first field is copied.
ImportedSites::Reading readHostList(QByteArrayView bytes)
{
    ImportedSites::Reading reading;
    reading.format = Format::HostList;
    CsvReader reader(bytes);
    QList<QByteArray> fields;
    while (nextRow(reader, &fields, {true}, &reading)) {
        ImportedSites::Site site;
        if (fields.size() == 1)
            site.name = ImportedSites::hostOf(QString::fromUtf8(fields[0]));
        if (site.name.isEmpty())
            ++reading.rowsWithoutName;
        else
            reading.sites.append(site);
    }
    return reading;
}

ImportedSites::Reading parseText(QByteArrayView bytes)
{
    CsvReader reader(bytes);
    QList<QByteArray> header;
    const CsvReader::Status status = reader.next(&header);
    if (status == CsvReader::Status::End)
        return failed(Failure::NoSites);
    if (status == CsvReader::Status::Malformed) {
        // A host list has no quotes at all; a CSV whose header is broken is no host list.
        return failed(Failure::BadQuoting, reader.line());
    }
    for (const Layout &layout : layouts()) {
        if (const std::optional<Columns> columns = columnsFor(layout, header))
            return readRows(reader, layout.format, *columns);
    }
    const bool oneColumn = header.size() == 1;
    // The first line was no header: it may hold a password, so it is wiped like the file.
    for (QByteArray &name : header)
        MemoryWipe::wipe(name);
    if (!oneColumn)
        return failed(Failure::UnknownColumns);
    return readHostList(bytes);
}

} // namespace

ImportedSites::Reading ImportedSites::readFile(const QString &path)
{
    QFile file(path);
    // Unbuffered, so that the file's bytes are in the one block that is wiped, and in no buffer
    // of the file's besides.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Reading reading = failed(Failure::Unreadable);
        reading.detail = file.errorString();
        return reading;
    }
    if (file.size() > maxFileSize)
        return failed(Failure::TooLarge);
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read != bytes.size()) {
        MemoryWipe::wipe(bytes);
        bytes.clear();
        Reading reading = failed(Failure::Unreadable);
        reading.detail = file.errorString();
        return reading;
    }
    return parse(bytes);
}

ImportedSites::Reading ImportedSites::parse(QByteArray &bytes)
{
    Reading reading;
    if (bytes.size() > maxFileSize)
        reading = failed(Failure::TooLarge);
    else if (bytes.contains('\0'))
        reading = failed(Failure::Binary);
    else if (!QByteArrayView(bytes).isValidUtf8())
        reading = failed(Failure::NotUtf8);
    else
        reading = parseText(bytes);
    MemoryWipe::wipe(bytes);
    if (reading.failure == Failure::None && reading.sites.isEmpty())
        reading.failure = Failure::NoSites;
    return reading;
}

QString ImportedSites::hostOf(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u' '))
        return QString();
    if (!trimmed.contains(QLatin1String("://")))
        trimmed.prepend(QLatin1String("https://"));
    const QUrl url(trimmed, QUrl::StrictMode);
    // The "xn--" form: lower case, and letters and digits only, whatever the URL spelled.
    QString host = url.isValid() ? url.host(QUrl::FullyEncoded) : QString();
    const auto allowed = [](QChar character) {
        return (character >= u'a' && character <= u'z') || (character >= u'0' && character <= u'9')
            || character == u'.' || character == u'-' || character == u':' || character == u'_';
    };
    if (!std::all_of(host.cbegin(), host.cend(), allowed))
        return QString();
    while (host.endsWith(u'.'))
        host.chop(1);
    if (host.startsWith(QLatin1String("www.")) && host.indexOf(u'.', 4) > 0)
        host.remove(0, 4);
    const QString ownLetters = QUrl::fromAce(host.toLatin1());
    const bool fits = std::all_of(ownLetters.cbegin(), ownLetters.cend(), Latin1Text::fits);
    return fits && !ownLetters.isEmpty() ? ownLetters : host;
}

QString ImportedSites::formatName(Format format)
{
    switch (format) {
    case Format::Browser:
        return QStringLiteral("a browser's export");
    case Format::Bitwarden:
        return QStringLiteral("Bitwarden's export");
    case Format::KeePassXC:
        return QStringLiteral("KeePassXC's export");
    case Format::HostList:
        return QStringLiteral("a list of sites, one per line");
    }
    return QString();
}

QString ImportedSites::failureText(const Reading &reading)
{
    switch (reading.failure) {
    case Failure::None:
        break;
    case Failure::Unreadable:
        return QStringLiteral("The file could not be read (%1), so nothing was imported.")
            .arg(reading.detail);
    case Failure::TooLarge:
        return QStringLiteral("The file is larger than %1 MB, far more than any export of sites, "
                              "so nothing was imported.")
            .arg(maxFileSize / (1024 * 1024));
    case Failure::Binary:
        return QStringLiteral("The file holds binary data (NUL bytes) and is no exported list of "
                              "sites, so nothing was imported.");
    case Failure::NotUtf8:
        return QStringLiteral("The file is not UTF-8 text, the encoding that browsers and "
                              "password managers export in, so nothing was imported.");
    case Failure::BadQuoting:
        return QStringLiteral("The quotes on line %1 of the file do not pair up, so its columns "
                              "cannot be told apart and nothing was imported.")
            .arg(reading.where);
    case Failure::UnknownColumns:
        return QStringLiteral("The first line of the file names no columns of a browser's, "
                              "Bitwarden's or KeePassXC's export, and the file is no list of one "
                              "site per line, so nothing was imported.");
    case Failure::NoSites:
        return QStringLiteral("The file names no site, so nothing was imported.");
    }
    return QString();
}
