// Strings files of any size for the benchmarks, the same bytes on every run.
#pragma once

#include <QByteArray>

class GeneratedStrings
{
public:
    // nodeCount lines in the file's own layout: depths 0 to 3, each at most one deeper than
    // the line before, and texts of 10 to 30 characters.
    static QByteArray file(int nodeCount);
};
