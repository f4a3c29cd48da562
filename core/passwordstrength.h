// How long the master password holds out once one site password has leaked: an attacker who
// also guesses that site's public string tries master passwords offline, at the speed of the
// selected hash function on a graphics card, until one derives the leaked password.
#pragma once

#include <QString>

class PasswordStrength
{
public:
    // The largest unit in which the search time is told; the strength mark's colour.
    enum Span { Hours, Days, Years, Centuries };

    // zxcvbn's estimate of the guesses the master password takes, as the derivation reads it:
    // each unit above U+00FF counts as the "?" it is hashed as.
    static PasswordStrength estimate(const QString &masterPassword);

    explicit PasswordStrength(double log10Guesses = 0.0);

    double log10Guesses() const { return guessesExponent; }
    // The search with the hash function at a catalogue index; infinite for an invalid index.
    double secondsToFind(int hashIndex) const;
    // For example "Strength: about 10^12 guesses; one graphics card finds it in about 2 minutes
    // with SHA-256 if one site password leaks". Without a valid hash index, only the guesses.
    QString describe(int hashIndex) const;

    // The figure for one graphics card, 0 for an invalid index.
    static double guessesPerSecond(int hashIndex);
    // "about 10^12 guesses", or the plain number below a thousand.
    static QString guessesInWords(double log10Guesses);
    // From "less than a second" through "about 3 hours" to "centuries".
    static QString durationInWords(double seconds);
    static Span spanOf(double seconds);

private:
    double guessesExponent;
};
