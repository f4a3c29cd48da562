// Test helper: character-set choices written compactly.
#pragma once

#include "core/characterset.h"
#include "core/charactersetselection.h"
#include "core/hashcatalogue.h"
#include "core/sitesettings.h"

#include <QMetaType>

using Mode = CharacterSetSelection::Mode;
// These short names and the bits below let a test write a choice in one expression:
// selection(Grouped, QString(), Lower | Digits) has just those two groups on.
constexpr Mode All = Mode::All;
constexpr Mode Grouped = Mode::Grouped;
constexpr Mode HexLowercase = Mode::HexLowercase;
constexpr Mode HexUppercase = Mode::HexUppercase;
constexpr Mode Custom = Mode::Custom;

enum GroupBit : unsigned {
    Lower = 1u << CharacterSet::AlphaLowercase,
    Upper = 1u << CharacterSet::AlphaUppercase,
    Digits = 1u << CharacterSet::Num,
    Special1 = 1u << CharacterSet::Special1,
    Special2 = 1u << CharacterSet::Special2,
    Special3 = 1u << CharacterSet::Special3,
    Special4 = 1u << CharacterSet::Special4,
    // One bit for each group below GroupCount: a count of 7 would give 128 - 1 = 127.
    AllGroups = (1u << CharacterSet::GroupCount) - 1,
};

// One mode, the given groups and custom text.
inline CharacterSetSelection selection(
    Mode mode, const QString &custom = QString(), unsigned groups = AllGroups)
{
    CharacterSetSelection result;
    result.mode = mode;
    // The group's number serves both as bit position and as index into the array of member
    // pointers, so that array has to keep the order of the CharacterSet groups. Groups without a
    // bit are set to false, whatever their default.
    for (int group = 0; group < CharacterSetSelection::groupCount; ++group)
        result.*CharacterSetSelection::groups[std::size_t(group)] = groups & (1u << group);
    result.customCharacterSet = custom;
    return result;
}

// Settings of a string's own: the hash function by its name, the set and the length.
inline SiteSettings siteSettings(
    const QString &hash, const CharacterSetSelection &chosen, int length = 0)
{
    SiteSettings result;
    // A name that the catalogue does not hold gives -1 here, without any error.
    result.hashIndex = int(HashCatalogue::names().indexOf(hash));
    result.selection = chosen;
    result.length = length;
    return result;
}

// Lets a QVariant hold the type, as QFETCH needs for a test data column.
Q_DECLARE_METATYPE(CharacterSetSelection)
