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

const double secondsPerDay = 24 * 3600;
const double secondsPerYear = 365.25 * secondsPerDay;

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
    if (guessesPerSecond(hashIndex) <= 0)
        return QString();
    const char *words = nullptr;
    switch (spanOf(secondsToFind(hashIndex))) {
    case Hours:
        words = "Weak master password: one graphics card finds it within hours with %1 if one site "
                "password leaks";
        break;
    case Days:
        words = "Fair master password: one graphics card finds it within days or months with %1 if "
                "one site password leaks";
        break;
    case Years:
        words = "Good master password: one graphics card finds it within years or decades with %1 "
                "if one site password leaks";
        break;
    case Centuries:
        words = "Strong master password: one graphics card needs centuries or more to find it with "
                "%1 if one site password leaks";
        break;
    }
    return QString::fromLatin1(words).arg(HashCatalogue::name(hashIndex));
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

PasswordStrength::Span PasswordStrength::spanOf(double seconds)
{
    if (seconds < secondsPerDay)
        return Hours;
    if (seconds < secondsPerYear)
        return Days;
    if (seconds < 100 * secondsPerYear)
        return Years;
    return Centuries;
}
