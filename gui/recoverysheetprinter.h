// Lays the recovery sheet out on pages: into a PDF file, or onto a printer.
#pragma once

#include <QString>

class QWidget;

class RecoverySheetPrinter
{
public:
    RecoverySheetPrinter() = delete;

    // Asks whether to save the sheet as a PDF or print it, and does so; tells the user the
    // outcome.
    static void offer(const QString &html, QWidget *parent);
    // Writes the sheet's HTML as an A4 PDF; false, with the reason in errorString, when the file
    // cannot be written.
    static bool savePdf(const QString &html, const QString &fileName, QString *errorString);
    // Asks for a printer and prints there; false when the user cancels or the program was built
    // without printing.
    static bool print(const QString &html, QWidget *parent);
    static bool canPrint();
};
