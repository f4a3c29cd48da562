// Shows the master password's fingerprint inside the right end of its field: three coloured
// symbols that the user learns to recognise, named in words for tool tip and screen reader.
#pragma once

#include "core/passwordfingerprint.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QLineEdit;

class FingerprintBadge : public QWidget
{
    Q_OBJECT

public:
    // Becomes a child of the field and makes room for itself with the field's right text margin.
    // It shows the fingerprint when editing ends (the focus leaves the field, or Enter) and is
    // blank from the next edit on: shown for every prefix, the symbols would give the password
    // away one character at a time.
    explicit FingerprintBadge(QLineEdit *field);

    // Shows the fingerprint of the finished password; an empty one shows nothing.
    void showFingerprintOf(const QString &text);
    // Blank, with nothing derived from the text in its tool tip or description.
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitIntoField();
    const QPixmap &pixmapOf(const PasswordFingerprint::Symbol &symbol);

    QLineEdit *field;
    PasswordFingerprint::Symbols symbols {};
    int symbolSize = 0;
    // Each symbol drawn once at the current size, when first shown: a key press then costs three
    // small copies instead of three antialiased outlines.
    std::array<QPixmap, PasswordFingerprint::shapeCount * PasswordFingerprint::colourCount> pixmaps;
};
