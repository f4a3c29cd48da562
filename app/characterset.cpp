// The character sets a digest can be mapped onto, and the mapping itself.
#include "app/characterset.h"

#include "settings/charactersetselection.h"

#include <algorithm>
#include <utility>

QString CharacterSet::group(Group group)
{
    switch (group) {
    case AlphaLowercase:
        return QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    case AlphaUppercase:
        return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    case Num:
        return QStringLiteral("0123456789");
    case Special1:
        return QStringLiteral("!?#-+.,;:_");
    case Special2:
        return QStringLiteral("<({[]})>");
    case Special3:
        return QStringLiteral("@$%&*=");
    case Special4:
        return QStringLiteral("\"'/\\^`|~");
    case GroupCount:
        break;
    }
    return QString();
}

QString CharacterSet::allCharacters()
{
    return QStringLiteral("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                          "abcdefghijklmnopqrstuvwxyz{|}~");
}

QString CharacterSet::sortCharacterSet(QString set)
{
    // Sets are mostly ASCII, which a count sorts in linear time; QChar orders by its UTF-16
    // code unit, so surrogates sort as separate units.
    if (set.size() < 2)
        return set;
    qsizetype counts[128] = {};
    for (const QChar unit : std::as_const(set)) {
        if (unit.unicode() >= 128) {
            std::sort(set.begin(), set.end());
            return set;
        }
        ++counts[unit.unicode()];
    }
    QChar *out = set.data();
    for (char16_t unit = 0; unit < 128; ++unit)
        out = std::fill_n(out, counts[unit], QChar(unit));
    return set;
}

QString CharacterSet::makeGroupedCharacterSet(const CharacterSetSelection &selection)
{
    const bool chosen[GroupCount] = {
        selection.groupAlphaLowercase,
        selection.groupAlphaUppercase,
        selection.groupNum,
        selection.groupSpecial1,
        selection.groupSpecial2,
        selection.groupSpecial3,
        selection.groupSpecial4,
    };
    QString set;
    set.reserve(allCharacters().size());
    for (int index = 0; index < GroupCount; ++index) {
        if (chosen[index])
            set += group(static_cast<Group>(index));
    }
    return sortCharacterSet(std::move(set));
}

QString CharacterSet::makeCustomCharacterSet(const CharacterSetSelection &selection)
{
    return sortCharacterSet(selection.customCharacterSet);
}

QString CharacterSet::currentCharacterSet(const CharacterSetSelection &selection)
{
    // The all set is stored in ascending order already, so it skips the sort.
    if (selection.allSelected)
        return allCharacters();
    if (selection.groupedSelected)
        return makeGroupedCharacterSet(selection);
    if (selection.customSelected)
        return makeCustomCharacterSet(selection);
    return QString();
}

int CharacterSet::characterCount(const CharacterSetSelection &selection)
{
    if (selection.hexLowercaseSelected || selection.hexUppercaseSelected)
        return 16;
    return static_cast<int>(currentCharacterSet(selection).size());
}

QString CharacterSet::mapDigest(const QByteArray &digest, const QString &set)
{
    const qsizetype setSize = set.size();
    const QChar *characters = set.constData();
    const auto *bytes = reinterpret_cast<const unsigned char *>(digest.constData());
    QString result(digest.size(), Qt::Uninitialized);
    QChar *out = result.data();
    // The index runs on from byte to byte: each character depends on all bytes before it. It
    // stays below the set's size and a byte adds at most 255, so for sets of 64 or more a few
    // subtractions replace the division.
    const bool subtract = setSize >= 64;
    qsizetype index = 0;
    for (qsizetype k = 0; k < digest.size(); ++k) {
        index += bytes[k];
        if (subtract) {
            while (index >= setSize)
                index -= setSize;
        } else {
            index %= setSize;
        }
        out[k] = characters[index];
    }
    return result;
}
