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

    // A short description for tool tips: "SHA-256, 62 characters, first 12".
    QString description() const;

    bool operator==(const SiteSettings &other) const;
    bool operator!=(const SiteSettings &other) const { return !(*this == other); }
};
