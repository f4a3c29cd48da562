// Colours that stay readable on the background they are drawn on, whatever palette the desktop
// gives: light, dark, or one that sets only some of its roles.
#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

class ReadableColour
{
public:
    // The least contrast for text, and for symbols, bars and lines, as WCAG 2 asks.
    static constexpr qreal textContrast = 4.5;
    static constexpr qreal graphicContrast = 3.0;

    // WCAG 2's contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
    static qreal contrast(const QColor &first, const QColor &second);
    // The colour as it shows when drawn over the opaque background.
    static QColor over(const QColor &colour, const QColor &background);

    // Secondary text on the base of text fields, such as a placeholder: the palette's own
    // placeholder colour where it reads, or else the mix of text and base nearest the base that
    // does. Desktops' dark palettes often leave the placeholder at its light-palette grey, which
    // vanishes on a dark base.
    static QColor secondaryText(const QPalette &palette, QPalette::ColorGroup group);
    // A palette that sets the placeholder role alone, to the secondary text colour of each group,
    // where the given palette's own placeholder does not read; nothing where it does.
    static std::optional<QPalette> placeholderPalette(const QPalette &palette);
};
