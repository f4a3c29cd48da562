// The hash function, character set and length that one string or group keeps for itself.
#include "core/sitesettings.h"

#include "core/characterset.h"
#include "core/hashcatalogue.h"

#include <QSet>

#include <algorithm>

QString SiteSettings::boundsProblem() const
{
    if (length > 0 && length < minLength)
        return QStringLiteral("a length of at least %1 characters").arg(minLength);
    const QString &set = selection.customCharacterSet;
    // The soft hyphen is the one format character among the printable Latin-1 ones.
    const auto printableLatin1 = [](QChar character) {
        const char16_t unit = character.unicode();
        return (unit >= 0x20 && unit <= 0x7e) || (unit >= 0xa0 && unit <= 0xff && unit != 0xad);
    };
    if (!std::all_of(set.cbegin(), set.cend(), printableLatin1))
        return QStringLiteral("a custom set of printable Latin-1 characters only");
    if (selection.mode == CharacterSetSelection::Mode::Custom
        && QSet<QChar>(set.cbegin(), set.cend()).size() < minDistinctCharacters)
        return QStringLiteral("a custom set of at least %1 different characters")
            .arg(minDistinctCharacters);
    return QString();
}

QString SiteSettings::description() const
{
    // The global choice names no function while the settings file names one outside the list.
    const QString hash = HashCatalogue::isValid(hashIndex) ? HashCatalogue::name(hashIndex)
                                                           : QStringLiteral("no hash function");
    QString text = QStringLiteral("%1, %2 characters")
                       .arg(hash)
                       .arg(CharacterSet::characterCount(selection));
    if (length > 0)
        text += QStringLiteral(", first %1").arg(length);
    return text;
}

bool SiteSettings::operator==(const SiteSettings &other) const
{
    return hashIndex == other.hashIndex && selection == other.selection && length == other.length;
}
