// What the window draws in colours of its own choosing stays readable in a light and in a dark
// palette: the find field's placeholder and its "nothing matches" message, the marks of own
// settings in the tree, the site password's strength, and the fingerprint's symbols and the master
// password's strength in a bar and in words. Each is measured on the pixels the window paints,
// against what lies behind it there.
#include "core/passwordfingerprint.h"
#include "gui/findfield.h"
#include "gui/fingerprintbadge.h"
#include "gui/readablecolour.h"
#include "gui/stringdelegate.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolTip>

namespace {

QPalette lightPalette()
{
    return QApplication::style()->standardPalette();
}

// A desktop's dark palette as Qt reads it from a KDE colour scheme (here Breeze Dark's colours):
// every role the scheme names, and the placeholder colour left as the light palette has it.
QPalette darkPalette()
{
    QPalette palette = lightPalette();
    const QList<std::pair<QPalette::ColorRole, QColor>> roles = {
        {QPalette::Window, QColor(0x2a, 0x2e, 0x32)},
        {QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc)},
        {QPalette::Base, QColor(0x1b, 0x1e, 0x20)},
        {QPalette::AlternateBase, QColor(0x23, 0x26, 0x29)},
        {QPalette::Text, QColor(0xfc, 0xfc, 0xfc)},
        {QPalette::Button, QColor(0x31, 0x36, 0x3b)},
        {QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc)},
        {QPalette::Light, QColor(0x18, 0x1b, 0x1d)},
        {QPalette::Midlight, QColor(0x25, 0x29, 0x2c)},
        {QPalette::Mid, QColor(0x41, 0x48, 0x4e)},
        {QPalette::Dark, QColor(0x62, 0x6c, 0x76)},
        {QPalette::Highlight, QColor(0x3d, 0xae, 0xe9)},
        {QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc)},
        {QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3b)},
        {QPalette::ToolTipText, QColor(0xfc, 0xfc, 0xfc)},
    };
    for (const auto &[role, colour] : roles)
        palette.setColor(role, colour);
    return palette;
}

const QStringList paletteNames = {QStringLiteral("light"), QStringLiteral("dark")};

QPalette paletteNamed(const QString &name)
{
    return name == QLatin1String("dark") ? darkPalette() : lightPalette();
}

// The colour that covers most of the area: what a text or a symbol there is drawn on.
QColor mostCommon(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    }
    return QColor::fromRgb(common);
}

// The pixel of the area that stands out most from the background: the ink of a text (its
// smoothed edges only fade towards the background), the outline or fill of a symbol.
QColor strongest(const QImage &image, const QRect &area, const QColor &background)
{
    QColor found = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y));
            if (ReadableColour::contrast(pixel, background)
                > ReadableColour::contrast(found, background))
                found = pixel;
        }
    }
    return found;
}

QString describe(const QColor &foreground, const QColor &background)
{
    return QStringLiteral("%1 on %2: %3:1")
        .arg(foreground.name(), background.name())
        .arg(ReadableColour::contrast(foreground, background), 0, 'f', 2);
}

// The tool tip on show, if any.
QWidget *shownToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// A group with settings of its own over two strings, and a plain string.
const QByteArray strings = "group\t\xa7\xa7varnik hash=SHA-256 mode=grouped groups=1110000 "
                           "length=16 set=\n    first\n    second\nplain\n";

// The window in the named palette, in Fusion as on a desktop without a style of its own, shown and
// active with the tree expanded.
struct Fixture
{
    explicit Fixture(const QString &paletteName)
        : dir()
        , window(prepared(dir, paletteName))
    {
    }

    static QString prepared(const QTemporaryDir &dir, const QString &paletteName)
    {
        QFile file(dir.filePath(QStringLiteral("varnikstrings.txt")));
        if (file.open(QIODevice::WriteOnly))
            file.write(strings);
        QFile settings(dir.filePath(QStringLiteral("varnik.ini")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[General]\nSelectedHashfunction=9\n");
        QApplication::setPalette(paletteNamed(paletteName));
        return dir.path();
    }

    bool show()
    {
        if (!window.showActive())
            return false;
        window.tree->expandAll();
        return true;
    }

    QLineEdit *field() const
    {
        return window.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    }

    // The master password finished with Enter; the badge, once it shows its fingerprint.
    FingerprintBadge *finish(const QString &masterPassword)
    {
        QLineEdit *field = this->field();
        field->setText(masterPassword);
        QTest::keyClick(field, Qt::Key_Return);
        auto *badge = field->findChild<FingerprintBadge *>();
        return badge && badge->isVisible() ? badge : nullptr;
    }

    // The badge as the field shows it, on the field's base.
    QImage badgeImage(const FingerprintBadge *badge) const
    {
        return field()->grab(badge->geometry()).toImage();
    }

    QTemporaryDir dir;
    WindowFixture window;
};

// The band of a text line centred in a widget of the given height, inside any frame.
QRect textBand(const QFontMetrics &metrics, int left, int right, int height)
{
    const int top = (height - metrics.height()) / 2;
    return QRect(
        QPoint(left, qMax(0, top)), QPoint(right, qMin(height - 1, top + metrics.height())));
}

} // namespace

class TestThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void contrastRatio_data();
    void contrastRatio();
    void texts_data();
    void texts();
    void fingerprintSymbols_data();
    void fingerprintSymbols();
    void strengthBar_data();
    void strengthBar();
    void placeholderFollowsAPaletteChange();
};

void TestThemeContrast::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(QApplication::style());
}

void TestThemeContrast::cleanup()
{
    QApplication::setPalette(lightPalette());
}

// Known values of WCAG 2's ratio, which every other check here stands on.
void TestThemeContrast::contrastRatio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<qreal>("ratio");

    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same") << QColor(0x3d, 0xae, 0xe9) << QColor(0x3d, 0xae, 0xe9) << 1.0;
    // The lightest grey that still reads as text on white.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("Qt's placeholder grey on white")
        << QColor(0x7f, 0x7f, 0x7f) << QColor(Qt::white) << 4.0;
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    QTest::newRow("blue on a dark base")
        << QColor(0x00, 0x72, 0xb2) << QColor(0x1b, 0x1e, 0x20) << 3.23;
}

void TestThemeContrast::contrastRatio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(qreal, ratio);
    QVERIFY2(qAbs(ReadableColour::contrast(first, second) - ratio) < 0.01,
        qPrintable(describe(first, second)));
}

void TestThemeContrast::texts_data()
{
    QTest::addColumn<QString>("paletteName");
    QTest::addColumn<QString>("item");

    for (const QString &paletteName : paletteNames) {
        for (const char *item : {"find placeholder", "no match", "own settings mark",
                 "group's settings mark", "group's settings mark on an alternate row",
                 "site password strength", "master password strength"}) {
            QTest::addRow("%s, %s", qPrintable(paletteName), item)
                << paletteName << QString::fromLatin1(item);
        }
    }
}

void TestThemeContrast::texts()
{
    QFETCH(QString, paletteName);
    QFETCH(QString, item);
    Fixture fixture(paletteName);
    QVERIFY(fixture.show());
    WindowFixture &window = fixture.window;
    // Large, so that the letters' strokes show their full colour rather than only the blend at
    // their smoothed edges.
    QFont large = window.window.font();
    large.setPixelSize(28);
    window.window.setFont(large);

    QImage image;
    QRect area;
    if (item == QLatin1String("find placeholder") || item == QLatin1String("no match")) {
        window.window.openFindField();
        auto *find = window.window.findChild<FindField *>();
        QVERIFY(find && find->isVisible());
        const QFontMetrics metrics = find->fontMetrics();
        if (item == QLatin1String("no match")) {
            QTest::keyClicks(find, QStringLiteral("zzq"));
            auto *message = find->findChild<QLabel *>();
            QVERIFY(message && message->isVisible());
            QCOMPARE(message->text(), FindField::noMatchText());
            area = textBand(metrics, message->x(), message->geometry().right(), find->height());
        } else {
            // Past the first letter, where the text cursor blinks.
            const int left = find->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x()
                + metrics.horizontalAdvance(u'F');
            area = textBand(metrics, left,
                left + metrics.horizontalAdvance(find->placeholderText()) / 2, find->height());
        }
        image = find->grab().toImage();
    } else if (item == QLatin1String("master password strength")) {
        // Told in words in the fingerprint's tool tip.
        FingerprintBadge *badge = fixture.finish(QStringLiteral("qH7#vL2pXa"));
        QVERIFY(badge && badge->toolTip().contains(QLatin1String("master password")));
        QToolTip::showText(badge->mapToGlobal(badge->rect().center()), badge->toolTip(), badge);
        QWidget *tip = nullptr;
        QTRY_VERIFY((tip = shownToolTip()));
        image = tip->grab().toImage();
        area = tip->contentsRect();
    } else if (item == QLatin1String("site password strength")) {
        window.setCurrent(window.at({1}));
        fixture.field()->setText(QStringLiteral("correct horse"));
        QTest::mouseClick(window.window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik")),
            Qt::LeftButton);
        auto *label = window.window.findChild<QLabel *>(QStringLiteral("qlSitePasswordStrength"));
        QVERIFY(label && !label->text().isEmpty());
        image = label->grab().toImage();
        area = image.rect();
    } else {
        const QList<int> path = item == QLatin1String("own settings mark") ? QList<int> {0}
            : item == QLatin1String("group's settings mark")               ? QList<int> {0, 1}
                                                                           : QList<int> {0, 0};
        const QString mark = item == QLatin1String("own settings mark")
            ? StringDelegate::ownSettingsMark
            : StringDelegate::groupSettingsMark;
        window.tree->selectionModel()->clear();
        const QModelIndex row = window.shown(window.at(path));
        // The first of two rows under the group is drawn on the alternate base.
        QCOMPARE(window.tree->visualRect(row).top() / window.tree->visualRect(row).height() % 2,
            item.endsWith(QLatin1String("alternate row")) ? 1 : 0);
        const QRect rect = window.tree->visualRect(row);
        const QFontMetrics metrics = window.tree->fontMetrics();
        const QString text = row.data().toString();
        // From the middle of the two spaces before the mark to its end.
        const int textStart
            = rect.left() + window.tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        const int left = textStart + metrics.horizontalAdvance(text + QLatin1Char(' '));
        area = QRect(left, rect.top(), metrics.horizontalAdvance(mark.trimmed()), rect.height());
        image = window.tree->viewport()->grab().toImage();
    }

    QVERIFY(!area.isEmpty() && image.rect().contains(area));
    const QColor background = mostCommon(image, area);
    const QColor ink = strongest(image, area, background);
    QVERIFY2(ReadableColour::contrast(ink, background) >= ReadableColour::textContrast,
        qPrintable(describe(ink, background)));
}

void TestThemeContrast::fingerprintSymbols_data()
{
    QTest::addColumn<QString>("paletteName");
    QTest::addColumn<int>("colour");

    for (const QString &paletteName : paletteNames) {
        for (int colour = 0; colour < PasswordFingerprint::colourCount; ++colour) {
            QTest::addRow("%s, %s", qPrintable(paletteName),
                qPrintable(PasswordFingerprint::colourName(PasswordFingerprint::Colour(colour))))
                << paletteName << colour;
        }
    }
}

// A symbol stands out from the field by its outline, and its colour stands out from the field or
// from its outline, so that a black symbol on a dark field still shows as black inside its line.
void TestThemeContrast::fingerprintSymbols()
{
    QFETCH(QString, paletteName);
    QFETCH(int, colour);
    QString masterPassword;
    int position = -1;
    for (int candidate = 0; position < 0; ++candidate) {
        masterPassword = QStringLiteral("throwaway %1").arg(candidate);
        const PasswordFingerprint::Symbols symbols = PasswordFingerprint::of(masterPassword);
        for (int i = 0; i < PasswordFingerprint::symbolCount && position < 0; ++i) {
            if (symbols[i].colour == colour)
                position = i;
        }
    }
    Fixture fixture(paletteName);
    QVERIFY(fixture.show());
    const FingerprintBadge *badge = fixture.finish(masterPassword);
    QVERIFY(badge);

    const QImage image = fixture.badgeImage(badge);
    // The field's base, in the gaps around and between the symbols.
    const QColor background = mostCommon(image, image.rect());
    const QRect area = badge->symbolRect(position);
    const QColor edge = strongest(image, area, background);
    QVERIFY2(ReadableColour::contrast(edge, background) >= ReadableColour::graphicContrast,
        qPrintable(QStringLiteral("outline ") + describe(edge, background)));
    const QColor fill
        = QColor::fromRgb(PasswordFingerprint::colourValue(PasswordFingerprint::Colour(colour)));
    int filled = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            filled += QColor::fromRgb(image.pixel(x, y)) == fill;
    QVERIFY2(filled >= area.width() * area.height() / 8, qPrintable(fill.name()));
    QVERIFY2(ReadableColour::contrast(fill, background) >= ReadableColour::graphicContrast
            || ReadableColour::contrast(fill, edge) >= ReadableColour::graphicContrast,
        qPrintable(QStringLiteral("fill ") + describe(fill, background) + QStringLiteral(", ")
            + describe(fill, edge)));
}

void TestThemeContrast::strengthBar_data()
{
    QTest::addColumn<QString>("paletteName");
    QTest::addColumn<QString>("masterPassword");

    const QList<std::pair<const char *, QString>> spans = {
        {"hours", QStringLiteral("sunshine")},
        {"days", QStringLiteral("qH7#vL2p")},
        {"years", QStringLiteral("qH7#vL2pXa")},
        {"centuries", QStringLiteral("6F!p#2Rz@9Lq$4Wm^8Tx&1Nv*5Ks%3Hd(7Yb)0Gj")},
    };
    for (const QString &paletteName : paletteNames) {
        for (const auto &[span, masterPassword] : spans)
            QTest::addRow("%s, %s", qPrintable(paletteName), span) << paletteName << masterPassword;
    }
}

// The bar's level shows against the field behind the bar's empty part.
void TestThemeContrast::strengthBar()
{
    QFETCH(QString, paletteName);
    QFETCH(QString, masterPassword);
    Fixture fixture(paletteName);
    QVERIFY(fixture.show());
    const FingerprintBadge *badge = fixture.finish(masterPassword);
    QVERIFY(badge);

    const QImage image = fixture.badgeImage(badge);
    const QColor background = mostCommon(image, image.rect());
    const QRect inside = badge->strengthMarkRect().adjusted(1, 1, -1, -1);
    const QColor level = strongest(image, inside, background);
    QVERIFY2(ReadableColour::contrast(level, background) >= ReadableColour::graphicContrast,
        qPrintable(describe(level, background)));
}

// A palette that comes later, such as a desktop switching to its dark theme, gets a placeholder
// that reads on its base as well.
void TestThemeContrast::placeholderFollowsAPaletteChange()
{
    Fixture fixture(QStringLiteral("light"));
    QVERIFY(fixture.show());
    auto *find = fixture.window.window.findChild<FindField *>();
    QApplication::setPalette(darkPalette());
    // The widgets hear of it from the event loop.
    const QColor base = darkPalette().color(QPalette::Base);
    QTRY_COMPARE(find->palette().color(QPalette::Base), base);
    const QPalette palette = find->palette();
    const QColor placeholder = ReadableColour::over(palette.color(QPalette::PlaceholderText), base);
    QVERIFY2(ReadableColour::contrast(placeholder, base) >= ReadableColour::textContrast,
        qPrintable(describe(placeholder, base)));
    // The message shows in the same colour.
    auto *message = find->findChild<QLabel *>();
    QCOMPARE(message->palette().color(message->foregroundRole()),
        palette.color(QPalette::PlaceholderText));
}

QTEST_MAIN(TestThemeContrast)
#include "tst_themecontrast.moc"
