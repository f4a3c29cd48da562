// The field of the strings file that keeps a string's own settings.
#include "model/settingsfield.h"

#include "core/hashcatalogue.h"

#include <QStringList>

#include <algorithm>
#include <array>

const QString SettingsField::marker = QStringLiteral(u"\u00a7\u00a7varnik");

namespace {

// The modes by their names in the field, in the order of CharacterSetSelection::Mode.
const std::array<QStringView, CharacterSetSelection::modeCount> modeNames
    = {u"all", u"grouped", u"hex", u"HEX", u"custom"};

// write and read both go by position in this list, so its order is the order of the pieces in the
// file.
const std::array<QStringView, 5> keys = {u"hash=", u"mode=", u"groups=", u"length=", u"set="};

// Kept as they are: the printable Latin-1 characters other than the backslash. Everything else,
// spaces too, is escaped, so that the field is one piece without white space at either end.
bool writtenPlain(QChar character)
{
    const char16_t unit = character.unicode();
    // The gap from 0x7f to 0xa0 leaves out the delete character, the control characters after it
    // and the no-break space.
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

// Accepts exactly what escaped can write and gives nullopt for anything else. Empty text is valid
// and gives an empty string, not nullopt.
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
        // A backslash at the very end has nothing to escape.
        if (++position >= text.size())
            return std::nullopt;
        const QChar kind = text[position];
        if (kind == u'\\') {
            result.append(kind);
            continue;
        }
        const qsizetype digits = kind == u'x' ? 2 : kind == u'u' ? 4 : 0;
        // position stands on the "x" or "u", and its last digit is at position + digits. In \x20
        // that is 1 + 2 = 3, still inside the four characters.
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
        // Moves to the last digit; the loop's own step then goes to the next character.
        position += digits;
    }
    return result;
}

std::optional<int> lengthFrom(QStringView text)
{
    // "none" is the one spelling of no limit: "0" fails the check for a leading zero below.
    if (text == u"none")
        return 0;
    // Digits only, without a sign or a leading zero: one spelling per length.
    const auto isDigit = [](QChar character) { return character >= u'0' && character <= u'9'; };
    // At most four digits get through, so the conversion below cannot overflow.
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

QString SettingsField::write(const SiteSettings &settings)
{
    // The flags are written in every mode, and so is the custom set below, so that parts of the
    // selection the mode does not use are kept as well. The first and third group alone give
    // 1010000.
    QString groups;
    for (const auto group : CharacterSetSelection::groups)
        groups.append(settings.selection.*group ? u'1' : u'0');
    const QString lengthText
        = settings.length > 0 ? QString::number(settings.length) : QStringLiteral("none");
    // Single spaces separate the pieces and read splits at each one, so no piece may contain a
    // space. The custom set keeps to this by being escaped.
    const QStringList pieces {marker, keys[0].toString() + HashCatalogue::name(settings.hashIndex),
        keys[1].toString() + modeNames[std::size_t(settings.selection.mode)].toString(),
        keys[2].toString() + groups, keys[3].toString() + lengthText,
        keys[4].toString() + escaped(settings.selection.customCharacterSet)};
    return pieces.join(u' ');
}

// Looks only at how the text begins, while read wants the marker to be the whole first piece. A
// text can therefore be a field and still be unreadable, as when more letters follow the marker.
bool SettingsField::isField(QStringView text)
{
    return text.startsWith(marker);
}

std::optional<SiteSettings> SettingsField::read(QStringView text)
{
    // Empty pieces are kept by the split, so a doubled space or one at the end changes the count
    // and the field is refused.
    const QList<QStringView> pieces = text.split(u' ');
    if (pieces.size() != qsizetype(keys.size()) + 1 || pieces[0] != marker)
        return std::nullopt;
    QList<QStringView> values;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const QStringView piece = pieces[qsizetype(index) + 1];
        if (!piece.startsWith(keys[index]))
            return std::nullopt;
        values.append(piece.sliced(keys[index].size()));
    }

    SiteSettings settings;
    // A name that the catalogue does not list gives -1, which refuses the whole field rather than
    // falling back to another hash function.
    settings.hashIndex = int(HashCatalogue::names().indexOf(values[0].toString()));
    if (settings.hashIndex < 0)
        return std::nullopt;

    // The comparison minds the case, which is all that tells "hex" from "HEX".
    const auto mode = std::find(modeNames.cbegin(), modeNames.cend(), values[1]);
    if (mode == modeNames.cend())
        return std::nullopt;
    // The position in modeNames is the enumerator's value, so "HEX" at position 3 becomes the
    // fourth mode.
    settings.selection.mode = CharacterSetSelection::Mode(mode - modeNames.cbegin());

    if (values[2].size() != CharacterSetSelection::groupCount)
        return std::nullopt;
    for (int index = 0; index < CharacterSetSelection::groupCount; ++index) {
        const QChar digit = values[2][index];
        if (digit != u'0' && digit != u'1')
            return std::nullopt;
        settings.selection.*CharacterSetSelection::groups[std::size_t(index)] = digit == u'1';
    }

    // Both results are tested for being present, not for their value: a length of 0 and an empty
    // set are valid.
    const std::optional<int> length = lengthFrom(values[3]);
    const std::optional<QString> set = unescaped(values[4]);
    if (!length || !set)
        return std::nullopt;
    settings.length = *length;
    settings.selection.customCharacterSet = *set;
    return settings;
}
