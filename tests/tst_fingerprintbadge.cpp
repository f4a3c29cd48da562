// The fingerprint inside the master password field of the real window: where it sits, what it
// shows and says once the user finishes the password and nothing before, its marks for characters
// outside Latin-1 and for strength, and that the field itself keeps its form.
#include "core/hashcatalogue.h"
#include "core/passwordfingerprint.h"
#include "core/passwordstrength.h"
#include "gui/fingerprintbadge.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QtMath>

namespace {

// The window with its password field and the badge in it, shown as a user would see it.
struct Fixture
{
    QTemporaryDir dir;
    MainWindow window {dir.path(), nullptr};
    QLineEdit *field = window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    FingerprintBadge *badge = field->findChild<FingerprintBadge *>();
    QCheckBox *hide = window.findChild<QCheckBox *>(QStringLiteral("qcbHide"));
    QComboBox *hashFunction = window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window) && field->hasFocus();
    }

    // Each way the user finishes the password; the focus is back in the field afterwards. False
    // when a move out of the field left the focus in it.
    bool endEditing(const QString &how = QStringLiteral("tab"))
    {
        if (how == QLatin1String("tab")) {
            QTest::keyClick(field, Qt::Key_Tab);
        } else if (how == QLatin1String("backtab")) {
            QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (how == QLatin1String("click")) {
            auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        } else if (how == QLatin1String("enter")) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            QTest::mouseClick(
                window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik")), Qt::LeftButton);
        }
        const bool stayed = field->hasFocus();
        field->setFocus();
        return !stayed || how == QLatin1String("enter") || how == QLatin1String("make");
    }

    bool isBlank() const
    {
        return badge->isHidden() && badge->toolTip().isEmpty()
            && badge->accessibleDescription().isEmpty();
    }

    // The password as it stands when the user has finished typing it and pressed Tab.
    bool enter(const QString &masterPassword)
    {
        field->setText(masterPassword);
        return endEditing();
    }

    // A part of the badge, given in its own coordinates, as the field shows it.
    QImage badgeArea(const QRect &area)
    {
        return field->grab(area.translated(badge->pos())).toImage();
    }
};

QString wordsOf(const QString &masterPassword)
{
    return PasswordFingerprint::describe(PasswordFingerprint::of(masterPassword));
}

// The symbols' own sentence, the first of the words.
QString symbolsLine(const QString &words)
{
    return words.section(QLatin1Char('\n'), 0, 0);
}

QString symbolsSentence(const QString &masterPassword)
{
    return wordsOf(masterPassword) + QLatin1Char('.');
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

// The spans whose colour the image holds.
QList<PasswordStrength::Span> spansIn(const QImage &image)
{
    QList<PasswordStrength::Span> spans;
    for (const auto span : {PasswordStrength::Hours, PasswordStrength::Days,
             PasswordStrength::Years, PasswordStrength::Centuries}) {
        if (count(image, image.rect(), FingerprintBadge::strengthColour(span).rgb()) > 0)
            spans.append(span);
    }
    return spans;
}

// How many rows of the image hold the colour.
int rowsWith(const QImage &image, const QColor &colour)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += count(image, QRect(0, y, image.width(), 1), colour.rgb()) > 0;
    return rows;
}

bool isPlain(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return true;
}

int hashIndexOf(const char *name)
{
    return int(HashCatalogue::names().indexOf(QLatin1String(name)));
}

} // namespace

Q_DECLARE_METATYPE(PasswordStrength::Span)
Q_DECLARE_METATYPE(Qt::FocusReason)

class TestFingerprintBadge : public QObject
{
    Q_OBJECT

private slots:
    void fieldKeepsItsForm();
    void showsWhenEditingEnds_data();
    void showsWhenEditingEnds();
    void showsOnlyWhenTheUserLeaves_data();
    void showsOnlyWhenTheUserLeaves();
    void makeFinishesOnlyByTheUser_data();
    void makeFinishesOnlyByTheUser();
    void seesTheTextNotTheMask();
    void paintsTheSymbols_data();
    void paintsTheSymbols();
    void emptyFieldShowsNothing();
    void outlineFollowsThePalette();
    void textStopsBeforeTheBadge();
    void clickOnBadgeGoesToTheField();
    void marksCharactersOutsideLatin1_data();
    void marksCharactersOutsideLatin1();
    void showsTheStrength_data();
    void showsTheStrength();
    void strengthIsFixedAtTheFinish();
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
    QTest::newRow("tab") << QStringLiteral("tab");
    QTest::newRow("shift+tab") << QStringLiteral("backtab");
    QTest::newRow("click elsewhere") << QStringLiteral("click");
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
    QVERIFY(fixture.endEditing(ending));
    QVERIFY(fixture.badge->isVisible());
    QCOMPARE(symbolsLine(fixture.badge->toolTip()), symbolsSentence(password));
    QCOMPARE(fixture.badge->accessibleDescription(), fixture.badge->toolTip());

    QTest::keyClick(fixture.field, Qt::Key_Backspace);
    QVERIFY(fixture.isBlank());
    QVERIFY(fixture.endEditing(ending));
    QCOMPARE(symbolsLine(fixture.badge->accessibleDescription()),
        symbolsSentence(QStringLiteral("correct hors")));

    fixture.field->selectAll();
    QTest::keyClick(fixture.field, Qt::Key_Delete);
    QVERIFY(fixture.endEditing(ending));
    QVERIFY(fixture.isBlank());
}

void TestFingerprintBadge::showsOnlyWhenTheUserLeaves_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("windowActive");
    QTest::addColumn<bool>("shown");

    QTest::newRow("tab") << Qt::TabFocusReason << true << true;
    QTest::newRow("shift+tab") << Qt::BacktabFocusReason << true << true;
    QTest::newRow("mouse") << Qt::MouseFocusReason << true << true;
    // Another window taking the focus, as one that another program raises.
    QTest::newRow("window deactivated") << Qt::ActiveWindowFocusReason << true << false;
    QTest::newRow("popup") << Qt::PopupFocusReason << true << false;
    // What the accessibility bus's GrabFocus and any other setFocus() in code give.
    QTest::newRow("other") << Qt::OtherFocusReason << true << false;
    QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true << false;
    QTest::newRow("menu bar") << Qt::MenuBarFocusReason << true << false;
    QTest::newRow("tab, window inactive") << Qt::TabFocusReason << false << false;
    QTest::newRow("mouse, window inactive") << Qt::MouseFocusReason << false << false;
}

// A program that takes the focus out of the field after every key must not see the fingerprint
// of each prefix: only the user's own Tab, Shift+Tab or click in the active window shows it.
void TestFingerprintBadge::showsOnlyWhenTheUserLeaves()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, windowActive);
    QFETCH(bool, shown);
    Fixture fixture;
    QVERIFY(fixture.show());
    QTest::keyClicks(fixture.field, QStringLiteral("correct horse"));

    if (windowActive) {
        fixture.hide->setFocus(reason);
        QVERIFY(fixture.hide->hasFocus());
    } else {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(fixture.isBlank());
        // No key or click reaches the field of an inactive window; only an event sent to it can
        // claim so.
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(fixture.field, &focusOut);
    }
    if (shown) {
        QVERIFY(fixture.badge->isVisible());
        QCOMPARE(symbolsLine(fixture.badge->accessibleDescription()),
            symbolsSentence(QStringLiteral("correct horse")));
    } else {
        QVERIFY(fixture.isBlank());
    }
}

void TestFingerprintBadge::makeFinishesOnlyByTheUser_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("shown");
    QTest::newRow("click") << QStringLiteral("click") << true;
    QTest::newRow("space") << QStringLiteral("space") << true;
    // As the AT-SPI bridge carries out another program's DoAction on the button.
    QTest::newRow("press action") << QStringLiteral("action") << false;
}

// A program that presses Make Varnik over the accessibility bus after every key the user types
// gets the password made, as a screen reader's user does, but no fingerprint of the prefix: only
// the user's own click or key on the button finishes the password.
void TestFingerprintBadge::makeFinishesOnlyByTheUser()
{
    QFETCH(QString, how);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    QFile strings(dir.filePath(QStringLiteral("varnikstrings.txt")));
    QVERIFY(strings.open(QIODevice::WriteOnly));
    strings.write("example.org\n");
    strings.close();
    MainWindow window(dir.path(), nullptr);
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    auto *make = window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"));
    auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    auto *badge = field->findChild<FingerprintBadge *>();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    tree->setCurrentIndex(tree->model()->index(0, 0));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("correct"));

    if (how == QLatin1String("click")) {
        QTest::mouseClick(make, Qt::LeftButton);
    } else if (how == QLatin1String("space")) {
        make->setFocus();
        QTest::keyClick(make, Qt::Key_Space);
    } else {
        QAccessibleActionInterface *actions
            = QAccessible::queryAccessibleInterface(make)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
    // Qt carries out the action's press a moment later, as it animates it.
    QVERIFY(QTest::qWaitFor([display] { return !display->toPlainText().isEmpty(); }));
    QTest::qWait(50);
    if (shown) {
        QVERIFY(badge->isVisible());
        QCOMPARE(symbolsLine(badge->accessibleDescription()),
            symbolsSentence(QStringLiteral("correct")));
    } else {
        QVERIFY(badge->isHidden());
        QCOMPARE(badge->toolTip(), QString());
        QCOMPARE(badge->accessibleDescription(), QString());
    }
}

// Built from the masked text, the fingerprint would tell only the password's length.
void TestFingerprintBadge::seesTheTextNotTheMask()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    QTest::keyClicks(fixture.field, QStringLiteral("s3cret"));
    QVERIFY(fixture.endEditing());
    QCOMPARE(symbolsLine(fixture.badge->toolTip()), symbolsSentence(QStringLiteral("s3cret")));
    fixture.hide->click();
    QCOMPARE(fixture.field->echoMode(), QLineEdit::Normal);
    QCOMPARE(symbolsLine(fixture.badge->toolTip()), symbolsSentence(QStringLiteral("s3cret")));
    fixture.hide->click();
    QCOMPARE(symbolsLine(fixture.badge->toolTip()), symbolsSentence(QStringLiteral("s3cret")));
}

void TestFingerprintBadge::paintsTheSymbols_data()
{
    QTest::addColumn<QString>("masterPassword");
    // yellow square, green circle, black heart
    QTest::newRow("yellow green black") << QStringLiteral("correct horse battery staple");
    // orange star, green heart, sky blue circle
    QTest::newRow("orange green sky blue") << QStringLiteral("пароль密码\U0001F511");
    // sky blue star, pink star, green cross
    QTest::newRow("sky blue pink green") << QStringLiteral("Grüße, señor!");
    // yellow moon, green star, blue cross
    QTest::newRow("yellow green blue") << QStringLiteral("Grüsse, señor!");
    // blue cross, yellow triangle, black diamond
    QTest::newRow("blue yellow black")
        << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz").repeated(8);
}

// Each symbol's place holds its colour and none of the other symbols' colours.
void TestFingerprintBadge::paintsTheSymbols()
{
    QFETCH(QString, masterPassword);
    Fixture fixture;
    QVERIFY(fixture.show());
    fixture.field->setText(masterPassword);
    QVERIFY(fixture.endEditing());
    const QImage image = fixture.field->grab().toImage();
    QCOMPARE(image.size(), fixture.field->size());

    const PasswordFingerprint::Symbols symbols = PasswordFingerprint::of(masterPassword);
    const QPoint badge = fixture.badge->pos();
    for (int i = 0; i < PasswordFingerprint::symbolCount; ++i) {
        const QRect cell = fixture.badge->symbolRect(i).translated(badge);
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
    QVERIFY(fixture.endEditing());
    QVERIFY(fixture.badge->isVisible());
    fixture.field->clear();
    QVERIFY(fixture.endEditing());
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
    QVERIFY(fixture.endEditing());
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
        // No character stands at the badge's left edge or beyond it.
        const int underBadge = fixture.field->cursorPositionAt(
            QPoint(fixture.badge->x(), fixture.field->height() / 2));
        QCOMPARE(underBadge, fixture.field->text().size());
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

void TestFingerprintBadge::marksCharactersOutsideLatin1_data()
{
    QTest::addColumn<QString>("masterPassword");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("latin-1 only") << QStringLiteral("Grüße, señor!") << QString();
    QTest::newRow("question mark typed") << QStringLiteral("why?") << QString();
    QTest::newRow("one euro sign") << QStringLiteral(
        "price 5€") << QStringLiteral("1 character outside Latin-1: it counts as \"?\".");
    QTest::newRow("cyrillic") << QStringLiteral(
        "пароль123") << QStringLiteral("6 characters outside Latin-1: each counts as \"?\".");
    // One emoji is two code units, and the derivation reads two "?".
    QTest::newRow("emoji") << QStringLiteral("key\U0001F511")
                           << QStringLiteral("2 characters outside Latin-1: each counts as \"?\".");
}

// The mark and the words show when the derivation reads part of the password as "?", and only
// then.
void TestFingerprintBadge::marksCharactersOutsideLatin1()
{
    QFETCH(QString, masterPassword);
    QFETCH(QString, sentence);
    Fixture fixture;
    QVERIFY(fixture.show());
    QVERIFY(fixture.enter(masterPassword));

    const QString words = fixture.badge->toolTip();
    QCOMPARE(fixture.badge->accessibleDescription(), words);
    QCOMPARE(symbolsLine(words), symbolsSentence(masterPassword));
    const QImage mark = fixture.badgeArea(fixture.badge->latin1MarkRect());
    if (sentence.isEmpty()) {
        QVERIFY2(!words.contains(QStringLiteral("Latin-1")), qPrintable(words));
        QVERIFY(isPlain(mark));
    } else {
        QCOMPARE(words.section(QLatin1Char('\n'), 1, 1), sentence);
        QVERIFY(!isPlain(mark));
    }
}

void TestFingerprintBadge::showsTheStrength_data()
{
    QTest::addColumn<QString>("masterPassword");
    QTest::addColumn<PasswordStrength::Span>("span");
    QTest::addColumn<QString>("strengthWords");

    QTest::newRow("common word")
        << QStringLiteral("sunshine") << PasswordStrength::Hours
        << QStringLiteral("Weak master password: one graphics card finds it within hours with "
                          "SHA-256 if one site password leaks.");
    QTest::newRow("eight random characters")
        << QStringLiteral("qH7#vL2p") << PasswordStrength::Days
        << QStringLiteral("Fair master password: one graphics card finds it within days or months "
                          "with SHA-256 if one site password leaks.");
    QTest::newRow("ten random characters")
        << QStringLiteral("qH7#vL2pXa") << PasswordStrength::Years
        << QStringLiteral("Good master password: one graphics card finds it within years or "
                          "decades with SHA-256 if one site password leaks.");
    QTest::newRow("forty random characters")
        << QStringLiteral("6F!p#2Rz@9Lq$4Wm^8Tx&1Nv*5Ks%3Hd(7Yb)0Gj") << PasswordStrength::Centuries
        << QStringLiteral("Strong master password: one graphics card needs centuries or more to "
                          "find it with SHA-256 if one site password leaks.");
}

// With SHA-256 chosen, the mark is filled a quarter further for each span, in the span's colour
// alone, and the words say the fingerprint and the span's band, nothing more.
void TestFingerprintBadge::showsTheStrength()
{
    QFETCH(QString, masterPassword);
    QFETCH(PasswordStrength::Span, span);
    QFETCH(QString, strengthWords);
    Fixture fixture;
    QVERIFY(fixture.show());
    const int sha256 = hashIndexOf("SHA-256");
    fixture.hashFunction->setCurrentIndex(sha256);
    QVERIFY(fixture.enter(masterPassword));

    const QString words = fixture.badge->toolTip();
    QCOMPARE(fixture.badge->accessibleDescription(), words);
    QCOMPARE(words, symbolsSentence(masterPassword) + QLatin1Char('\n') + strengthWords);

    const QRect markRect = fixture.badge->strengthMarkRect();
    const QImage mark = fixture.badgeArea(markRect);
    QCOMPARE(spansIn(mark), QList<PasswordStrength::Span> {span});
    // Inside the outline's top and bottom row.
    const int expectedRows = qCeil((markRect.height() - 2) * (span + 1) / 4.0);
    QCOMPARE(rowsWith(mark, FingerprintBadge::strengthColour(span)), expectedRows);
}

// The band is told for the hash function at the user's finish. Told again for each of the
// fourteen, it would narrow the guesses for one master password far more than one band does; so
// another choice in the box takes the band off the tool tip, the description and the bar, and
// only the next finish tells it, for the choice then.
void TestFingerprintBadge::strengthIsFixedAtTheFinish()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    const QString masterPassword = QStringLiteral("qH7#vL2pX");
    const PasswordStrength strength = PasswordStrength::estimate(masterPassword);
    const int md4 = hashIndexOf("MD4");
    const int whirlpool = hashIndexOf("WHIRLPOOL");
    const auto spanWith
        = [&](int index) { return PasswordStrength::spanOf(strength.secondsToFind(index)); };
    QVERIFY(spanWith(md4) != spanWith(whirlpool));
    const auto tells = [&fixture](const QString &expected) {
        const QString words = fixture.badge->toolTip();
        return fixture.badge->accessibleDescription() == words && words == expected;
    };
    const QString symbols = symbolsSentence(masterPassword);

    fixture.hashFunction->setCurrentIndex(md4);
    QVERIFY(fixture.enter(masterPassword));
    QVERIFY(tells(symbols + QLatin1Char('\n') + strength.describe(md4) + QLatin1Char('.')));
    QCOMPARE(spansIn(fixture.badgeArea(fixture.badge->strengthMarkRect())),
        QList<PasswordStrength::Span> {spanWith(md4)});

    // Cycled through every function and back to the first: the band stays off.
    for (int index = 0; index < HashCatalogue::count(); ++index) {
        fixture.hashFunction->setCurrentIndex(index);
        QVERIFY2(tells(symbols), qPrintable(fixture.badge->toolTip()));
        QVERIFY(fixture.badge->isVisible());
        QVERIFY(isPlain(fixture.badgeArea(fixture.badge->strengthMarkRect())));
    }
    fixture.hashFunction->setCurrentIndex(md4);
    QVERIFY(tells(symbols));
    QVERIFY(isPlain(fixture.badgeArea(fixture.badge->strengthMarkRect())));

    fixture.hashFunction->setCurrentIndex(whirlpool);
    QVERIFY(fixture.endEditing());
    QVERIFY(tells(symbols + QLatin1Char('\n') + strength.describe(whirlpool) + QLatin1Char('.')));
    QCOMPARE(spansIn(fixture.badgeArea(fixture.badge->strengthMarkRect())),
        QList<PasswordStrength::Span> {spanWith(whirlpool)});

    fixture.field->clear();
    fixture.hashFunction->setCurrentIndex(md4);
    QVERIFY(fixture.isBlank());
}

QTEST_MAIN(TestFingerprintBadge)
#include "tst_fingerprintbadge.moc"
