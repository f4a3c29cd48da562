// The fourteen hash functions a password can be derived with, in the order the user picks them.
#include "core/hashcatalogue.h"

#include <cryptopp/md2.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>
#include <cryptopp/whrlpool.h>

#include <iterator>

namespace {

using Calculate = void (*)(unsigned char *, const unsigned char *, std::size_t);

// One row of the catalogue. The plain function pointer lets unrelated hash classes share one row
// type.
struct Entry
{
    const char *name;
    int digestSize;
    Calculate calculate;
};

// A fresh hash object per call: nothing carries over from one derivation to the next.
template<class Hash>
void calculate(unsigned char *digest, const unsigned char *input, std::size_t length)
{
    Hash hash;
    hash.CalculateDigest(digest, input, length);
}

// The size is written out so the table reads like the catalogue; the compiler checks it
// against the class.
template<class Hash, int size> constexpr Entry entry(const char *name)
{
    // Callers size their buffers from this number while the hash class writes DIGESTSIZE bytes, so
    // a mismatch would overrun the buffer or leave part of it unset.
    static_assert(Hash::DIGESTSIZE == size, "digest size differs from the hash class");
    static_assert(size <= HashCatalogue::maxDigestSize, "digest larger than the buffers");
    return Entry {name, size, &calculate<Hash>};
}

// A row's position is the index used throughout, and the settings keep that number: 9 is SHA-256.
// Inserting or moving a row would make a stored index pick another function and so derive other
// passwords; a row added at the end leaves the existing indexes as they are.
constexpr Entry catalogue[] = {
    entry<CryptoPP::Weak1::MD2, 16>("MD2"),
    entry<CryptoPP::Weak1::MD4, 16>("MD4"),
    entry<CryptoPP::Weak1::MD5, 16>("MD5"),
    entry<CryptoPP::RIPEMD128, 16>("RIPEMD-128"),
    entry<CryptoPP::RIPEMD160, 20>("RIPEMD-160"),
    entry<CryptoPP::RIPEMD256, 32>("RIPEMD-256"),
    entry<CryptoPP::RIPEMD320, 40>("RIPEMD-320"),
    entry<CryptoPP::SHA1, 20>("SHA-1"),
    entry<CryptoPP::SHA224, 28>("SHA-224"),
    entry<CryptoPP::SHA256, 32>("SHA-256"),
    entry<CryptoPP::SHA384, 48>("SHA-384"),
    entry<CryptoPP::SHA512, 64>("SHA-512"),
    entry<CryptoPP::Tiger, 24>("Tiger"),
    entry<CryptoPP::Whirlpool, 64>("WHIRLPOOL"),
};

} // namespace

int HashCatalogue::count()
{
    // Taken from the table, so a new row extends the range isValid() accepts.
    return static_cast<int>(std::size(catalogue));
}

bool HashCatalogue::isValid(int index)
{
    return index >= 0 && index < count();
}

QString HashCatalogue::name(int index)
{
    return isValid(index) ? QString::fromLatin1(catalogue[index].name) : QString();
}

QStringList HashCatalogue::names()
{
    QStringList result;
    result.reserve(count());
    for (const Entry &row : catalogue)
        result.append(QString::fromLatin1(row.name));
    return result;
}

int HashCatalogue::digestSize(int index)
{
    // The check comes before the lookup, so an invalid index gives 0 and does not read outside the
    // table.
    return isValid(index) ? catalogue[index].digestSize : 0;
}

void HashCatalogue::calculateDigest(
    int index, unsigned char *digest, const unsigned char *input, std::size_t length)
{
    // The index is not checked here: Derivation::derive() and digest() both call isValid() first,
    // and a new caller must do the same.
    catalogue[index].calculate(digest, input, length);
}

QByteArray HashCatalogue::digest(int index, const QByteArray &input)
{
    if (!isValid(index))
        return QByteArray();
    // The bytes can start uninitialized because the hash overwrites all digestSize(index) of them.
    QByteArray result(digestSize(index), Qt::Uninitialized);
    calculateDigest(index, reinterpret_cast<unsigned char *>(result.data()),
        reinterpret_cast<const unsigned char *>(input.constData()),
        static_cast<std::size_t>(input.size()));
    return result;
}
