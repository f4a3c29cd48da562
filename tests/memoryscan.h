// Test helper: whether the process's writable memory holds a text as UTF-16 anywhere, for tests
// that a secret leaves no copy behind. Linux only: it reads /proc/self/mem, which skips what
// cannot be read instead of faulting.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

// A text kept with every byte flipped, so that the scan's needle is never in memory as the text
// itself. Latin-1 only.
class FlippedText
{
public:
    static constexpr char flip = 0x5a;

    explicit FlippedText(const char *text)
        : flipped(text)
    {
        for (char &byte : flipped)
            byte ^= flip;
    }

    qsizetype size() const { return flipped.size(); }
    char at(qsizetype i) const { return char(flipped[i] ^ flip); }
    // The text itself, built in place: no other copy is made on the way.
    QString text() const
    {
        QString text(flipped.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < flipped.size(); ++i)
            text[i] = QLatin1Char(at(i));
        return text;
    }

private:
    QByteArray flipped;
};

#if defined(Q_OS_LINUX)
// Its buffers are taken once, up front: freed memory keeps its bytes until the allocator hands it
// out again, and a scan that allocated would overwrite the very copies it looks for.
class MemoryScan
{
public:
    explicit MemoryScan(const FlippedText &needle)
        : needle(needle)
        , maps(1 << 20, Qt::Uninitialized)
        , chunk(1 << 20, Qt::Uninitialized)
    {
    }

    bool findsText()
    {
        const int mapsFile = open("/proc/self/maps", O_RDONLY);
        const int memory = open("/proc/self/mem", O_RDONLY);
        qsizetype length = 0;
        for (ssize_t got = 1; mapsFile >= 0 && got > 0 && length < maps.size(); length += got)
            got = qMax<ssize_t>(0, read(mapsFile, maps.data() + length, maps.size() - length));
        bool found = false;
        const char *line = maps.constData();
        while (memory >= 0 && !found && line && line < maps.constData() + length) {
            char *next = nullptr;
            const quint64 start = strtoull(line, &next, 16);
            const quint64 end = strtoull(next + 1, &next, 16);
            if (next[1] == 'r' && next[2] == 'w' && end - start <= largestRegion)
                found = regionHoldsText(memory, start, end);
            line = strchr(next, '\n');
            if (line)
                ++line;
        }
        if (mapsFile >= 0)
            close(mapsFile);
        if (memory >= 0)
            close(memory);
        // Or the next scan finds what this one read.
        std::memset(chunk.data(), 0, size_t(chunk.size()));
        return found;
    }

private:
    // A sanitizer reserves terabytes of shadow memory as writable mappings, which would take days
    // to read; the heap and the stacks come in far smaller mappings.
    static constexpr quint64 largestRegion = quint64(1) << 32;

    bool regionHoldsText(int memory, quint64 start, quint64 end)
    {
        const qsizetype bytes = 2 * needle.size();
        // Overlapping chunks, so that no copy is cut in two.
        for (; start < end; start += quint64(chunk.size() - bytes)) {
            const ssize_t got = pread(memory, chunk.data(),
                size_t(qMin<quint64>(quint64(chunk.size()), end - start)), off_t(start));
            for (qsizetype at = 0; at + bytes <= got; ++at) {
                qsizetype i = 0;
                while (i < bytes && chunk[at + i] == (i % 2 ? '\0' : needle.at(i / 2)))
                    ++i;
                if (i == bytes)
                    return true;
            }
            if (got < chunk.size())
                return false;
        }
        return false;
    }

    const FlippedText &needle;
    QByteArray maps;
    QByteArray chunk;
};
#endif
