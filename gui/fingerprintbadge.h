// Shows the master password's fingerprint inside the right end of its field: three coloured
// symbols that the user learns to recognise, a mark when characters outside Latin-1 count as
// "?", and a mark of the password's strength, all told in words for tool tip and screen reader.
#pragma once

#include "core/passwordfingerprint.h"
#include "core/passwordstrength.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;

class FingerprintBadge : public QWidget
{
    Q_OBJECT

public:
    // Becomes a child of the field, makes room for itself with the field's right text margin and
    // follows the field's text from then on.
    explicit FingerprintBadge(QLineEdit *field);

    // The strength is told for the box's hash function, and follows its choice.
    void followHashFunction(QComboBox *box);

    // Where the symbol at a position, the outside-Latin-1 mark and the strength mark are drawn.
    QRect symbolRect(int position) const;
    QRect latin1MarkRect() const;
    QRect strengthMarkRect() const;
    // The strength mark's fill for the time one graphics card needs.
    static QColor strengthColour(PasswordStrength::Span span);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showFingerprintOf(const QString &text);
    void fitIntoField();
    void setHashIndex(int index);
    void updateWords();
    const QPixmap &pixmapOf(const PasswordFingerprint::Symbol &symbol);

    QLineEdit *field;
    PasswordFingerprint::Symbols symbols {};
    qsizetype outsideLatin1 = 0;
    PasswordStrength strength;
    int hashIndex = -1;
    int symbolSize = 0;
    // Each symbol drawn once at the current size, when first shown: a key press then costs three
    // small copies instead of three antialiased outlines.
    std::array<QPixmap, PasswordFingerprint::shapeCount * PasswordFingerprint::colourCount> pixmaps;
};
