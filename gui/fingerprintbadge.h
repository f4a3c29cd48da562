// Shows the master password's fingerprint inside the right end of its field: three coloured
// symbols that the user learns to recognise, named in words for tool tip and screen reader.
#pragma once

#include "core/passwordfingerprint.h"

#include <QPainterPath>
#include <QWidget>

#include <array>

class QLineEdit;

class FingerprintBadge : public QWidget
{
    Q_OBJECT

public:
    // Becomes a child of the field, makes room for itself with the field's right text margin and
    // follows the field's text from then on.
    explicit FingerprintBadge(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showFingerprintOf(const QString &text);
    void fitIntoField();

    QLineEdit *field;
    PasswordFingerprint::Symbols symbols {};
    // The shapes at the current symbol size, each in a square from (0, 0).
    std::array<QPainterPath, PasswordFingerprint::shapeCount> shapes;
    int symbolSize = 0;
};
