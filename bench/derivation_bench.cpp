// Times each derivation, per hash function and rendering, for a public string of 100 characters,
// and for reference the digest alone of the same bytes.
#include "core/charactersetselection.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A long public string, as a full address with its path, and a 16-character master password.
const QString publicString = QStringLiteral("accounts.example.org/").repeated(5).left(100);
const QString masterPassword = QStringLiteral("correct horse 42");

void derive(benchmark::State &state, int hashIndex, const CharacterSetSelection &selection)
{
    for (auto _ : state) {
        DerivationResult result
            = Derivation::derive(publicString, masterPassword, hashIndex, selection);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}

// What the hash function itself takes, which no derivation can go below.
void digestAlone(benchmark::State &state, int hashIndex)
{
    const QByteArray input = (publicString + masterPassword).toLatin1();
    unsigned char digest[HashCatalogue::maxDigestSize];
    for (auto _ : state) {
        HashCatalogue::calculateDigest(hashIndex, digest,
            reinterpret_cast<const unsigned char *>(input.constData()), std::size_t(input.size()));
        benchmark::DoNotOptimize(digest);
        benchmark::ClobberMemory();
    }
}

CharacterSetSelection modeSelection(CharacterSetSelection::Mode mode)
{
    CharacterSetSelection selection;
    selection.mode = mode;
    return selection;
}

struct Rendering
{
    const char *name;
    CharacterSetSelection selection;
};

QList<Rendering> renderings()
{
    CharacterSetSelection grouped = modeSelection(CharacterSetSelection::Mode::Grouped);
    // Letters, digits and the first special group: a common choice for sites that refuse the
    // rarer signs.
    grouped.groupSpecial2 = false;
    grouped.groupSpecial3 = false;
    grouped.groupSpecial4 = false;
    CharacterSetSelection custom = modeSelection(CharacterSetSelection::Mode::Custom);
    custom.customCharacterSet = QStringLiteral("kT7#mQ2$vX9&pL4*wZ8!");
    return {
        {"hex", modeSelection(CharacterSetSelection::Mode::HexLowercase)},
        {"all", modeSelection(CharacterSetSelection::Mode::All)},
        {"grouped", grouped},
        {"custom", custom},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    for (int index = 0; index < HashCatalogue::count(); ++index) {
        const std::string name = HashCatalogue::name(index).toStdString();
        benchmark::RegisterBenchmark(("Digest/" + name).c_str(), digestAlone, index);
        for (const Rendering &rendering : renderings()) {
            // A derivation that stops at a check would time the check alone.
            const DerivationResult result
                = Derivation::derive(publicString, masterPassword, index, rendering.selection);
            if (result.status != DerivationResult::Ok || result.text.isEmpty()) {
                std::fprintf(stderr, "%s %s derives nothing\n", name.c_str(), rendering.name);
                return EXIT_FAILURE;
            }
            benchmark::RegisterBenchmark(("Derive/" + name + "/" + rendering.name).c_str(), derive,
                index, rendering.selection);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
