// What accessibility clients get from the master-password field: its length, caret and
// selection, with an asterisk in place of every character, whether the field shows its text or
// not.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

class AccessiblePasswordEdit : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessiblePasswordEdit(QLineEdit *field);

    // For QAccessible::installFactory: this interface for the master-password field.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QLineEdit *field() const;
};
