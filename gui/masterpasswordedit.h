// The master-password field: what is typed reaches neither the primary selection, nor input
// methods' memory, nor (while it is masked) the accessibility events.
#pragma once

#include <QLineEdit>

class MasterPasswordEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MasterPasswordEdit(QWidget *parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
