// Turns a public string, a master password and a hash choice into the site password.
#pragma once

#include <QString>

struct CharacterSetSelection;

struct DerivationResult
{
    // The checks in the order they run; the first that fails ends the derivation.
    enum Status { Ok, NoPublicString, EmptyPassword, UnknownHash, EmptyCharacterSet };

    Status status = Ok;
    QString text;
    // Hexadecimal text goes into the display with insertPlainText, a mapped set with
    // appendPlainText.
    bool hexadecimal = false;
};

class Derivation
{
public:
    // Writes two digits per byte, high nibble first; buffer holds 2 * count + 1 characters and
    // the caller puts the NUL.
    static void encodeDigestAsHex(
        const unsigned char *digest, int count, char *buffer, bool upperCase);

    static DerivationResult derive(const QString &publicString, const QString &masterPassword,
        int hashIndex, const CharacterSetSelection &selection);
};
