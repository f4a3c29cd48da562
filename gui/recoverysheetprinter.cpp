// Lays the recovery sheet out on pages: into a PDF file, or onto a printer.
#include "gui/recoverysheetprinter.h"

#include "core/programversion.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>

#ifdef VARNIK_PRINT_SUPPORT
#include <QPrintDialog>
#include <QPrinter>
#endif

// errorString must not be null: it is written on each failure and left alone on success.
bool RecoverySheetPrinter::savePdf(
    const QString &html, const QString &fileName, QString *errorString)
{
    // QPdfWriter says nothing of a file it cannot open; the check comes first.
    QFile file(fileName);
    // WriteOnly empties an existing file at once, before a page is laid out.
    if (!file.open(QIODevice::WriteOnly)) {
        *errorString = file.errorString();
        return false;
    }
    // The writer draws into the file without owning it; file is declared first so that it outlives
    // the writer.
    QPdfWriter writer(&file);
    // The page size has to be set before printing starts, as the layout follows it.
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QStringLiteral("Varnik recovery sheet"));
    writer.setCreator(QStringLiteral("Varnik %1").arg(QLatin1String(programVersion)));
    QTextDocument document;
    document.setHtml(html);
    document.print(&writer);
    // print() returns nothing, so a failed write, on a full disk for example, is looked for in the
    // file's error state.
    if (file.error() != QFileDevice::NoError) {
        *errorString = file.errorString();
        return false;
    }
    return true;
}

// Fixed when the program is built; offer() leaves out its Print button when this is false.
bool RecoverySheetPrinter::canPrint()
{
#ifdef VARNIK_PRINT_SUPPORT
    return true;
#else
    return false;
#endif
}

bool RecoverySheetPrinter::print(const QString &html, QWidget *parent)
{
#ifdef VARNIK_PRINT_SUPPORT
    QPrinter printer;
    // The dialog stores the user's choices in this printer, which is why the document is then
    // printed on the same object.
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
    return true;
#else
    Q_UNUSED(html)
    Q_UNUSED(parent)
    return false;
#endif
}

// Runs the whole exchange in modal steps: the choice, then either print() or a file name,
// savePdf() and a message with the result. Cancelling at any step ends it without a message.
void RecoverySheetPrinter::offer(const QString &html, QWidget *parent)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Recovery Sheet"),
        QStringLiteral("The sheet lists your strings and settings and how a password is made, "
                       "with no secret on it: save it as a PDF or print it?"),
        QMessageBox::Cancel, parent);
    // Both buttons have the accept role, so the pointers kept here, not the role, tell which was
    // clicked.
    QPushButton *pdfButton
        = question.addButton(QStringLiteral("Save as &PDF…"), QMessageBox::AcceptRole);
    // Null in a build without printing, hence the null check before the comparison below.
    QPushButton *printButton = canPrint()
        ? question.addButton(QStringLiteral("P&rint…"), QMessageBox::AcceptRole)
        : nullptr;
    question.setDefaultButton(pdfButton);
    question.exec();
    if (printButton && question.clickedButton() == printButton) {
        // The result can be dropped: the button exists only where printing is built in, so false
        // means that the user cancelled.
        print(html, parent);
        return;
    }
    if (question.clickedButton() != pdfButton)
        return;

    // A full path, so the dialog opens in the documents folder with the name filled in.
    const QString suggested
        = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
              .filePath(QStringLiteral("varnik-recovery-sheet.pdf"));
    // The dialog itself asks before an existing file is replaced; savePdf() does not ask.
    const QString fileName = QFileDialog::getSaveFileName(parent,
        QStringLiteral("Save Recovery Sheet"), suggested, QStringLiteral("PDF files (*.pdf)"));
    // An empty name means that the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    QString reason;
    if (!savePdf(html, fileName, &reason)) {
        QMessageBox::warning(parent, QStringLiteral("Error"),
            QStringLiteral("The recovery sheet could not be saved: %1").arg(reason),
            QMessageBox::Ok);
        return;
    }
    QMessageBox::information(parent, QStringLiteral("Recovery Sheet Saved"),
        QStringLiteral("The recovery sheet has been saved to %1; print it and keep it with your "
                       "papers.")
            .arg(QDir::toNativeSeparators(fileName)),
        QMessageBox::Ok);
}
