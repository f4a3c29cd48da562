// The user's character-set choice as one copyable value.
#pragma once

#include <QString>

#include <array>

struct CharacterSetSelection
{
    // The five modes in the order of their flags below; None when no flag is set.
    enum class Mode { All, Grouped, HexLowercase, HexUppercase, Custom, None };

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

    struct Flag
    {
        // The flag's key in the settings file.
        const char *key;
        bool CharacterSetSelection::*field;
    };
    static constexpr int modeCount = 5;
    static constexpr int groupCount = 7;
    static constexpr int flagCount = modeCount + groupCount;
    // Every flag in field order: the modes, then the groups in the order they are concatenated.
    static const std::array<Flag, flagCount> flags;

    // The mode that renders the digest. Of several, the hexadecimal ones come first, lower case
    // before upper, then all, grouped and custom.
    Mode effectiveMode() const;

    // The value as the dialog's radio buttons hold it once a dialog in mode `fallback` is given
    // this one: of several modes the last in field order wins, and without any `fallback` stays.
    CharacterSetSelection withOneMode(Mode fallback = Mode::All) const;

    bool operator==(const CharacterSetSelection &other) const;
    bool operator!=(const CharacterSetSelection &other) const { return !(*this == other); }
};
