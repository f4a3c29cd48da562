// Strings files of any size for the benchmarks, the same bytes on every run.
#include "generatedstrings.h"

#include <algorithm>
#include <random>

QByteArray GeneratedStrings::file(int nodeCount)
{
    static const char alphabet[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-";
    constexpr unsigned alphabetSize = sizeof(alphabet) - 1;
    constexpr int maxDepth = 3;
    // The engine's output is fixed by the standard, so the file is the same everywhere.
    std::mt19937 random(20240611u);
    QByteArray bytes;
    bytes.reserve(qsizetype(nodeCount) * 32);
    int depth = 0;
    for (int node = 0; node < nodeCount; ++node) {
        depth = int(random() % unsigned(std::min(depth + 1, maxDepth) + 1));
        bytes.append(qsizetype(depth) * 4, ' ');
        const int length = 10 + int(random() % 21u);
        for (int i = 0; i < length; ++i)
            bytes.append(alphabet[random() % alphabetSize]);
        bytes.append('\n');
    }
    return bytes;
}
