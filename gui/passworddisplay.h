// The display of a derived password: selecting in it never publishes the password as the primary
// selection, copying from it marks the text as a secret, and input methods learn none of it.
#pragma once

#include <QPlainTextEdit>

class PasswordDisplay : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PasswordDisplay(QWidget *parent = nullptr);

    // The whole text and the selection, character for character, with a line feed between
    // lines.
    QString plainText() const;
    QString selectedPlainText() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Input methods ask for the text before and after the cursor through this one.
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // Set while a key or the mouse changes the selection: what the editor asks data for then is
    // the primary selection or a drag, not a copy command.
    bool selecting = false;
};
