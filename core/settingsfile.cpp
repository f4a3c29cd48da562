// Reads and writes "varnik.ini" through QSettings in ini format.
#include "core/settingsfile.h"

#include "core/savetarget.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <limits>

namespace {
const QString hashKey = QStringLiteral("SelectedHashfunction");
const QString customKey = QStringLiteral("CustomCharacterSet");
const QString clearClipboardKey = QStringLiteral("ClearClipboardAfter30Seconds");

// Text that is no number means the first function. A number too large for an int is outside the
// list too, rather than wrapped around onto some function by a narrowing conversion.
int hashIndexFrom(const QVariant &value)
{
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    if (!isNumber) {
        // Too many digits for any integer type is still a number, and one outside the list.
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
        return integer.match(value.toString()).hasMatch() ? -1 : 0;
    }
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
        ? int(number)
        : -1;
}

bool parses(const QString &fileName)
{
    const QSettings settings(fileName, QSettings::IniFormat);
    // The lines of a section are parsed only when its keys are first needed.
    settings.allKeys();
    return settings.status() != QSettings::FormatError;
}

bool writeValues(const QString &fileName, const SettingsFile::Values &values)
{
    QSettings settings(fileName, QSettings::IniFormat);
    settings.setValue(hashKey, values.hashIndex);
    for (const CharacterSetSelection::Flag &flag : CharacterSetSelection::flags)
        settings.setValue(QLatin1String(flag.key), values.selection.*flag.field);
    settings.setValue(customKey, values.selection.customCharacterSet);
    settings.setValue(clearClipboardKey, values.clearClipboardAfter30Seconds);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

SettingsFile::Values SettingsFile::load(const QString &fileName)
{
    const CharacterSetSelection defaults;
    Values values;
    // Only a regular file is opened: reading a FIFO would hold the start.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile())
        return values;
    const QSettings settings(fileName, QSettings::IniFormat);

    values.hashIndex = hashIndexFrom(settings.value(hashKey, QStringLiteral("0")));
    for (const CharacterSetSelection::Flag &flag : CharacterSetSelection::flags)
        values.selection.*flag.field
            = settings.value(QLatin1String(flag.key), defaults.*flag.field).toBool();

    // An unquoted text with commas is read back as a list; it was meant as one text.
    const QVariant custom = settings.value(customKey, QString());
    values.selection.customCharacterSet = custom.typeId() == QMetaType::QStringList
        ? custom.toStringList().join(QLatin1Char(','))
        : custom.toString();
    values.clearClipboardAfter30Seconds = settings.value(clearClipboardKey, false).toBool();
    return values;
}

ReadingReport SettingsFile::readingReport(const QString &fileName)
{
    ReadingReport report;
    const QFileInfo info(fileName);
    if (!info.exists())
        return report;
    if (!info.isFile())
        report.add(info.fileName(), ReadingReport::Finding::NotAFile);
    else if (QFile file(fileName); !file.open(QIODevice::ReadOnly))
        report.add(info.fileName(), ReadingReport::Finding::Unreadable);
    return report;
}

bool SettingsFile::save(const QString &fileName, const Values &values, const QString &target)
{
    const QString path = target.isEmpty() ? SaveTarget::resolve(fileName) : target;
    // QSettings changes a copy of the file in a folder of this process's own, so that keys and
    // sections of others stay as QSettings keeps them; the bytes it writes are then saved whole.
    // A link that has taken the name since the file was read gives nothing to that copy.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString fresh = scratch.filePath(QStringLiteral("varnik.ini"));
    const QFileInfo old(path);
    const bool copied
        = old.isFile() && !old.isSymLink() && parses(path) && QFile::copy(path, fresh);
    // QSettings still writes over a file that it could not parse, but it keeps reporting that
    // file's FormatError, which hides whether the write worked. Such a file is left out, and the
    // values written anew.
    bool stored = writeValues(fresh, values);
    if (!stored && copied) {
        QFile::remove(fresh);
        stored = writeValues(fresh, values);
    }
    QFile bytes(fresh);
    if (!stored || !bytes.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = bytes.readAll();
    SaveTarget save(path);
    return save.open() && save.device()->write(content) == content.size() && save.commit();
}
