// Writes a generated strings file for the start-up and memory runs of bench/run.sh.
#include "generatedstrings.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NODES FILE\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    const QByteArray bytes = GeneratedStrings::file(std::atoi(argv[1]));
    return file.write(bytes) == bytes.size() ? 0 : 1;
}
