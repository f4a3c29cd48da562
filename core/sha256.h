// SHA-256 of bytes added piece by piece, for callers outside core/ that must not see Crypto++.
#pragma once

#include <QByteArray>

#include <memory>

namespace CryptoPP {
class SHA256;
}

class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const char *bytes, qsizetype size);
    // The 32-byte digest of all that was added; the object starts afresh afterwards.
    QByteArray result();

private:
    std::unique_ptr<CryptoPP::SHA256> m_hash;
};
