#include "charactersetselection.h"

bool CharacterSetSelection::operator==(const CharacterSetSelection &other) const
{
    return allSelected == other.allSelected && groupedSelected == other.groupedSelected
        && hexLowercaseSelected == other.hexLowercaseSelected
        && hexUppercaseSelected == other.hexUppercaseSelected
        && customSelected == other.customSelected
        && groupAlphaLowercase == other.groupAlphaLowercase
        && groupAlphaUppercase == other.groupAlphaUppercase && groupNum == other.groupNum
        && groupSpecial1 == other.groupSpecial1 && groupSpecial2 == other.groupSpecial2
        && groupSpecial3 == other.groupSpecial3 && groupSpecial4 == other.groupSpecial4
        && customCharacterSet == other.customCharacterSet;
}

CharacterSetSelection CharacterSetSelection::withOneMode() const
{
    CharacterSetSelection result = *this;
    bool *const modes[] = {&result.allSelected, &result.groupedSelected,
        &result.hexLowercaseSelected, &result.hexUppercaseSelected, &result.customSelected};
    bool *chosen = modes[0];
    for (bool *mode : modes) {
        if (*mode)
            chosen = mode;
        *mode = false;
    }
    *chosen = true;
    return result;
}
