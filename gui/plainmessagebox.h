// A message box that shows its text as plain text: a message names strings, notes and files, and
// a box would take a text that looks like markup as rich text and load the images it names.
#pragma once

#include <QMessageBox>

class PlainMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    PlainMessageBox(Icon icon, const QString &title, const QString &text,
        StandardButtons buttons = NoButton, QWidget *parent = nullptr);

    // As QMessageBox's own, with the text shown as it stands.
    static StandardButton warning(QWidget *parent, const QString &title, const QString &text,
        StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton information(QWidget *parent, const QString &title, const QString &text,
        StandardButtons buttons = Ok, StandardButton defaultButton = NoButton);
    static StandardButton question(QWidget *parent, const QString &title, const QString &text,
        StandardButtons buttons = StandardButtons(Yes | No),
        StandardButton defaultButton = NoButton);

private:
    static StandardButton ask(QWidget *parent, Icon icon, const QString &title, const QString &text,
        StandardButtons buttons, StandardButton defaultButton);
};
