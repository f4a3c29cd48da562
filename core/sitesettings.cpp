// The hash function, character set and length that one string or group keeps for itself.
#include "core/sitesettings.h"

#include "core/characterset.h"
#include "core/hashcatalogue.h"

QString SiteSettings::description() const
{
    QString text = QStringLiteral("%1, %2 characters")
                       .arg(HashCatalogue::name(hashIndex))
                       .arg(CharacterSet::characterCount(selection));
    if (length > 0)
        text += QStringLiteral(", first %1").arg(length);
    return text;
}

bool SiteSettings::operator==(const SiteSettings &other) const
{
    return hashIndex == other.hashIndex && selection == other.selection && length == other.length;
}
