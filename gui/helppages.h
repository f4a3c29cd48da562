// The help pages that ship as files with the program.
#pragma once

#include <QStringList>

class QWidget;

class HelpPages
{
public:
    // Opens the first of the given index pages that opens; when none does, a warning says why
    // and names the file to open by hand, and when none exists, that the help is missing.
    static void show(QWidget *parent, const QStringList &indexPaths);
};
