// SHA-256 of bytes added piece by piece, for callers outside core/ that must not see Crypto++.
#include "core/sha256.h"

#include <cryptopp/sha.h>

Sha256::Sha256()
    : m_hash(std::make_unique<CryptoPP::SHA256>())
{
}

Sha256::~Sha256() = default;

void Sha256::add(const char *bytes, qsizetype size)
{
    m_hash->Update(reinterpret_cast<const CryptoPP::byte *>(bytes), std::size_t(size));
}

QByteArray Sha256::result()
{
    QByteArray digest(int(m_hash->DigestSize()), Qt::Uninitialized);
    m_hash->Final(reinterpret_cast<CryptoPP::byte *>(digest.data()));
    return digest;
}
