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
    const char *digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    for (int i = 0; i < count; ++i) {
        buffer[2 * i] = digits[digest[i] >> 4];
        buffer[2 * i + 1] = digits[digest[i] & 0x0f];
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

    // What the derivation writes of the secrets lives in Crypto++'s blocks, which wipe
    // themselves on every way out in a way the compiler cannot drop. The public string runs
    // straight into the password, with nothing between them.
    CryptoPP::SecByteBlock input(std::size_t(publicString.size() + masterPassword.size()));
    Latin1Text::encode(Latin1Text::encode(input.data(), publicString), masterPassword);
    const int digestSize = HashCatalogue::digestSize(hashIndex);
    CryptoPP::SecByteBlock digest {std::size_t(digestSize)};
    HashCatalogue::calculateDigest(hashIndex, digest.data(), input.data(), input.size());

    DerivationResult result;
    if (selection.isHexadecimal()) {
        const bool upperCase = selection.mode == CharacterSetSelection::Mode::HexUppercase;
        CryptoPP::SecBlock<char> hex(2 * std::size_t(digestSize) + 1);
        encodeDigestAsHex(digest.data(), digestSize, hex.data(), upperCase);
        hex[2 * digestSize] = '\0';
        result.text = QString::fromLatin1(hex.data(), 2 * digestSize);
        result.hexadecimal = true;
        return result;
    }

    const QString set = CharacterSet::currentCharacterSet(selection);
    if (set.isEmpty())
        return failure(DerivationResult::EmptyCharacterSet);
    result.text = CharacterSet::mapDigest(
        QByteArray::fromRawData(reinterpret_cast<const char *>(digest.data()), digestSize), set);
    return result;
}
