// Times each derivation against a bare digest of the same bytes with the same hash class.
#include "core/charactersetselection.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"

#include <benchmark/benchmark.h>
#include <cryptopp/md2.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>
#include <cryptopp/whrlpool.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A typical input: a 20-character public string and a 16-character master password.
const QString publicString = QStringLiteral("accounts.example.org");
const QString masterPassword = QStringLiteral("correct horse 42");

QByteArray inputBytes()
{
    return (publicString + masterPassword).toLatin1();
}

// The floor: one default-constructed hash object and one CalculateDigest, as a derivation does.
template<class Hash> QByteArray bareDigest(const QByteArray &input)
{
    QByteArray digest(Hash::DIGESTSIZE, Qt::Uninitialized);
    Hash hash;
    hash.CalculateDigest(reinterpret_cast<unsigned char *>(digest.data()),
        reinterpret_cast<const unsigned char *>(input.constData()), std::size_t(input.size()));
    return digest;
}

template<class Hash> void floorDigest(benchmark::State &state)
{
    const QByteArray input = inputBytes();
    const auto *bytes = reinterpret_cast<const unsigned char *>(input.constData());
    unsigned char digest[Hash::DIGESTSIZE];
    for (auto _ : state) {
        Hash hash;
        hash.CalculateDigest(digest, bytes, std::size_t(input.size()));
        benchmark::DoNotOptimize(digest);
        benchmark::ClobberMemory();
    }
}

struct Floor
{
    void (*run)(benchmark::State &);
    QByteArray (*digest)(const QByteArray &);
};

template<class Hash> constexpr Floor floorFor()
{
    return Floor {&floorDigest<Hash>, &bareDigest<Hash>};
}

// The catalogue's classes in its order; main checks each against the catalogue's digest.
constexpr Floor floors[] = {
    floorFor<CryptoPP::Weak1::MD2>(),
    floorFor<CryptoPP::Weak1::MD4>(),
    floorFor<CryptoPP::Weak1::MD5>(),
    floorFor<CryptoPP::RIPEMD128>(),
    floorFor<CryptoPP::RIPEMD160>(),
    floorFor<CryptoPP::RIPEMD256>(),
    floorFor<CryptoPP::RIPEMD320>(),
    floorFor<CryptoPP::SHA1>(),
    floorFor<CryptoPP::SHA224>(),
    floorFor<CryptoPP::SHA256>(),
    floorFor<CryptoPP::SHA384>(),
    floorFor<CryptoPP::SHA512>(),
    floorFor<CryptoPP::Tiger>(),
    floorFor<CryptoPP::Whirlpool>(),
};

void derive(benchmark::State &state, int hashIndex, const CharacterSetSelection &selection)
{
    for (auto _ : state) {
        DerivationResult result
            = Derivation::derive(publicString, masterPassword, hashIndex, selection);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}

CharacterSetSelection modeSelection(bool CharacterSetSelection::*mode)
{
    CharacterSetSelection selection;
    selection.allSelected = false;
    selection.*mode = true;
    return selection;
}

struct Rendering
{
    const char *name;
    CharacterSetSelection selection;
};

QList<Rendering> renderings()
{
    CharacterSetSelection grouped = modeSelection(&CharacterSetSelection::groupedSelected);
    // Letters, digits and the first special group: a common choice for sites that refuse the
    // rarer signs.
    grouped.groupSpecial2 = false;
    grouped.groupSpecial3 = false;
    grouped.groupSpecial4 = false;
    CharacterSetSelection custom = modeSelection(&CharacterSetSelection::customSelected);
    custom.customCharacterSet = QStringLiteral("kT7#mQ2$vX9&pL4*wZ8!");
    return {
        {"hex", modeSelection(&CharacterSetSelection::hexLowercaseSelected)},
        {"all", modeSelection(&CharacterSetSelection::allSelected)},
        {"grouped", grouped},
        {"custom", custom},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    static_assert(std::size(floors) == 14, "one floor per catalogue row");
    const QByteArray input = inputBytes();
    for (int index = 0; index < HashCatalogue::count(); ++index) {
        if (floors[index].digest(input) != HashCatalogue::digest(index, input)) {
            std::fprintf(stderr, "floor %d hashes with another class than the catalogue\n", index);
            return EXIT_FAILURE;
        }
        const std::string name = HashCatalogue::name(index).toStdString();
        benchmark::RegisterBenchmark(("Floor/" + name).c_str(), floors[index].run);
        for (const Rendering &rendering : renderings()) {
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
