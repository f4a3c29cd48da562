/*
 * Lists the group flags as member pointers, so that comparison here and the building of a grouped
 * set can loop over them by position.
 */
#include "charactersetselection.h"

const std::array<bool CharacterSetSelection::*, CharacterSetSelection::groupCount>
    CharacterSetSelection::groups = {{
        &CharacterSetSelection::groupAlphaLowercase,
        &CharacterSetSelection::groupAlphaUppercase,
        &CharacterSetSelection::groupNum,
        &CharacterSetSelection::groupSpecial1,
        &CharacterSetSelection::groupSpecial2,
        &CharacterSetSelection::groupSpecial3,
        &CharacterSetSelection::groupSpecial4,
    }};

// Flags and typed text count in every mode, even where the mode does not use them.
bool CharacterSetSelection::operator==(const CharacterSetSelection &other) const
{
    if (mode != other.mode)
        return false;
    for (const auto group : groups) {
        if (this->*group != other.*group)
            return false;
    }
    return customCharacterSet == other.customCharacterSet;
}
