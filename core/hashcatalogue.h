// The fourteen hash functions a password can be derived with, in the order the user picks them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>

class HashCatalogue
{
public:
    // The largest digest of the catalogue (SHA-512, WHIRLPOOL), for fixed-size buffers.
    static constexpr int maxDigestSize = 64;

    static int count();
    static bool isValid(int index);
    static QString name(int index);
    static QStringList names();
    static int digestSize(int index);

    // Hashes input with the function at a valid index into digest, which holds
    // digestSize(index) bytes.
    static void calculateDigest(
        int index, unsigned char *digest, const unsigned char *input, std::size_t length);
    // The digest of input, or an empty array for an invalid index.
    static QByteArray digest(int index, const QByteArray &input);
};
