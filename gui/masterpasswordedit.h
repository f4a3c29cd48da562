// The master-password field: what is typed reaches neither the clipboard, nor the primary
// selection, nor input methods, nor the accessibility bus, and no undo step keeps it. What the
// accessibility bus gets is set up for the whole process by AccessibilitySetup::install().
#pragma once

#include <QLineEdit>

class MasterPasswordEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MasterPasswordEdit(QWidget *parent = nullptr);
    ~MasterPasswordEdit() override;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Input methods ask for the text before and after the cursor through this one.
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QRect textArea() const;
    void forgetEdits();

    // The field's text, until an edit gives the field another buffer and this one is wiped.
    QString heldText;
};
