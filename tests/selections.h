// Test helper: character-set choices written compactly.
#pragma once

#include "core/characterset.h"
#include "core/charactersetselection.h"
#include "core/hashcatalogue.h"
#include "core/sitesettings.h"

#include <QMetaType>

enum Mode { All, Grouped, HexLowercase, HexUppercase, Custom, NoMode };

enum GroupBit : unsigned {
    Lower = 1u << CharacterSet::AlphaLowercase,
    Upper = 1u << CharacterSet::AlphaUppercase,
    Digits = 1u << CharacterSet::Num,
    Special1 = 1u << CharacterSet::Special1,
    Special2 = 1u << CharacterSet::Special2,
    Special3 = 1u << CharacterSet::Special3,
    Special4 = 1u << CharacterSet::Special4,
    AllGroups = (1u << CharacterSet::GroupCount) - 1,
};

// One mode (or none), the given groups and custom text.
inline CharacterSetSelection selection(
    Mode mode, const QString &custom = QString(), unsigned groups = AllGroups)
{
    CharacterSetSelection result;
    result.allSelected = mode == All;
    result.groupedSelected = mode == Grouped;
    result.hexLowercaseSelected = mode == HexLowercase;
    result.hexUppercaseSelected = mode == HexUppercase;
    result.customSelected = mode == Custom;
    result.groupAlphaLowercase = groups & Lower;
    result.groupAlphaUppercase = groups & Upper;
    result.groupNum = groups & Digits;
    result.groupSpecial1 = groups & Special1;
    result.groupSpecial2 = groups & Special2;
    result.groupSpecial3 = groups & Special3;
    result.groupSpecial4 = groups & Special4;
    result.customCharacterSet = custom;
    return result;
}

// Any combination of mode flags, as a hand-edited settings file can hold.
inline CharacterSetSelection modes(
    bool all, bool grouped, bool hexLowercase, bool hexUppercase, bool custom)
{
    CharacterSetSelection result;
    result.allSelected = all;
    result.groupedSelected = grouped;
    result.hexLowercaseSelected = hexLowercase;
    result.hexUppercaseSelected = hexUppercase;
    result.customSelected = custom;
    return result;
}

// Settings of a string's own: the hash function by its name, the set and the length.
inline SiteSettings siteSettings(
    const QString &hash, const CharacterSetSelection &chosen, int length = 0)
{
    SiteSettings result;
    result.hashIndex = int(HashCatalogue::names().indexOf(hash));
    result.selection = chosen;
    result.length = length;
    return result;
}

Q_DECLARE_METATYPE(CharacterSetSelection)
