// Overwrites a text that held a secret before its buffer is freed.
#include "core/textwipe.h"

#include <cryptopp/misc.h>

void TextWipe::wipe(QString &text)
{
    if (text.isDetached()) {
        text.resize(text.capacity());
        CryptoPP::SecureWipeBuffer(
            reinterpret_cast<CryptoPP::word16 *>(text.data()), size_t(text.size()));
    }
    text.clear();
}
