// A push button that tells whether the click it reports is the user's own: a mouse button or a
// key on the button, not a click made in code or an action over the accessibility bus, which
// any program of the session may send.
#pragma once

#include <QPushButton>

class UserClickButton : public QPushButton
{
    Q_OBJECT

public:
    explicit UserClickButton(QWidget *parent = nullptr);

    // True while clicked() is emitted for the user's own mouse button or key.
    bool isClickedByUser() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool handlingInput = false;
};
