// Colours that stay readable on the background they are drawn on.
#include "gui/readablecolour.h"

#include <QtMath>

namespace {

// WCAG 2's relative luminance of an sRGB colour.
qreal luminance(const QColor &colour)
{
    const auto linear = [](qreal channel) {
        return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

QColor mix(const QColor &from, const QColor &to, qreal share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
        float(from.greenF() + (to.greenF() - from.greenF()) * share),
        float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

qreal ReadableColour::contrast(const QColor &first, const QColor &second)
{
    const qreal a = luminance(first);
    const qreal b = luminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor ReadableColour::over(const QColor &colour, const QColor &background)
{
    return mix(background, colour, colour.alphaF());
}

QColor ReadableColour::secondaryText(const QPalette &palette, QPalette::ColorGroup group)
{
    const QColor base = palette.color(group, QPalette::Base);
    const QColor text = palette.color(group, QPalette::Text);
    const QColor own = palette.color(group, QPalette::PlaceholderText);
    if (contrast(over(own, base), base) >= textContrast)
        return own;
    // In steps of a twentieth from the base towards the text; a palette whose own text does not
    // read gets its text.
    for (int step = 1; step < 20; ++step) {
        const QColor mixed = mix(base, text, step / 20.0);
        if (contrast(mixed, base) >= textContrast)
            return mixed;
    }
    return text;
}

std::optional<QPalette> ReadableColour::placeholderPalette(const QPalette &palette)
{
    // Set in each group, so that the other roles still follow the palette they come from.
    QPalette own;
    bool readsAlready = true;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor readable = secondaryText(palette, group);
        own.setColor(group, QPalette::PlaceholderText, readable);
        readsAlready = readsAlready && readable == palette.color(group, QPalette::PlaceholderText);
    }
    if (readsAlready)
        return std::nullopt;
    return own;
}
