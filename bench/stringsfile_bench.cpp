// Times loading and saving generated strings files against reading and writing the bare bytes.
#include "generatedstrings.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

namespace {

const QStringList headers {QStringLiteral("Strings")};

// Loading is all processor work: it is timed in processor time, which other programs on a
// shared machine do not inflate. Saving waits for the disk, so it is timed on the wall clock.
enum class Timing { Processor, Wall };

double seconds(Timing timing)
{
    if (timing == Timing::Processor)
        return double(std::clock()) / CLOCKS_PER_SEC;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Only the timed part counts; tearing down what it built is left out. A first, untimed run
// brings the memory in, so that every timed run starts from the same heap.
template<typename Work> void timeEach(benchmark::State &state, Timing timing, Work work)
{
    benchmark::DoNotOptimize(work());
    for (auto _ : state) {
        const double start = seconds(timing);
        auto result = work();
        const double end = seconds(timing);
        benchmark::DoNotOptimize(result);
        state.SetIterationTime(end - start);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The start-up path: bytes to text, text to tree.
void load(benchmark::State &state)
{
    const QByteArray bytes = GeneratedStrings::file(int(state.range(0)));
    timeEach(state, Timing::Processor, [&] {
        return std::make_unique<TreeModel>(headers, StringsFile::parse(StringsFile::decode(bytes)));
    });
}

// The floor: the same bytes as text, cut into lines.
void loadFloor(benchmark::State &state)
{
    const QByteArray bytes = GeneratedStrings::file(int(state.range(0)));
    timeEach(state, Timing::Processor, [&] { return QString::fromLatin1(bytes).split(u'\n'); });
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void save(benchmark::State &state)
{
    const QByteArray bytes = GeneratedStrings::file(int(state.range(0)));
    const TreeModel model(headers, StringsFile::parse(StringsFile::decode(bytes)));
    QTemporaryDir dir;
    const QString path = StringsFile::pathIn(dir.path());
    // The generated file is in the writer's own layout, so it must come back byte for byte.
    if (!StringsFile::save(path, model.rootNode()) || fileBytes(path) != bytes) {
        state.SkipWithError("the saved file differs from the loaded one");
        return;
    }
    timeEach(state, Timing::Wall, [&] { return StringsFile::save(path, model.rootNode()); });
}

// Truncates the file in place and lets write fill it: a write without the safe replacement.
template<typename Write> bool writeInPlace(const QString &path, Write write)
{
    QFile file(path);
    const bool written
        = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) && write(file);
    file.close();
    return written;
}

// The writer alone, without the safe replacement of the file: the same open and close as the
// plain write, with the tree's lines in between.
void writeTo(benchmark::State &state)
{
    const QByteArray bytes = GeneratedStrings::file(int(state.range(0)));
    const TreeModel model(headers, StringsFile::parse(StringsFile::decode(bytes)));
    QTemporaryDir dir;
    const QString path = StringsFile::pathIn(dir.path());
    timeEach(state, Timing::Wall, [&] {
        return writeInPlace(
            path, [&](QFile &file) { return StringsFile::write(&file, model.rootNode()); });
    });
    if (fileBytes(path) != bytes)
        state.SkipWithError("the written file differs from the loaded one");
}

// The floor of a save: the same bytes in one call, through the same safe replacement of the
// file (a new file written, flushed to the disk and renamed over the old one).
void saveFloor(benchmark::State &state)
{
    const QByteArray bytes = GeneratedStrings::file(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = StringsFile::pathIn(dir.path());
    timeEach(state, Timing::Wall, [&] {
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Text)
            && file.write(bytes) == bytes.size() && file.commit();
    });
}

// The same bytes in one call into the file itself, truncated in place: no safe replacement.
void writeFloor(benchmark::State &state)
{
    const QByteArray bytes = GeneratedStrings::file(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = StringsFile::pathIn(dir.path());
    timeEach(state, Timing::Wall, [&] {
        return writeInPlace(path, [&](QFile &file) { return file.write(bytes) == bytes.size(); });
    });
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(load)->Apply(sizes);
BENCHMARK(loadFloor)->Apply(sizes);
BENCHMARK(save)->Apply(sizes);
BENCHMARK(writeTo)->Apply(sizes);
BENCHMARK(saveFloor)->Apply(sizes);
BENCHMARK(writeFloor)->Apply(sizes);

} // namespace

int main(int argc, char *argv[])
{
#ifdef __GLIBC__
    // A load at start-up runs on a heap where nothing has been freed yet. Between timed runs the
    // allocator is kept from handing memory back to the system (which would time page faults
    // instead of the work) and from deferring the merging of freed blocks (which would charge
    // the teardown of one run to the next). Floors and programs run under the same settings.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MXFAST, 0);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
