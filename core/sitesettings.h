// The hash function, character set and length that one string or group keeps for itself.
#pragma once

#include "core/charactersetselection.h"

#include <QString>

struct SiteSettings
{
    int hashIndex = 0;
    CharacterSetSelection selection;
    // The password is cut to its first `length` characters; 0 keeps it whole.
    int length = 0;

    // The longest cut; no digest maps to a longer password.
    static constexpr int maxLength = 9999;
    // The shortest cut own settings may make, and the fewest different characters of a custom
    // set: below them a password is no longer a password.
    static constexpr int minLength = 4;
    static constexpr int minDistinctCharacters = 2;

    // What keeps these settings from making a sane password, in words for the user; empty
    // within bounds: a cut of at least minLength, and a custom set of printable Latin-1
    // characters only (no control or format character), at least minDistinctCharacters of them
    // different in custom mode. A field holds any settings; a string goes only by settings
    // within bounds.
    QString boundsProblem() const;

    // A short description for tool tips: "SHA-256, 62 characters, first 12".
    QString description() const;

    bool operator==(const SiteSettings &other) const;
    bool operator!=(const SiteSettings &other) const { return !(*this == other); }
};
