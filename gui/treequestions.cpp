// The questions a move or a paste in the tree asks before it changes anything.
#include "gui/treequestions.h"

#include <QMessageBox>
#include <QPushButton>

TreeQuestions::Move TreeQuestions::askAboutPasswords(
    QWidget *parent, const QString &name, int changed)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Passwords Would Change"),
        QStringLiteral("Other settings are in force where \"%1\" would go, so the passwords of %2 "
                       "would change; keep them by giving \"%1\" the settings it goes by now?")
            .arg(name,
                changed == 1 ? QStringLiteral("1 string")
                             : QStringLiteral("%1 strings").arg(changed)),
        QMessageBox::NoButton, parent);
    QPushButton *keep = box.addButton(QStringLiteral("&Keep Passwords"), QMessageBox::AcceptRole);
    QPushButton *anyway
        = box.addButton(QStringLiteral("&Move Anyway"), QMessageBox::DestructiveRole);
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    box.setDefaultButton(keep);
    box.exec();
    if (box.clickedButton() == keep)
        return Move::KeepPasswords;
    return box.clickedButton() == anyway ? Move::MoveAnyway : Move::Cancel;
}

TreeQuestions::Lines TreeQuestions::askAboutLines(QWidget *parent, int lineCount)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Several Lines"),
        QStringLiteral("The text has %1 lines; make each line a string of its own?").arg(lineCount),
        QMessageBox::NoButton, parent);
    QPushButton *separate
        = box.addButton(QStringLiteral("&Separate Strings"), QMessageBox::AcceptRole);
    QPushButton *one = box.addButton(QStringLiteral("&One String"), QMessageBox::RejectRole);
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    box.setDefaultButton(separate);
    box.exec();
    if (box.clickedButton() == separate)
        return Lines::SeparateStrings;
    return box.clickedButton() == one ? Lines::OneString : Lines::Cancel;
}

void TreeQuestions::refuseMoveIntoItself(QWidget *parent, const QString &name)
{
    QMessageBox::warning(parent, QStringLiteral("Cannot Move"),
        QStringLiteral("\"%1\" cannot go into itself or below one of its own strings.").arg(name),
        QMessageBox::Ok);
}
