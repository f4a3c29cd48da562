// The character sets a digest can be mapped onto, and the mapping itself.
#include "core/characterset.h"

#include "core/charactersetselection.h"

#include <algorithm>

// The seven strings share no character and together hold the same 94 as allCharacters(), so
// grouped mode with every group on ends in the same sorted set as mode All.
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
    // QChar orders by its UTF-16 code unit, so the halves of a surrogate pair sort apart.
    std::sort(set.begin(), set.end());
    return set;
}

// Sorting the joined groups leaves no trace of the loop's order. With no flag set the result is
// empty, which Derivation::derive() answers with EmptyCharacterSet.
QString CharacterSet::makeGroupedCharacterSet(const CharacterSetSelection &selection)
{
    // The loop pairs enum value and flag by position, so both lists need the same length and
    // order.
    static_assert(GroupCount == CharacterSetSelection::groupCount);
    QString set;
    for (int index = 0; index < GroupCount; ++index) {
        if (selection.*CharacterSetSelection::groups[std::size_t(index)])
            set += group(static_cast<Group>(index));
    }
    return sortCharacterSet(set);
}

QString CharacterSet::makeCustomCharacterSet(const CharacterSetSelection &selection)
{
    // The typed order does not matter: "cab" and "abc" map alike. A repeat adds weight: in "aab"
    // two of three positions give a.
    return sortCharacterSet(selection.customCharacterSet);
}

QString CharacterSet::currentCharacterSet(const CharacterSetSelection &selection)
{
    switch (selection.mode) {
    case CharacterSetSelection::Mode::All:
        return sortCharacterSet(allCharacters());
    case CharacterSetSelection::Mode::Grouped:
        return makeGroupedCharacterSet(selection);
    case CharacterSetSelection::Mode::Custom:
        return makeCustomCharacterSet(selection);
    case CharacterSetSelection::Mode::HexLowercase:
    case CharacterSetSelection::Mode::HexUppercase:
        break;
    }
    return QString();
}

int CharacterSet::characterCount(const CharacterSetSelection &selection)
{
    if (selection.isHexadecimal())
        return 16;
    return static_cast<int>(currentCharacterSet(selection).size());
}

QString CharacterSet::mapDigest(const QByteArray &digest, const QString &set)
{
    QString result;
    result.reserve(digest.size());
    qsizetype index = 0;
    for (const char byte : digest) {
        // With the set "abc" and the bytes 5 and 2, the index goes from 0 to 5 % 3 = 2, then to (2
        // + 2) % 3 = 1, giving "cb". Where char is signed, bytes from 0x80 up would be negative
        // without the cast and could push the index below 0.
        index = (index + static_cast<unsigned char>(byte)) % set.size();
        result.append(set.at(index));
    }
    return result;
}
