// How long the master password holds out once one site password has leaked.
#include "core/passwordstrength.h"

#include "core/hashcatalogue.h"
#include "core/latin1text.h"

#include <zxcvbn.h>

#include <cryptopp/secblock.h>

#include <cmath>
#include <limits>

namespace {

struct Rate
{
    const char *hashName;
    double guessesPerSecond;
};

// Guesses per second of one Nvidia GeForce RTX 4090 at stock clocks: the rounded figures of the
// hashcat 6.2.6 benchmark published for that card, by hashcat mode (in brackets). Salting with
// the public string costs an attacker next to nothing, so the unsalted modes stand for the
// derivation. Where hashcat has no mode for a function, the row takes the figure of its nearest
// relative that has one, as named, made faster where the function does less work, so that the
// time shown errs short rather than long.
const Rate rates[] = {
    {"MD2", 164e9}, // no mode: MD5 (0), a relative that is much faster
    {"MD4", 290e9}, // MD4 (900)
    {"MD5", 164e9}, // MD5 (0)
    {"RIPEMD-128", 35e9}, // no mode: RIPEMD-160 (6000) times 80/64, for 64 steps to its 80
    {"RIPEMD-160", 28e9}, // RIPEMD-160 (6000)
    {"RIPEMD-256", 35e9}, // no mode: as RIPEMD-128, whose steps it runs
    {"RIPEMD-320", 28e9}, // no mode: RIPEMD-160 (6000), whose steps it runs
    {"SHA-1", 51e9}, // SHA1 (100)
    {"SHA-224", 22e9}, // SHA2-224 (1300): SHA2-256's compression function, at its figure (1400)
    {"SHA-256", 22e9}, // SHA2-256 (1400)
    {"SHA-384", 7.5e9}, // SHA2-384 (10800): SHA2-512's compression function, at its figure (1700)
    {"SHA-512", 7.5e9}, // SHA2-512 (1700)
    // No mode: SHA2-512 (1700), the nearest 64-bit design, which needs none of Tiger's table
    // look-ups that are slow on a graphics card.
    {"Tiger", 7.5e9}, {"WHIRLPOOL", 2e9}, // Whirlpool (6100)
};

struct Unit
{
    const char *singular;
    const char *plural;
    double seconds;
    // The rounded count from which the next unit takes over.
    double limit;
    PasswordStrength::Span span;
};

const Unit units[] = {
    {"second", "seconds", 1, 60, PasswordStrength::Hours},
    {"minute", "minutes", 60, 60, PasswordStrength::Hours},
    {"hour", "hours", 3600, 24, PasswordStrength::Hours},
    {"day", "days", 24 * 3600, 365, PasswordStrength::Days},
    {"year", "years", 365.25 * 24 * 3600, 100, PasswordStrength::Years},
};

// The unit that tells the time; null for centuries.
const Unit *unitFor(double seconds)
{
    for (const Unit &unit : units) {
        if (std::round(seconds / unit.seconds) < unit.limit)
            return &unit;
    }
    return nullptr;
}

} // namespace

PasswordStrength PasswordStrength::estimate(const QString &masterPassword)
{
    // zxcvbn reads UTF-8 up to a NUL. A NUL typed into the password ends the estimate early,
    // which can only make it lower. Secure blocks, so that no copy of the password's bytes
    // outlives the call.
    const std::size_t size = std::size_t(masterPassword.size());
    CryptoPP::SecByteBlock latin1(size);
    Latin1Text::encode(latin1.data(), masterPassword);
    CryptoPP::SecByteBlock utf8(2 * size + 1);
    CryptoPP::byte *out = utf8.data();
    for (const CryptoPP::byte byte : latin1) {
        if (byte < 0x80) {
            *out++ = byte;
        } else {
            *out++ = CryptoPP::byte(0xc0 | byte >> 6);
            *out++ = CryptoPP::byte(0x80 | (byte & 0x3f));
        }
    }
    *out = '\0';
    const double bits = ZxcvbnMatch(reinterpret_cast<const char *>(utf8.data()), nullptr, nullptr);
    return PasswordStrength(bits * std::log10(2.0));
}

PasswordStrength::PasswordStrength(double log10Guesses)
    : guessesExponent(log10Guesses)
{
}

double PasswordStrength::secondsToFind(int hashIndex) const
{
    const double rate = guessesPerSecond(hashIndex);
    if (rate <= 0)
        return std::numeric_limits<double>::infinity();
    return std::pow(10.0, guessesExponent - std::log10(rate));
}

QString PasswordStrength::describe(int hashIndex) const
{
    const QString guesses = QStringLiteral("Strength: %1").arg(guessesInWords(guessesExponent));
    if (guessesPerSecond(hashIndex) <= 0)
        return guesses;
    return QStringLiteral("%1; one graphics card finds it in %2 with %3 if one site password leaks")
        .arg(guesses, durationInWords(secondsToFind(hashIndex)), HashCatalogue::name(hashIndex));
}

double PasswordStrength::guessesPerSecond(int hashIndex)
{
    const QString name = HashCatalogue::name(hashIndex);
    for (const Rate &rate : rates) {
        if (name == QLatin1String(rate.hashName))
            return rate.guessesPerSecond;
    }
    return 0;
}

QString PasswordStrength::guessesInWords(double log10Guesses)
{
    if (log10Guesses < 3) {
        const qint64 guesses = qMax(qint64(1), qint64(std::round(std::pow(10.0, log10Guesses))));
        return guesses == 1 ? QStringLiteral("about 1 guess")
                            : QStringLiteral("about %1 guesses").arg(guesses);
    }
    return QStringLiteral("about 10^%1 guesses").arg(qint64(std::round(log10Guesses)));
}

QString PasswordStrength::durationInWords(double seconds)
{
    if (seconds < 1)
        return QStringLiteral("less than a second");
    const Unit *unit = unitFor(seconds);
    if (!unit)
        return QStringLiteral("centuries");
    const qint64 count = qint64(std::round(seconds / unit->seconds));
    return QStringLiteral("about %1 %2")
        .arg(count)
        .arg(QLatin1String(count == 1 ? unit->singular : unit->plural));
}

PasswordStrength::Span PasswordStrength::spanOf(double seconds)
{
    // By the unit of the words, so that the colour never disagrees with them.
    const Unit *unit = unitFor(seconds);
    return unit ? unit->span : Centuries;
}
