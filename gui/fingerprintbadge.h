// Shows the master password's fingerprint inside the right end of its field: three coloured
// symbols that the user learns to recognise, a mark when characters outside Latin-1 count as
// "?", and a mark of the password's strength, all told in words for tool tip and screen reader.
#pragma once

#include "core/passwordfingerprint.h"
#include "core/passwordstrength.h"

#include <QColor>
#include <QWidget>

class QComboBox;
class QFocusEvent;
class QLineEdit;

class FingerprintBadge : public QWidget
{
    Q_OBJECT

public:
    // Becomes a child of the field and makes room for itself with the field's right text margin.
    // It shows the fingerprint when the user finishes the password (Enter, or Tab, Shift+Tab or a
    // click out of the field in the active window) and is blank from the next edit on: shown for
    // every prefix, the symbols would give the password away one character at a time.
    explicit FingerprintBadge(QLineEdit *field);

    // Shows the fingerprint of the finished password; an empty one shows nothing.
    void showFingerprintOf(const QString &text);
    // Blank, with nothing derived from the text in its tool tip or description.
    void clear();

    // The strength is told for the box's hash function at the finish; another choice takes it
    // off until the next finish.
    void followHashFunction(QComboBox *box);

    // Where the symbol at a position, the outside-Latin-1 mark and the strength mark are drawn.
    QRect symbolRect(int position) const;
    QRect latin1MarkRect() const;
    QRect strengthMarkRect() const;
    // The strength mark's fill for the time one graphics card needs.
    static QColor strengthColour(PasswordStrength::Span span);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isLeftByUser(const QFocusEvent *event) const;
    void fitIntoField();
    void setHashIndex(int index);
    void setWords(const QString &described);
    QString words() const;

    QLineEdit *field;
    PasswordFingerprint::Symbols symbols {};
    qsizetype outsideLatin1 = 0;
    PasswordStrength strength;
    // Whether the strength is on show, for the hash function chosen at the finish.
    bool strengthTold = false;
    int hashIndex = -1;
    int symbolSize = 0;
};
