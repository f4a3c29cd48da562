// Keeps the master password and the derived passwords inside the process: no core file holds
// them, and other programs of the same user cannot read the process's memory.
#pragma once

class ProcessHardening
{
public:
    // Called first thing in main, before any window exists. Each step is best effort: one that
    // the system refuses is skipped without a word, and the program starts all the same.
    static void apply();
};
