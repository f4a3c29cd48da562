// Shows the master password's fingerprint inside the right end of its field.
#include "gui/fingerprintbadge.h"

#include "core/latin1text.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QtMath>

namespace {

const int gap = 2;

// The room beside the symbols for the outside-Latin-1 mark and the strength mark.
int latin1MarkWidth(int symbolSize)
{
    return qMax(3, (symbolSize + 1) / 2);
}

int strengthMarkWidth(int symbolSize)
{
    return qMax(5, symbolSize / 2 + 1);
}

QPainterPath polygonPath(const QList<QPointF> &points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Each shape in the unit square, drawn a little smaller where its area would outweigh the others.
QPainterPath unitShape(PasswordFingerprint::Shape shape)
{
    QPainterPath path;
    switch (shape) {
    case PasswordFingerprint::Circle:
        path.addEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
        break;
    case PasswordFingerprint::Square:
        path.addRect(QRectF(0.12, 0.12, 0.76, 0.76));
        break;
    case PasswordFingerprint::Triangle:
        path = polygonPath({{0.5, 0.04}, {0.98, 0.9}, {0.02, 0.9}});
        break;
    case PasswordFingerprint::Diamond:
        path = polygonPath({{0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0}, {0.0, 0.5}});
        break;
    case PasswordFingerprint::Star: {
        QList<QPointF> points;
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 ? 0.21 : 0.52;
            const qreal angle = qDegreesToRadians(-90.0 + 36.0 * i);
            points.append({0.5 + radius * qCos(angle), 0.55 + radius * qSin(angle)});
        }
        path = polygonPath(points);
        break;
    }
    case PasswordFingerprint::Cross:
        path = polygonPath(
            {{0.34, 0.0}, {0.66, 0.0}, {0.66, 0.34}, {1.0, 0.34}, {1.0, 0.66}, {0.66, 0.66},
                {0.66, 1.0}, {0.34, 1.0}, {0.34, 0.66}, {0.0, 0.66}, {0.0, 0.34}, {0.34, 0.34}});
        break;
    case PasswordFingerprint::Heart:
        path.moveTo(0.5, 0.95);
        path.cubicTo(0.1, 0.65, 0.0, 0.45, 0.02, 0.3);
        path.cubicTo(0.05, 0.05, 0.4, 0.0, 0.5, 0.25);
        path.cubicTo(0.6, 0.0, 0.95, 0.05, 0.98, 0.3);
        path.cubicTo(1.0, 0.45, 0.9, 0.65, 0.5, 0.95);
        path.closeSubpath();
        break;
    case PasswordFingerprint::Moon: {
        QPainterPath disc;
        disc.addEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
        QPainterPath bite;
        bite.addEllipse(QRectF(0.36, -0.08, 0.8, 0.8));
        path = disc.subtracted(bite);
        break;
    }
    }
    return path;
}

} // namespace

FingerprintBadge::FingerprintBadge(QLineEdit *field)
    : QWidget(field)
    , field(field)
{
    setAccessibleName(tr("Master password fingerprint"));
    fitIntoField();
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, &FingerprintBadge::clear);
    connect(
        field, &QLineEdit::returnPressed, this, [this] { showFingerprintOf(this->field->text()); });
    clear();
}

void FingerprintBadge::followHashFunction(QComboBox *box)
{
    connect(box, &QComboBox::currentIndexChanged, this, &FingerprintBadge::setHashIndex);
    setHashIndex(box->currentIndex());
}

// The band is told for the choice at the user's finish and for no other: read for each of the
// fourteen functions in turn, the bands of one master password would narrow its guesses far
// more than one band does. Until the next finish the symbols stay, the band goes.
void FingerprintBadge::setHashIndex(int index)
{
    if (index == hashIndex)
        return;
    hashIndex = index;
    if (!strengthTold)
        return;
    strengthTold = false;
    setWords(words());
    update();
}

QColor FingerprintBadge::strengthColour(PasswordStrength::Span span)
{
    // From the fingerprint's palette: vermillion, orange, yellow, bluish green.
    switch (span) {
    case PasswordStrength::Hours:
        return QColor(0xd5, 0x5e, 0x00);
    case PasswordStrength::Days:
        return QColor(0xe6, 0x9f, 0x00);
    case PasswordStrength::Years:
        return QColor(0xf0, 0xe4, 0x42);
    case PasswordStrength::Centuries:
        break;
    }
    return QColor(0x00, 0x9e, 0x73);
}

QRect FingerprintBadge::symbolRect(int position) const
{
    return QRect(
        gap + position * (symbolSize + gap), (height() - symbolSize) / 2, symbolSize, symbolSize);
}

QRect FingerprintBadge::latin1MarkRect() const
{
    const QRect last = symbolRect(PasswordFingerprint::symbolCount - 1);
    return QRect(last.right() + 1 + gap, last.top(), latin1MarkWidth(symbolSize), symbolSize);
}

QRect FingerprintBadge::strengthMarkRect() const
{
    const QRect latin1 = latin1MarkRect();
    return QRect(latin1.right() + 1 + gap, latin1.top(), strengthMarkWidth(symbolSize), symbolSize);
}

bool FingerprintBadge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == field) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange)
            fitIntoField();
        else if (event->type() == QEvent::FocusOut
            && isLeftByUser(static_cast<QFocusEvent *>(event)))
            showFingerprintOf(field->text());
    }
    return QWidget::eventFilter(watched, event);
}

// QLineEdit ends its editing on nearly every loss of focus: when the window is deactivated, when
// a popup opens, and when another program moves the focus through the accessibility bus (which
// Qt carries out as a plain setFocus(), Qt::OtherFocusReason). Drawn on any of these, the badge
// would give the fingerprint of every prefix to a program that takes the focus away after each
// key. Only the user's own Tab, Shift+Tab or click inside the active window counts.
bool FingerprintBadge::isLeftByUser(const QFocusEvent *event) const
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
        return field->isActiveWindow();
    default:
        return false;
    }
}

void FingerprintBadge::fitIntoField()
{
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const int height = qMax(0, field->height() - 2 * frame);
    // A symbol fills the height inside the frame but for a gap above and below.
    const int size = qMax(1, height - 2 * gap);
    const int width = PasswordFingerprint::symbolCount * (size + gap) + latin1MarkWidth(size) + gap
        + strengthMarkWidth(size) + 2 * gap;
    setGeometry(field->width() - frame - width, frame, width, height);
    symbolSize = size;

    QMargins margins = field->textMargins();
    margins.setRight(width);
    field->setTextMargins(margins);
}

void FingerprintBadge::showFingerprintOf(const QString &text)
{
    // An empty field has nothing to recognise.
    if (text.isEmpty()) {
        clear();
        return;
    }
    symbols = PasswordFingerprint::of(text);
    outsideLatin1 = Latin1Text::countOutside(text);
    strength = PasswordStrength::estimate(text);
    strengthTold = true;
    const QString described = words();
    // Enter ends the editing and makes the password: one announcement is enough.
    if (!isHidden() && accessibleDescription() == described)
        return;
    setWords(described);
    show();
    update();
}

void FingerprintBadge::setWords(const QString &described)
{
    setToolTip(described);
    setAccessibleDescription(described);
}

QString FingerprintBadge::words() const
{
    QStringList sentences {PasswordFingerprint::describe(symbols)};
    if (outsideLatin1 == 1)
        sentences.append(tr("1 character outside Latin-1: it counts as \"?\""));
    else if (outsideLatin1 > 1)
        sentences.append(
            tr("%1 characters outside Latin-1: each counts as \"?\"").arg(outsideLatin1));
    const QString strengthWords = strengthTold ? strength.describe(hashIndex) : QString();
    if (!strengthWords.isEmpty())
        sentences.append(strengthWords);
    // One sentence a line in the tool tip, and a pause between them for a screen reader.
    return sentences.join(QLatin1String(".\n")) + QLatin1Char('.');
}

void FingerprintBadge::clear()
{
    // The margin stays, so the text never moves.
    hide();
    symbols = {};
    strength = PasswordStrength();
    strengthTold = false;
    setWords(QString());
}

void FingerprintBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Outlined in the field's text colour, so that black stands out on a dark background and
    // yellow on a light one.
    const QColor outline = palette().color(QPalette::Text);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1.0));
    // Half a pixel in and one pixel less, so that the outline stays inside the symbol's square.
    const qreal scale = symbolSize - 1;
    for (int i = 0; i < PasswordFingerprint::symbolCount; ++i) {
        const QPointF corner = QPointF(symbolRect(i).topLeft()) + QPointF(0.5, 0.5);
        painter.setBrush(QColor::fromRgb(PasswordFingerprint::colourValue(symbols[i].colour)));
        painter.drawPath(QTransform::fromTranslate(corner.x(), corner.y())
                             .scale(scale, scale)
                             .map(unitShape(symbols[i].shape)));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (outsideLatin1 > 0) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(symbolSize);
        painter.setFont(font);
        painter.setPen(outline);
        painter.drawText(latin1MarkRect(), Qt::AlignCenter, QStringLiteral("?"));
    }

    // A bar inside an outline, filled a quarter further for each span, so that it reads without
    // its colour too; even the weakest fills enough of it to be seen.
    if (!strengthTold || PasswordStrength::guessesPerSecond(hashIndex) <= 0)
        return;
    const PasswordStrength::Span span = PasswordStrength::spanOf(strength.secondsToFind(hashIndex));
    const QRect bar = strengthMarkRect();
    const QRect inside = bar.adjusted(1, 1, -1, -1);
    const int quarters = span + 1;
    const int filled = (inside.height() * quarters + 3) / 4;
    painter.fillRect(
        inside.left(), inside.bottom() + 1 - filled, inside.width(), filled, strengthColour(span));
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
}
