// The program's one conversion from text to bytes: Latin-1, with "?" above U+00FF.
#include "core/latin1text.h"

#include <algorithm>

unsigned char *Latin1Text::encode(unsigned char *out, QStringView text)
{
    for (const QChar unit : text)
        *out++ = fits(unit) ? static_cast<unsigned char>(unit.unicode()) : replacement;
    return out;
}

qsizetype Latin1Text::countOutside(QStringView text)
{
    return std::count_if(text.begin(), text.end(), [](QChar unit) { return !fits(unit); });
}
