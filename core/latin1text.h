// The program's one conversion from text to bytes: Latin-1, one byte per UTF-16 code unit, with
// "?" for every unit above U+00FF. The derivation hashes these bytes and the strings file holds
// them, so the tree's texts, the fingerprint and the strength estimate follow the same rule.
#pragma once

#include <QStringView>

class Latin1Text
{
public:
    Latin1Text() = delete;

    // What every unit above U+00FF becomes.
    static constexpr char16_t replacement = u'?';

    static bool fits(QChar unit) { return unit.unicode() <= 0xff; }
    // Writes text.size() bytes and returns the end of what it wrote.
    static unsigned char *encode(unsigned char *out, QStringView text);
    // How many units of the text become "?".
    static qsizetype countOutside(QStringView text);
};
