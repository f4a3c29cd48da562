// How long the master password holds out once one site password has leaked: an attacker who
// also guesses that site's public string tries master passwords offline, at the speed of the
// selected hash function on a graphics card, until one derives the leaked password.
#pragma once

#include <QString>

class PasswordStrength
{
public:
    // The band of the search time, which the strength mark and the words show: less than a day,
    // less than a year, less than a century, or more.
    enum Span { Hours, Days, Years, Centuries };

    // zxcvbn's estimate of the guesses the master password takes, as the derivation reads it:
    // each unit above U+00FF counts as the "?" it is hashed as.
    static PasswordStrength estimate(const QString &masterPassword);

    explicit PasswordStrength(double log10Guesses = 0.0);

    double log10Guesses() const { return guessesExponent; }
    // The search with the hash function at a catalogue index; infinite for an invalid index.
    double secondsToFind(int hashIndex) const;
    // The band alone, for example "Weak master password: one graphics card finds it within hours
    // with SHA-256 if one site password leaks"; empty without a valid hash index. Never the
    // guesses or a finer time: beside the fingerprint, zxcvbn's almost exact rank narrows a weak
    // password down to a handful of candidates.
    QString describe(int hashIndex) const;

    // The figure for one graphics card, 0 for an invalid index.
    static double guessesPerSecond(int hashIndex);
    static Span spanOf(double seconds);

private:
    double guessesExponent;
};
