// Turns a public string, a master password and a hash choice into the site password.
#include "core/derivation.h"

#include "core/characterset.h"
#include "core/charactersetselection.h"
#include "core/hashcatalogue.h"
#include "core/latin1text.h"

#include <cryptopp/secblock.h>

namespace {

DerivationResult failure(DerivationResult::Status status)
{
    DerivationResult result;
    result.status = status;
    return result;
}

} // namespace

void Derivation::encodeDigestAsHex(
    const unsigned char *digest, int count, char *buffer, bool upperCase)
{
    // The digits of "0123456789abcdef" (or upper case) worked out rather than looked up, so
    // the loop runs on vector registers.
    const char letters = char((upperCase ? 'A' : 'a') - 10);
    const auto digit = [letters](unsigned char nibble) {
        return char(nibble < 10 ? '0' + nibble : letters + nibble);
    };
    for (int i = 0; i < count; ++i) {
        buffer[2 * i] = digit(digest[i] >> 4);
        buffer[2 * i + 1] = digit(digest[i] & 0x0f);
    }
}

DerivationResult Derivation::derive(const QString &publicString, const QString &masterPassword,
    int hashIndex, const CharacterSetSelection &selection)
{
    if (publicString.isEmpty())
        return failure(DerivationResult::NoPublicString);
    if (masterPassword.isEmpty())
        return failure(DerivationResult::EmptyPassword);
    if (!HashCatalogue::isValid(hashIndex))
        return failure(DerivationResult::UnknownHash);

    // Everything secret that the derivation writes shares one block of Crypto++'s, which wipes
    // itself on every way out in a way the compiler cannot drop (one wipe for all three keeps
    // the cost down): the input bytes, the digest and, in the hexadecimal modes, its text with
    // its NUL. The block stays on the stack unless the input is very long.
    const bool hexadecimal = selection.hexLowercaseSelected || selection.hexUppercaseSelected;
    const std::size_t inputSize = std::size_t(publicString.size() + masterPassword.size());
    const int digestSize = HashCatalogue::digestSize(hashIndex);
    const std::size_t hexSize = hexadecimal ? 2 * std::size_t(digestSize) + 1 : 0;
    CryptoPP::SecBlockWithHint<CryptoPP::byte, 512> secrets(
        inputSize + std::size_t(digestSize) + hexSize);
    CryptoPP::byte *const input = secrets.data();
    CryptoPP::byte *const digest = input + inputSize;
    char *const hex = reinterpret_cast<char *>(digest + digestSize);

    // The public string runs straight into the password, with nothing between them.
    Latin1Text::encode(Latin1Text::encode(input, publicString), masterPassword);
    HashCatalogue::calculateDigest(hashIndex, digest, input, inputSize);

    DerivationResult result;
    if (hexadecimal) {
        // Lower case wins should both flags be set.
        const bool upperCase = !selection.hexLowercaseSelected;
        encodeDigestAsHex(digest, digestSize, hex, upperCase);
        hex[2 * digestSize] = '\0';
        result.text = QString::fromLatin1(hex, 2 * digestSize);
        result.hexadecimal = true;
        return result;
    }

    const QString set = CharacterSet::currentCharacterSet(selection);
    if (set.isEmpty())
        return failure(DerivationResult::EmptyCharacterSet);
    result.text = CharacterSet::mapDigest(
        QByteArray::fromRawData(reinterpret_cast<const char *>(digest), digestSize), set);
    return result;
}

QString Derivation::warningTitle(DerivationResult::Status status)
{
    switch (status) {
    case DerivationResult::Ok:
        break;
    case DerivationResult::NoPublicString:
        return QStringLiteral("No Public String selected");
    case DerivationResult::EmptyPassword:
        return QStringLiteral("Empty Password");
    case DerivationResult::UnknownHash:
    case DerivationResult::EmptyCharacterSet:
        return QStringLiteral("Error");
    }
    return QString();
}

QString Derivation::warningText(DerivationResult::Status status)
{
    switch (status) {
    case DerivationResult::Ok:
        break;
    case DerivationResult::NoPublicString:
        return QStringLiteral("There is no public string selected, please choose one from the "
                              "tree!");
    case DerivationResult::EmptyPassword:
        return QStringLiteral("The current master password is empty, please type it in the "
                              "password field!");
    case DerivationResult::UnknownHash:
        return QStringLiteral("The currently selected Hash function isn't recognized!");
    case DerivationResult::EmptyCharacterSet:
        return QStringLiteral("The current character set is empty, check Options to set one "
                              "up!");
    }
    return QString();
}
