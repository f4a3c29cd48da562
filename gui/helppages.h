// The help pages that ship as files beside the program.
#pragma once

#include <QString>

class QWidget;

class HelpPages
{
public:
    // Opens index.html in the "Help" folder beside the program, or in the one two levels above it;
    // when neither opens, a warning says why and names the file to open by hand, and when neither
    // exists, that the help is missing.
    static void show(QWidget *parent, const QString &programDirectory);
};
