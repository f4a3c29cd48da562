// How hard the site password itself is to guess.
#include "core/sitepasswordstrength.h"

#include "core/characterset.h"
#include "core/hashcatalogue.h"
#include "core/sitesettings.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The characters the password is drawn from, each counted once: a repeat in a custom set makes
// some characters likelier, never more of them.
int distinctCharacters(const CharacterSetSelection &selection)
{
    if (selection.isHexadecimal())
        return 16;
    const QString set = CharacterSet::currentCharacterSet(selection);
    return int(QSet<QChar>(set.cbegin(), set.cend()).size());
}

} // namespace

SitePasswordStrength::SitePasswordStrength(const SiteSettings &settings)
{
    if (!HashCatalogue::isValid(settings.hashIndex))
        return;
    const int digestBits = 8 * HashCatalogue::digestSize(settings.hashIndex);
    const int distinct = distinctCharacters(settings.selection);
    if (distinct < 2)
        return;
    // Two hexadecimal digits per digest byte; one mapped character per byte, which carries no
    // more than the byte's eight bits however large the set.
    const int wholeLength = (settings.selection.isHexadecimal() ? 2 : 1) * digestBits / 8;
    const int length = settings.length > 0 ? std::min(settings.length, wholeLength) : wholeLength;
    const double bitsPerCharacter = std::min(std::log2(double(distinct)), 8.0);
    m_bits = std::min(length * bitsPerCharacter, double(digestBits));
}

int SitePasswordStrength::roundedBits() const
{
    return int(std::lround(m_bits));
}

bool SitePasswordStrength::isWeak() const
{
    return roundedBits() < weakBelowBits;
}

QString SitePasswordStrength::summary() const
{
    return isWeak() ? QStringLiteral(u"\u26a0 %1 bits: weak").arg(roundedBits())
                    : QStringLiteral("%1 bits: strong").arg(roundedBits());
}

QString SitePasswordStrength::description() const
{
    if (isWeak())
        return QStringLiteral(
            "Weak site password: about %1 bits, few enough that a computer can try every "
            "password of its kind. Keep it for a site that takes nothing longer, such as a PIN; "
            "elsewhere give the string more characters or a greater length.")
            .arg(roundedBits());
    return QStringLiteral("Strong site password: about %1 bits, too many for any computer to try "
                          "every password of its kind.")
        .arg(roundedBits());
}
