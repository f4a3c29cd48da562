// The hash function, character set and length that one string or group keeps for itself, and the
// field of the strings file that holds them.
#include "core/sitesettings.h"

#include "core/characterset.h"
#include "core/hashcatalogue.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

const QString SiteSettings::fieldMarker = QStringLiteral(u"\u00a7\u00a7varnik");

namespace {

using Mode = CharacterSetSelection::Mode;

// The modes by their names in the field, in the order of CharacterSetSelection::Mode.
const std::array<QStringView, CharacterSetSelection::modeCount + 1> modeNames
    = {u"all", u"grouped", u"hex", u"HEX", u"custom", u"none"};

const std::array<QStringView, 5> keys = {u"hash=", u"mode=", u"groups=", u"length=", u"set="};

// Kept as they are: the printable Latin-1 characters other than the backslash. Everything else,
// spaces too, is escaped, so that the field is one piece without white space at either end.
bool writtenPlain(QChar character)
{
    const char16_t unit = character.unicode();
    return unit != u'\\' && ((unit >= 0x21 && unit <= 0x7e) || (unit >= 0xa1 && unit <= 0xff));
}

QString escaped(const QString &text)
{
    QString result;
    for (const QChar character : text) {
        if (writtenPlain(character))
            result.append(character);
        else if (character == u'\\')
            result.append(QStringLiteral("\\\\"));
        else if (character.unicode() <= 0xff)
            result.append(QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QChar(u'0')));
        else
            result.append(QStringLiteral("\\u%1").arg(character.unicode(), 4, 16, QChar(u'0')));
    }
    return result;
}

std::optional<QString> unescaped(QStringView text)
{
    QString result;
    for (qsizetype position = 0; position < text.size(); ++position) {
        const QChar character = text[position];
        if (character != u'\\') {
            if (!writtenPlain(character))
                return std::nullopt;
            result.append(character);
            continue;
        }
        if (++position >= text.size())
            return std::nullopt;
        const QChar kind = text[position];
        if (kind == u'\\') {
            result.append(kind);
            continue;
        }
        const qsizetype digits = kind == u'x' ? 2 : kind == u'u' ? 4 : 0;
        if (digits == 0 || position + digits >= text.size())
            return std::nullopt;
        bool ok = false;
        const QStringView hex = text.sliced(position + 1, digits);
        const uint unit = hex.toUInt(&ok, 16);
        // One spelling per character, so that a field reads back to the same bytes.
        if (!ok || hex.toString() != QStringLiteral("%1").arg(unit, int(digits), 16, QChar(u'0'))
            || writtenPlain(QChar(char16_t(unit))) || unit == u'\\'
            || (digits == 4 && unit <= 0xff))
            return std::nullopt;
        result.append(QChar(char16_t(unit)));
        position += digits;
    }
    return result;
}

std::optional<int> lengthFrom(QStringView text)
{
    if (text == u"none")
        return 0;
    // Digits only, without a sign or a leading zero: one spelling per length.
    const auto isDigit = [](QChar character) { return character >= u'0' && character <= u'9'; };
    if (text.isEmpty() || text.startsWith(u'0') || text.size() > 4
        || !std::all_of(text.cbegin(), text.cend(), isDigit))
        return std::nullopt;
    bool ok = false;
    const int length = text.toInt(&ok);
    if (!ok || length < 1 || length > SiteSettings::maxLength)
        return std::nullopt;
    return length;
}

} // namespace

QString SiteSettings::toField() const
{
    const CharacterSetSelection::Mode mode = selection.effectiveMode();
    QString groups;
    for (int index = 0; index < CharacterSetSelection::groupCount; ++index) {
        const auto &flag = CharacterSetSelection::flags[CharacterSetSelection::modeCount + index];
        groups.append(selection.*flag.field ? u'1' : u'0');
    }
    const QString lengthText = length > 0 ? QString::number(length) : QStringLiteral("none");
    const QStringList pieces {fieldMarker, keys[0].toString() + HashCatalogue::name(hashIndex),
        keys[1].toString() + modeNames[std::size_t(mode)].toString(), keys[2].toString() + groups,
        keys[3].toString() + lengthText,
        keys[4].toString() + escaped(selection.customCharacterSet)};
    return pieces.join(u' ');
}

bool SiteSettings::isField(QStringView text)
{
    return text.startsWith(fieldMarker);
}

std::optional<SiteSettings> SiteSettings::fromField(QStringView text)
{
    const QList<QStringView> pieces = text.split(u' ');
    if (pieces.size() != qsizetype(keys.size()) + 1 || pieces[0] != fieldMarker)
        return std::nullopt;
    QList<QStringView> values;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const QStringView piece = pieces[qsizetype(index) + 1];
        if (!piece.startsWith(keys[index]))
            return std::nullopt;
        values.append(piece.sliced(keys[index].size()));
    }

    SiteSettings settings;
    settings.hashIndex = int(HashCatalogue::names().indexOf(values[0].toString()));
    if (settings.hashIndex < 0)
        return std::nullopt;

    const auto mode = std::find(modeNames.cbegin(), modeNames.cend(), values[1]);
    if (mode == modeNames.cend())
        return std::nullopt;
    for (int index = 0; index < CharacterSetSelection::modeCount; ++index)
        settings.selection.*CharacterSetSelection::flags[index].field
            = index == mode - modeNames.cbegin();

    if (values[2].size() != CharacterSetSelection::groupCount)
        return std::nullopt;
    for (int index = 0; index < CharacterSetSelection::groupCount; ++index) {
        const QChar digit = values[2][index];
        if (digit != u'0' && digit != u'1')
            return std::nullopt;
        settings.selection
            .*CharacterSetSelection::flags[CharacterSetSelection::modeCount + index].field
            = digit == u'1';
    }

    const std::optional<int> length = lengthFrom(values[3]);
    const std::optional<QString> set = unescaped(values[4]);
    if (!length || !set)
        return std::nullopt;
    settings.length = *length;
    settings.selection.customCharacterSet = *set;
    return settings;
}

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
    if (selection.effectiveMode() == CharacterSetSelection::Mode::Custom
        && QSet<QChar>(set.cbegin(), set.cend()).size() < minDistinctCharacters)
        return QStringLiteral("a custom set of at least %1 different characters")
            .arg(minDistinctCharacters);
    return QString();
}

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
