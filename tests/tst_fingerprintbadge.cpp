// The fingerprint inside the master password field of the real window: where it sits, what it
// shows and says once the user finishes the password and nothing before, and that the field
// itself keeps its form.
#include "core/passwordfingerprint.h"
#include "gui/fingerprintbadge.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window with its password field and the badge in it, shown as a user would see it.
struct Fixture
{
    QTemporaryDir dir;
    MainWindow window {dir.path(), nullptr};
    QLineEdit *field = window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    FingerprintBadge *badge = field->findChild<FingerprintBadge *>();
    QCheckBox *hide = window.findChild<QCheckBox *>(QStringLiteral("qcbHide"));

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window) && field->hasFocus();
    }

    // Each way the user finishes the password; the focus is back in the field afterwards.
    void endEditing(const QString &how = QStringLiteral("focus"))
    {
        if (how == QLatin1String("focus")) {
            hide->setFocus();
            field->setFocus();
        } else if (how == QLatin1String("enter")) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"))->click();
        }
    }

    bool isBlank() const
    {
        return badge->isHidden() && badge->toolTip().isEmpty()
            && badge->accessibleDescription().isEmpty();
    }
};

QString wordsOf(const QString &masterPassword)
{
    return PasswordFingerprint::describe(PasswordFingerprint::of(masterPassword));
}

// How many pixels of the area have exactly the colour.
int count(const QImage &image, const QRect &area, QRgb colour)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return found;
}

} // namespace

class TestFingerprintBadge : public QObject
{
    Q_OBJECT

private slots:
    void fieldKeepsItsForm();
    void showsWhenEditingEnds_data();
    void showsWhenEditingEnds();
    void seesTheTextNotTheMask();
    void paintsTheSymbols_data();
    void paintsTheSymbols();
    void emptyFieldShowsNothing();
    void outlineFollowsThePalette();
    void textStopsBeforeTheBadge();
    void clickOnBadgeGoesToTheField();
};

void TestFingerprintBadge::fieldKeepsItsForm()
{
    Fixture fixture;
    QVERIFY(fixture.badge);
    QVERIFY(fixture.show());
    QCOMPARE(fixture.field->geometry(), QRect(60, 6, 217, 19));
    QCOMPARE(fixture.field->toolTip(), QStringLiteral("Type your master password here"));
    QCOMPARE(fixture.field->echoMode(), QLineEdit::Password);

    // Inside the field, at its right end, in the room its text margin leaves.
    const QRect badge = fixture.badge->geometry();
    QVERIFY(fixture.field->rect().contains(badge));
    QVERIFY2(
        fixture.field->width() - badge.right() <= 4, qPrintable(QString::number(badge.right())));
    QVERIFY(badge.width() >= 3 * 8);
    QVERIFY(fixture.field->textMargins().right() >= badge.width());
}

void TestFingerprintBadge::showsWhenEditingEnds_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("focus leaves") << QStringLiteral("focus");
    QTest::newRow("enter") << QStringLiteral("enter");
    QTest::newRow("make varnik") << QStringLiteral("make");
}

// Shown for every prefix, the symbols would give the password away one character at a time: the
// badge is blank while the password is typed, shows the finished password, and is blank again
// from the next edit on.
void TestFingerprintBadge::showsWhenEditingEnds()
{
    QFETCH(QString, ending);
    Fixture fixture;
    QVERIFY(fixture.show());
    // Nothing is selected in the tree, so making the password ends in a warning.
    ModalWatcher watcher;

    const QString password = QStringLiteral("correct horse");
    for (const QChar character : password) {
        QTest::keyClick(fixture.field, character.toLatin1());
        QVERIFY(fixture.isBlank());
    }
    fixture.endEditing(ending);
    QVERIFY(fixture.badge->isVisible());
    QCOMPARE(fixture.badge->toolTip(), wordsOf(password));
    QCOMPARE(fixture.badge->accessibleDescription(), wordsOf(password));

    QTest::keyClick(fixture.field, Qt::Key_Backspace);
    QVERIFY(fixture.isBlank());
    fixture.endEditing(ending);
    QCOMPARE(fixture.badge->accessibleDescription(), wordsOf(QStringLiteral("correct hors")));

    fixture.field->selectAll();
    QTest::keyClick(fixture.field, Qt::Key_Delete);
    fixture.endEditing(ending);
    QVERIFY(fixture.isBlank());
}

// Built from the masked text, the fingerprint would tell only the password's length.
void TestFingerprintBadge::seesTheTextNotTheMask()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    QTest::keyClicks(fixture.field, QStringLiteral("s3cret"));
    fixture.endEditing();
    QCOMPARE(fixture.badge->toolTip(), wordsOf(QStringLiteral("s3cret")));
    fixture.hide->click();
    QCOMPARE(fixture.field->echoMode(), QLineEdit::Normal);
    QCOMPARE(fixture.badge->toolTip(), wordsOf(QStringLiteral("s3cret")));
    fixture.hide->click();
    QCOMPARE(fixture.badge->toolTip(), wordsOf(QStringLiteral("s3cret")));
}

void TestFingerprintBadge::paintsTheSymbols_data()
{
    QTest::addColumn<QString>("masterPassword");
    // yellow square, green circle, black heart
    QTest::newRow("yellow green black") << QStringLiteral("correct horse battery staple");
    // red circle, orange triangle, blue moon
    QTest::newRow("red orange blue") << QStringLiteral("пароль密码\U0001F511");
    // sky blue heart, orange square, green star
    QTest::newRow("sky blue orange green") << QStringLiteral("Grüße, señor!");
    // yellow square, pink star, green square
    QTest::newRow("yellow pink green") << QStringLiteral("пароль密码\U0001F512");
    // blue cross, yellow triangle, black diamond
    QTest::newRow("blue yellow black")
        << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz").repeated(8);
}

// Each third of the badge holds its symbol's colour and none of the other symbols' colours.
void TestFingerprintBadge::paintsTheSymbols()
{
    QFETCH(QString, masterPassword);
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.field->setText(masterPassword);
    fixture.endEditing();
    const QImage image = fixture.field->grab().toImage();
    QCOMPARE(image.size(), fixture.field->size());

    const PasswordFingerprint::Symbols symbols = PasswordFingerprint::of(masterPassword);
    const QRect badge = fixture.badge->geometry();
    const int third = badge.width() / 3;
    for (int i = 0; i < PasswordFingerprint::symbolCount; ++i) {
        const QRect cell(badge.left() + i * third, badge.top(), third, badge.height());
        const QString where = QStringLiteral("symbol %1, %2").arg(i).arg(wordsOf(masterPassword));
        for (int colour = 0; colour < PasswordFingerprint::colourCount; ++colour) {
            const auto value
                = PasswordFingerprint::colourValue(PasswordFingerprint::Colour(colour));
            const int pixels = count(image, cell, value);
            // The outline is black too, so a black symbol counts as the fill's own colour only.
            if (colour == symbols[i].colour)
                QVERIFY2(pixels >= 8, qPrintable(where + QStringLiteral(": too few pixels")));
            else if (colour != PasswordFingerprint::Black)
                QVERIFY2(pixels == 0,
                    qPrintable(where + QStringLiteral(": colour %1 present").arg(colour)));
        }
    }
}

// An emptied field looks as it would without the badge.
void TestFingerprintBadge::emptyFieldShowsNothing()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    QTest::keyClicks(fixture.field, QStringLiteral("x"));
    fixture.endEditing();
    QVERIFY(fixture.badge->isVisible());
    fixture.field->clear();
    fixture.endEditing();
    const QImage withBadge = fixture.field->grab().toImage();
    delete fixture.badge;
    QCOMPARE(fixture.field->grab().toImage(), withBadge);
}

// The symbols are outlined in the field's text colour, also after the colours change.
void TestFingerprintBadge::outlineFollowsThePalette()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.field->setText(QStringLiteral("correct horse battery staple"));
    fixture.endEditing();
    const QRect badge = fixture.badge->geometry();
    const QImage before = fixture.field->grab().toImage().copy(badge);

    QPalette palette = fixture.field->palette();
    const QColor text = palette.color(QPalette::Text);
    palette.setColor(QPalette::Text, QColor(0xe0, 0x20, 0xe0));
    fixture.field->setPalette(palette);
    const QImage after = fixture.field->grab().toImage().copy(badge);
    QVERIFY(after != before);

    palette.setColor(QPalette::Text, text);
    fixture.field->setPalette(palette);
    QCOMPARE(fixture.field->grab().toImage().copy(badge), before);
}

// A long password scrolls within the field and never runs under the symbols.
void TestFingerprintBadge::textStopsBeforeTheBadge()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    for (const bool hidden : {true, false}) {
        fixture.hide->setChecked(hidden);
        fixture.field->setText(QStringLiteral("W").repeated(80));
        fixture.field->end(false);
        // The field works out how far to scroll when it paints.
        fixture.field->repaint();
        const QRect cursor = fixture.field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(cursor.center().x() <= fixture.badge->x(),
            qPrintable(QStringLiteral("cursor at %1, badge at %2")
                           .arg(cursor.center().x())
                           .arg(fixture.badge->x())));
    }
}

void TestFingerprintBadge::clickOnBadgeGoesToTheField()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.field->setText(QStringLiteral("abc"));
    fixture.field->setCursorPosition(0);
    fixture.hide->setFocus();
    QTest::mouseClick(fixture.badge, Qt::LeftButton, {}, fixture.badge->rect().center());
    QVERIFY(fixture.field->hasFocus());
    QCOMPARE(fixture.field->cursorPosition(), 3);
}

QTEST_MAIN(TestFingerprintBadge)
#include "tst_fingerprintbadge.moc"
