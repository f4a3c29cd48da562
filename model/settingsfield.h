// The field of the strings file that keeps a string's own settings: the marker, then every key in
// a fixed order, separated by single spaces; the custom set is escaped so that any Latin-1 text
// fits on one line and survives the reader's trimming. Only the strings file reads and writes it.
#pragma once

#include "core/sitesettings.h"

#include <QString>
#include <QStringView>

#include <optional>

class SettingsField
{
public:
    SettingsField() = delete;

    // What starts the field. People do not type two section signs followed by this word, so a
    // note is never taken for settings.
    static const QString marker;

    static QString write(const SiteSettings &settings);
    // Whether text is meant as a settings field at all, well formed or not.
    static bool isField(QStringView text);
    // The settings of a field as the writer writes it, nothing for any other text.
    static std::optional<SiteSettings> read(QStringView text);
};
