// The user's character-set choice as one copyable value.
#pragma once

#include <QString>

struct CharacterSetSelection
{
    // Rendering mode: exactly one is set in a value read from the dialog.
    bool allSelected = true;
    bool groupedSelected = false;
    bool hexLowercaseSelected = false;
    bool hexUppercaseSelected = false;
    bool customSelected = false;

    // Character groups, used in grouped mode only.
    bool groupAlphaLowercase = true;
    bool groupAlphaUppercase = true;
    bool groupNum = true;
    bool groupSpecial1 = true;
    bool groupSpecial2 = true;
    bool groupSpecial3 = true;
    bool groupSpecial4 = true;

    // Typed character set, used in custom mode only.
    QString customCharacterSet;

    // The value as the dialog's radio buttons hold it once a fresh dialog is given this one: of
    // several modes the last in the order above wins, and without any "all" stays.
    CharacterSetSelection withOneMode() const;

    bool operator==(const CharacterSetSelection &other) const;
    bool operator!=(const CharacterSetSelection &other) const { return !(*this == other); }
};
