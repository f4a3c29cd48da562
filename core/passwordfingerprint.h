// A small picture of the master password that the user learns to recognise, so that a typo shows
// before it derives a wrong password. It is a one-way function of its own: nothing of it goes into
// a derived password, and no public string, hash choice or character set goes into it.
#pragma once

#include <QString>

#include <array>

class PasswordFingerprint
{
public:
    // Eight shapes that stay clearly different at the size of a letter.
    enum Shape { Circle, Square, Triangle, Diamond, Star, Cross, Heart, Moon };
    // The Okabe-Ito palette: its eight colours stay apart for the common colour-vision
    // deficiencies.
    enum Colour { Black, Orange, SkyBlue, Green, Yellow, Blue, Red, Pink };
    static constexpr int shapeCount = 8;
    static constexpr int colourCount = 8;
    static constexpr int symbolCount = 3;

    struct Symbol
    {
        Shape shape;
        Colour colour;

        bool operator==(const Symbol &other) const
        {
            return shape == other.shape && colour == other.colour;
        }
        bool operator!=(const Symbol &other) const { return !(*this == other); }
    };
    using Symbols = std::array<Symbol, symbolCount>;

    // The fingerprint of the master password as the derivation reads it: Latin-1, with "?" for
    // every unit above U+00FF. These answers are pinned by tests: a change here would make every
    // user's picture unfamiliar.
    static Symbols of(const QString &masterPassword);

    static QString shapeName(Shape shape);
    static QString colourName(Colour colour);
    // The colour as 0xRRGGBB.
    static unsigned int colourValue(Colour colour);
    // The symbols in words, for example "blue circle, orange star, green square".
    static QString describe(const Symbols &symbols);
};
