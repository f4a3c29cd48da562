// How hard the site password itself is to guess: the bits it is drawn from, from its length and
// the distinct characters it is made of, never more than the digest behind it holds.
#pragma once

#include <QString>

struct SiteSettings;

class SitePasswordStrength
{
public:
    // Below this many bits a search of every password is within reach of one well-funded
    // attacker, so the window marks the password; a PIN site may need one that short.
    static constexpr int weakBelowBits = 64;

    // The password the settings make: the whole digest mapped or in hexadecimal, or its first
    // settings.length characters.
    explicit SitePasswordStrength(const SiteSettings &settings);

    double bits() const { return m_bits; }
    // The bits as shown, to the nearest whole bit; the mark follows this figure.
    int roundedBits() const;
    bool isWeak() const;
    // The few words beside the password: "20 bits: weak".
    QString summary() const;
    // The sentence for the tool tip and the screen reader.
    QString description() const;

private:
    double m_bits = 0.0;
};
