// The user's character-set choice as one copyable value.
#pragma once

#include <QString>

#include <array>

struct CharacterSetSelection
{
    // How the digest is rendered, in the order of the dialog's radio buttons.
    enum class Mode { All, Grouped, HexLowercase, HexUppercase, Custom };
    static constexpr int modeCount = 5;

    Mode mode = Mode::All;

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

    static constexpr int groupCount = 7;
    // The group flags in the order their characters are concatenated.
    static const std::array<bool CharacterSetSelection::*, groupCount> groups;

    bool isHexadecimal() const { return mode == Mode::HexLowercase || mode == Mode::HexUppercase; }

    bool operator==(const CharacterSetSelection &other) const;
    bool operator!=(const CharacterSetSelection &other) const { return !(*this == other); }
};
