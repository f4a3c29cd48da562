// Fuzz target: any bytes as varnik.ini must load without a crash, and Save Settings over that file
// must write one that loads back to the same choice.
#include "core/settingsfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void failOn(bool failed, const char *what, const QString &path)
{
    if (!failed)
        return;
    QFile file(path);
    const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    std::fprintf(stderr, "%s\n--- written ---\n%s\n---\n", what,
        written.toPercentEncoding(" \n").constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Saving syncs the file and its folder to the disk, which takes milliseconds; in memory the
    // fuzzer runs many times as fast.
    static QTemporaryDir directory(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/varnik-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/varnik-fuzz-XXXXXX"));
    const QString path = directory.filePath(QStringLiteral("varnik.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
            std::fputs("writing the input failed\n", stderr);
            std::abort();
        }
        // QSettings keeps a parsed file until its size or time changes: each input gets a time
        // of its own, so that none is mistaken for the one before.
        static qint64 inputNumber = 0;
        file.setFileTime(QDateTime::fromSecsSinceEpoch(++inputNumber, Qt::UTC),
            QFileDevice::FileModificationTime);
    }

    // As at start-up, then as Save Settings writes the same choice over the file.
    const SettingsFile::Values loaded = SettingsFile::load(path);
    failOn(!SettingsFile::save(path, loaded), "saving failed", path);
    const SettingsFile::Values reloaded = SettingsFile::load(path);
    failOn(reloaded.hashIndex != loaded.hashIndex, "the hash function changed", path);
    failOn(reloaded.selection != loaded.selection, "the character set changed", path);
    return 0;
}
