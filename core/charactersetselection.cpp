#include "charactersetselection.h"

const std::array<CharacterSetSelection::Flag, CharacterSetSelection::flagCount>
    CharacterSetSelection::flags = {{
        {"CharacterAllSelected", &CharacterSetSelection::allSelected},
        {"CharacterGroupedSelected", &CharacterSetSelection::groupedSelected},
        {"CharactersHexLowercaseSelected", &CharacterSetSelection::hexLowercaseSelected},
        {"CharactersHexUppercaseSelected", &CharacterSetSelection::hexUppercaseSelected},
        {"CharactersCustomSelected", &CharacterSetSelection::customSelected},
        {"GroupAlphaLowercaseSelected", &CharacterSetSelection::groupAlphaLowercase},
        {"GroupAlphaUppercaseSelected", &CharacterSetSelection::groupAlphaUppercase},
        {"GroupNumSelected", &CharacterSetSelection::groupNum},
        {"GroupSpecial1Selected", &CharacterSetSelection::groupSpecial1},
        {"GroupSpecial2Selected", &CharacterSetSelection::groupSpecial2},
        {"GroupSpecial3Selected", &CharacterSetSelection::groupSpecial3},
        {"GroupSpecial4Selected", &CharacterSetSelection::groupSpecial4},
    }};

namespace {
bool CharacterSetSelection::*modeField(CharacterSetSelection::Mode mode)
{
    return CharacterSetSelection::flags[std::size_t(mode)].field;
}
} // namespace

CharacterSetSelection::Mode CharacterSetSelection::effectiveMode() const
{
    for (const Mode mode :
        {Mode::HexLowercase, Mode::HexUppercase, Mode::All, Mode::Grouped, Mode::Custom}) {
        if (this->*modeField(mode))
            return mode;
    }
    return Mode::None;
}

CharacterSetSelection CharacterSetSelection::withOneMode(Mode fallback) const
{
    CharacterSetSelection result = *this;
    Mode chosen = fallback;
    for (int index = 0; index < modeCount; ++index) {
        bool &flag = result.*flags[index].field;
        if (flag)
            chosen = Mode(index);
        flag = false;
    }
    if (chosen != Mode::None)
        result.*modeField(chosen) = true;
    return result;
}

bool CharacterSetSelection::operator==(const CharacterSetSelection &other) const
{
    for (const Flag &flag : flags) {
        if (this->*flag.field != other.*flag.field)
            return false;
    }
    return customCharacterSet == other.customCharacterSet;
}
