// The character sets a digest can be mapped onto, and the mapping itself.
#pragma once

#include <QByteArray>
#include <QString>

struct CharacterSetSelection;

class CharacterSet
{
public:
    // The seven groups of grouped mode, in the order they are concatenated.
    enum Group {
        AlphaLowercase,
        AlphaUppercase,
        Num,
        Special1,
        Special2,
        Special3,
        Special4,
        GroupCount
    };

    static QString group(Group group);
    // The 94 printable ASCII characters from '!' to '~', ascending.
    static QString allCharacters();

    // Ascending by UTF-16 code unit; repeats are kept.
    static QString sortCharacterSet(QString set);
    static QString makeGroupedCharacterSet(const CharacterSetSelection &selection);
    static QString makeCustomCharacterSet(const CharacterSetSelection &selection);
    // The set the selection's mode maps onto; empty in the hexadecimal modes.
    static QString currentCharacterSet(const CharacterSetSelection &selection);
    // The number shown in the window: 16 in either hexadecimal mode, else the set's length.
    static int characterCount(const CharacterSetSelection &selection);

    // One character per digest byte, picked by the running sum of the bytes modulo the
    // set's length. The set must not be empty.
    static QString mapDigest(const QByteArray &digest, const QString &set);
};
