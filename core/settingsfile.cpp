// Reads and writes the settings file through QSettings in ini format.
#include "core/settingsfile.h"

#include "core/savetarget.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <limits>

namespace {
const QString hashKey = QStringLiteral("SelectedHashfunction");
const QString customKey = QStringLiteral("CustomCharacterSet");
const QString clearClipboardKey = QStringLiteral("ClearClipboardAfter30Seconds");
// The key of each mode, in the order of CharacterSetSelection::Mode.
const std::array<const char *, CharacterSetSelection::modeCount> modeKeys = {{
    "CharacterAllSelected",
    "CharacterGroupedSelected",
    "CharactersHexLowercaseSelected",
    "CharactersHexUppercaseSelected",
    "CharactersCustomSelected",
}};
// The key of each group, in the order of CharacterSetSelection::groups.
const std::array<const char *, CharacterSetSelection::groupCount> groupKeys = {{
    "GroupAlphaLowercaseSelected",
    "GroupAlphaUppercaseSelected",
    "GroupNumSelected",
    "GroupSpecial1Selected",
    "GroupSpecial2Selected",
    "GroupSpecial3Selected",
    "GroupSpecial4Selected",
}};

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
    for (std::size_t mode = 0; mode < modeKeys.size(); ++mode) {
        settings.setValue(QLatin1String(modeKeys[mode]),
            values.selection.mode == CharacterSetSelection::Mode(mode));
    }
    for (std::size_t group = 0; group < groupKeys.size(); ++group) {
        settings.setValue(QLatin1String(groupKeys[group]),
            values.selection.*CharacterSetSelection::groups[group]);
    }
    settings.setValue(customKey, values.selection.customCharacterSet);
    settings.setValue(clearClipboardKey, values.clearClipboardAfter30Seconds);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// QSettings tells only that a write failed; the file system tells why.
QString reasonFor(const QString &fresh)
{
    QFile probe(fresh);
    if (!probe.open(QIODevice::WriteOnly)) {
        const QString reason = probe.errorString();
        QFile::remove(fresh);
        return reason;
    }
    probe.remove();
    return QStringLiteral("The file system refused the write");
}

} // namespace

QString SettingsFile::pathIn(const QString &directory)
{
    return QDir(directory).filePath(name);
}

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
    // Of several modes set, the last key wins, as the radio buttons of the dialog once took
    // them one after another; with none set, the default mode stays.
    for (std::size_t mode = 0; mode < modeKeys.size(); ++mode) {
        const bool isDefault = defaults.mode == CharacterSetSelection::Mode(mode);
        if (settings.value(QLatin1String(modeKeys[mode]), isDefault).toBool())
            values.selection.mode = CharacterSetSelection::Mode(mode);
    }
    for (std::size_t group = 0; group < groupKeys.size(); ++group) {
        const auto field = CharacterSetSelection::groups[group];
        values.selection.*field
            = settings.value(QLatin1String(groupKeys[group]), defaults.*field).toBool();
    }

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

SaveResult SettingsFile::save(const QString &fileName, const Values &values, FileSnapshot *snapshot)
{
    const QString path = snapshot && !snapshot->target().isEmpty() ? snapshot->target()
                                                                   : SaveTarget::resolve(fileName);
    // QSettings changes a copy of the file in a folder of this process's own, so that keys and
    // sections of others stay as QSettings keeps them; the bytes it writes are then saved whole.
    // A link that has taken the name since the file was read gives nothing to that copy.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return SaveResult::failure(scratch.errorString());
    const QString fresh = scratch.filePath(name);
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
    if (!stored)
        return SaveResult::failure(reasonFor(fresh));
    QFile bytes(fresh);
    if (!bytes.open(QIODevice::ReadOnly))
        return SaveResult::failure(bytes.errorString());
    const QByteArray content = bytes.readAll();
    SaveTarget save(path);
    if (!save.open() || save.device()->write(content) != content.size() || !save.commit())
        return SaveResult::failure(save.errorString());
    // The snapshot is of the bytes written, so no other program's write since can pass for them.
    if (snapshot) {
        *snapshot = FileSnapshot(QCryptographicHash::hash(content, FileSnapshot::digestAlgorithm));
        snapshot->setTarget(path);
    }
    return SaveResult::success();
}
