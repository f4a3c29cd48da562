// A small picture of the master password that the user learns to recognise, so that a typo shows
// before it derives a wrong password.
#include "core/passwordfingerprint.h"

#include "core/latin1text.h"

#include <QStringList>

#include <cryptopp/secblock.h>
#include <cryptopp/sha.h>

namespace {

// Keeps the fingerprint apart from any other SHA-256 of the same password; the terminating NUL is
// hashed too, so the label always ends where the password begins.
const char domainLabel[] = "Varnik master password fingerprint 1";

struct ColourEntry
{
    const char *name;
    unsigned int value;
};

const ColourEntry colours[PasswordFingerprint::colourCount] = {
    {"black", 0x000000},
    {"orange", 0xe69f00},
    {"sky blue", 0x56b4e9},
    {"green", 0x009e73},
    {"yellow", 0xf0e442},
    {"blue", 0x0072b2},
    {"red", 0xd55e00},
    {"pink", 0xcc79a7},
};

const char *const shapeNames[PasswordFingerprint::shapeCount]
    = {"circle", "square", "triangle", "diamond", "star", "cross", "heart", "moon"};

} // namespace

PasswordFingerprint::Symbols PasswordFingerprint::of(const QString &masterPassword)
{
    // The bytes the derivation hashes, so that master passwords that derive alike look alike.
    // Secure blocks, so that neither the password's bytes nor its digest outlive the call.
    CryptoPP::SecByteBlock bytes(static_cast<size_t>(masterPassword.size()));
    Latin1Text::encode(bytes.data(), masterPassword);

    CryptoPP::SHA256 hash;
    hash.Update(reinterpret_cast<const CryptoPP::byte *>(domainLabel), sizeof domainLabel);
    hash.Update(bytes.data(), bytes.size());
    CryptoPP::SecByteBlock digest(CryptoPP::SHA256::DIGESTSIZE);
    hash.Final(digest.data());

    // Two bytes a symbol: the first picks the shape, the second the colour. Eight of each leave
    // three bits of a byte, so the picture shows 18 bits of the digest.
    Symbols symbols {};
    for (int i = 0; i < symbolCount; ++i) {
        symbols[i].shape = static_cast<Shape>(digest[2 * i] % shapeCount);
        symbols[i].colour = static_cast<Colour>(digest[2 * i + 1] % colourCount);
    }
    return symbols;
}

QString PasswordFingerprint::shapeName(Shape shape)
{
    return QLatin1String(shapeNames[shape]);
}

QString PasswordFingerprint::colourName(Colour colour)
{
    return QLatin1String(colours[colour].name);
}

unsigned int PasswordFingerprint::colourValue(Colour colour)
{
    return colours[colour].value;
}

QString PasswordFingerprint::describe(const Symbols &symbols)
{
    QStringList words;
    for (const Symbol &symbol : symbols)
        words.append(colourName(symbol.colour) + QLatin1Char(' ') + shapeName(symbol.shape));
    return words.join(QLatin1String(", "));
}
