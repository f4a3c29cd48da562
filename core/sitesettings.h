// The hash function, character set and length that one string or group keeps for itself, and the
// field of the strings file that holds them.
#pragma once

#include "core/charactersetselection.h"

#include <QString>
#include <QStringView>

#include <optional>

struct SiteSettings
{
    int hashIndex = 0;
    CharacterSetSelection selection;
    // The password is cut to its first `length` characters; 0 keeps it whole.
    int length = 0;

    // The longest cut the field accepts; no digest maps to a longer password.
    static constexpr int maxLength = 9999;
    // The shortest cut own settings may make, and the fewest different characters of a custom
    // set: below them a password is no longer a password.
    static constexpr int minLength = 4;
    static constexpr int minDistinctCharacters = 2;
    // What starts the field. People do not type two section signs followed by this word, so a
    // note is never taken for settings.
    static const QString fieldMarker;

    // The field: the marker, then every key in a fixed order, separated by single spaces; the
    // custom set is escaped so that any Latin-1 text fits on one line and survives the reader's
    // trimming.
    QString toField() const;
    // Whether text is meant as a settings field at all, well formed or not.
    static bool isField(QStringView text);
    // The settings of a well-formed field, nothing for any other text.
    static std::optional<SiteSettings> fromField(QStringView text);

    // What keeps these settings from making a sane password, in words for the user; empty
    // within bounds: a cut of at least minLength, and a custom set of printable Latin-1
    // characters only (no control or format character), at least minDistinctCharacters of them
    // different in custom mode. The field holds any settings; a string goes only by settings
    // within bounds.
    QString boundsProblem() const;

    // A short description for tool tips: "SHA-256, letters and digits, 12 characters".
    QString description() const;

    bool operator==(const SiteSettings &other) const;
    bool operator!=(const SiteSettings &other) const { return !(*this == other); }
};
