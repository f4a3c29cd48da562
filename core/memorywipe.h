// Overwrites memory that held secrets, in a way the compiler does not drop as a dead store.
#pragma once

#include <QByteArray>

class MemoryWipe
{
public:
    MemoryWipe() = delete;

    // Overwrites every byte of bytes with zero; the size stays.
    static void wipe(QByteArray &bytes);
};
