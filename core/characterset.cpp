// The character sets a digest can be mapped onto, and the mapping itself.
#include "core/characterset.h"

#include "core/charactersetselection.h"

#include <algorithm>
#include <array>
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
    // Each of the 128 choices of groups is concatenated and sorted once, on first use, into
    // one static store. The sets refer to that store without owning it, so a derivation copies
    // one without even counting a reference.
    constexpr int choices = 1 << GroupCount;
    static char16_t store[choices / 2 * 94];
    static const std::array<QString, choices> sets = [] {
        std::array<QString, choices> result;
        char16_t *next = store;
        for (int mask = 0; mask < choices; ++mask) {
            QString set;
            for (int index = 0; index < GroupCount; ++index) {
                if (mask & (1 << index))
                    set += group(static_cast<Group>(index));
            }
            set = sortCharacterSet(std::move(set));
            const char16_t *start = next;
            next = std::copy(set.utf16(), set.utf16() + set.size(), next);
            result[std::size_t(mask)]
                = QString::fromRawData(reinterpret_cast<const QChar *>(start), set.size());
        }
        return result;
    }();
    const bool chosen[GroupCount] = {
        selection.groupAlphaLowercase,
        selection.groupAlphaUppercase,
        selection.groupNum,
        selection.groupSpecial1,
        selection.groupSpecial2,
        selection.groupSpecial3,
        selection.groupSpecial4,
    };
    int mask = 0;
    for (int index = 0; index < GroupCount; ++index) {
        if (chosen[index])
            mask |= 1 << index;
    }
    return sets[std::size_t(mask)];
}

QString CharacterSet::makeCustomCharacterSet(const CharacterSetSelection &selection)
{
    // The custom text changes only in the dialog, so the last one sorted is kept for the
    // derivations that follow.
    thread_local QString lastText;
    thread_local QString lastSorted;
    if (selection.customCharacterSet != lastText) {
        lastSorted = sortCharacterSet(selection.customCharacterSet);
        lastText = selection.customCharacterSet;
    }
    return lastSorted;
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
    const qsizetype length = digest.size();
    const QChar *characters = set.constData();
    const auto *bytes = reinterpret_cast<const unsigned char *>(digest.constData());
    QString result(length, Qt::Uninitialized);
    QChar *out = result.data();
    // Character k is the set's character at (d[0] + ... + d[k]) modulo the set's size. While the
    // sums and the size fit 16 bits, as they do for every digest of the catalogue, each remainder
    // is found on its own by two multiplications (Lemire's direct remainder, exact for 16-bit
    // operands), so none waits for a division of the one before.
    if (setSize <= 0xffff && length <= 0xffff / 0xff) {
        const quint32 divisor = quint32(setSize);
        const quint32 inverse = 0xffffffffu / divisor + 1;
        quint32 sum = 0;
        for (qsizetype k = 0; k < length; ++k) {
            sum += bytes[k];
            const quint32 fraction = inverse * sum;
            out[k] = characters[(quint64(fraction) * divisor) >> 32];
        }
        return result;
    }
    qsizetype index = 0;
    for (qsizetype k = 0; k < length; ++k) {
        index = (index + bytes[k]) % setSize;
        out[k] = characters[index];
    }
    return result;
}
