// Overwrites memory that held secrets, in a way the compiler does not drop as a dead store.
#include "core/memorywipe.h"

#include <cryptopp/misc.h>

void MemoryWipe::wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        CryptoPP::SecureWipeBuffer(
            reinterpret_cast<CryptoPP::byte *>(bytes.data()), std::size_t(bytes.size()));
}
