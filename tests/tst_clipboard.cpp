// What the copy commands leave on the clipboard: a secret copy is cleared after the delay when the
// user asks for it, and at quit, but only while the clipboard still holds that copy.
#include "core/textwipe.h"
#include "gui/clipboard.h"
#include "gui/passworddisplay.h"
#include "memoryscan.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <array>

namespace {
constexpr std::chrono::milliseconds delay(300);
const QString secret = QStringLiteral("Kq7#pL2!xZ");
const QString other = QStringLiteral("another program's text");

QString clipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// Runs the steps in order: "on" and "off" set the option, "copy" copies the secret through the
// class, "display" copies it with the password display's own copy command, "other" puts another
// program's text on the clipboard.
void run(Clipboard &clipboard, PasswordDisplay &display, const QStringList &steps)
{
    for (const QString &step : steps) {
        if (step == QLatin1String("on") || step == QLatin1String("off")) {
            clipboard.setClearAfterDelay(step == QLatin1String("on"));
        } else if (step == QLatin1String("copy")) {
            clipboard.copySecret(secret);
        } else if (step == QLatin1String("display")) {
            display.setPlainText(secret);
            display.selectAll();
            display.copy();
        } else if (step == QLatin1String("other")) {
            QGuiApplication::clipboard()->setText(other);
        } else {
            QFAIL(qPrintable(step));
        }
    }
}
// A password that this test never holds in plain form outside the clipboard's own copy.
const FlippedText flippedSecret("Zr8!vQ3#mK6$wP1%tY4&");
// Passwords that only the display holds, one for each case: a case that leaves its password
// behind must not spoil the next.
const std::array<FlippedText, 2> flippedShown {
    FlippedText("Hb5@nR9^cW2*jT7(uF3)"), FlippedText("Gd4!mS8#bX1$kV6%yE2&")};
} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void clearAfterDelay_data();
    void clearAfterDelay();
    void eachCopyGetsItsFullDelay();
    void clearAtQuit_data();
    void clearAtQuit();
    void releasedCopyIsWiped_data();
    void releasedCopyIsWiped();
    void releasedDisplayIsWiped_data();
    void releasedDisplayIsWiped();
    void deletedPasswordStaysDeleted();
};

void TestClipboard::init()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before the test"));
}

void TestClipboard::clearAfterDelay_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("after");

    QTest::newRow("copy, still there") << QStringList {"on", "copy"} << QString();
    QTest::newRow("display's copy, still there") << QStringList {"on", "display"} << QString();
    QTest::newRow("another program copied since") << QStringList {"on", "copy", "other"} << other;
    QTest::newRow("option off") << QStringList {"copy"} << secret;
    QTest::newRow("option turned off after the copy")
        << QStringList {"on", "copy", "off"} << secret;
    QTest::newRow("option turned on after the copy") << QStringList {"copy", "on"} << secret;
}

void TestClipboard::clearAfterDelay()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, after);

    Clipboard clipboard(delay);
    PasswordDisplay display;
    run(clipboard, display, steps);
    const QString copied = clipboardText();
    QVERIFY(!copied.isEmpty());
    // Nothing goes before its time.
    QTest::qWait(delay.count() / 3);
    QCOMPARE(clipboardText(), copied);
    if (after.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(clipboardText().isEmpty(), 5000);
    else
        QTest::qWait(delay.count() * 3);
    QCOMPARE(clipboardText(), after);
}

// A second copy within the delay stays its full delay, not the rest of the first one's.
void TestClipboard::eachCopyGetsItsFullDelay()
{
    Clipboard clipboard(delay);
    clipboard.setClearAfterDelay(true);
    clipboard.copySecret(QStringLiteral("first"));
    QTest::qWait(delay.count() * 2 / 3);
    clipboard.copySecret(secret);
    QTest::qWait(delay.count() * 2 / 3);
    QCOMPARE(clipboardText(), secret);
    QTRY_VERIFY_WITH_TIMEOUT(clipboardText().isEmpty(), 5000);
}

void TestClipboard::clearAtQuit_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("after");

    QTest::newRow("copy still there") << QStringList {"copy"} << QString();
    QTest::newRow("display's copy still there") << QStringList {"display"} << QString();
    QTest::newRow("another program copied since") << QStringList {"copy", "other"} << other;
    QTest::newRow("nothing copied") << QStringList() << QStringLiteral("before the test");
}

// The event loop ends as the program's does, through quit().
void TestClipboard::clearAtQuit()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, after);

    Clipboard clipboard;
    PasswordDisplay display;
    run(clipboard, display, steps);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(clipboardText(), after);
}

void TestClipboard::releasedCopyIsWiped_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<bool>("pasted");

    QTest::newRow("another program copies") << "other" << false;
    QTest::newRow("pasted, then another program copies") << "other" << true;
    QTest::newRow("cleared by the program") << "clear" << false;
}

// Once the clipboard lets go of the last copied password, whoever took the clipboard from it, no
// copy of it stays behind in the program's memory: freed memory keeps its bytes, and a later
// crash report, swap or reader of the memory would find them.
void TestClipboard::releasedCopyIsWiped()
{
#if defined(Q_OS_LINUX)
    QFETCH(QString, release);
    QFETCH(bool, pasted);
    Clipboard clipboard;
    MemoryScan scan(flippedSecret);
    QVERIFY(!scan.findsText());
    clipboard.copySecret(flippedSecret.text());
    // The scan finds the copy while the clipboard holds it.
    QVERIFY(scan.findsText());
    if (pasted)
        QCOMPARE(clipboardText().size(), flippedSecret.size());

    if (release == QLatin1String("other"))
        QGuiApplication::clipboard()->setText(other);
    else
        clipboard.clearOwnCopies();
    const bool leftBehind = scan.findsText();
    QCOMPARE(clipboardText(), release == QLatin1String("other") ? other : QString());
    QVERIFY(!leftBehind);
#else
    QSKIP("reads the process's memory through /proc");
#endif
}

void TestClipboard::releasedDisplayIsWiped_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<int>("password");

    QTest::newRow("cleared") << "clear" << 0;
    QTest::newRow("destroyed with the window") << "destroy" << 1;
}

// Once the display lets go of a password, cleared after a copy or closed with the window, no copy
// of it stays behind in the program's memory: neither its document's text nor what laying it out
// and painting it made of it.
void TestClipboard::releasedDisplayIsWiped()
{
#if defined(Q_OS_LINUX)
    QFETCH(QString, release);
    QFETCH(int, password);
    const FlippedText &shown = flippedShown.at(std::size_t(password));
    MemoryScan scan(shown);
    QVERIFY(!scan.findsText());
    auto display = std::make_unique<PasswordDisplay>();
    display->show();
    QVERIFY(QTest::qWaitForWindowExposed(display.get()));
    QString text = shown.text();
    display->insertPlainText(text);
    TextWipe::wipe(text);
    // Laid out, painted and selected, as before a copy.
    display->selectAll();
    display->repaint();
    QCoreApplication::processEvents();
    // The scan finds the password while the display shows it.
    QVERIFY(scan.findsText());

    if (release == QLatin1String("destroy")) {
        display.reset();
    } else {
        display->clear();
        display->repaint();
    }
    QCoreApplication::processEvents();
    // Qt frees the document's text and the copy that laying out a line takes of it without
    // overwriting them, and no public call reaches either buffer.
    QEXPECT_FAIL("", "Qt frees the display's text without overwriting it", Abort);
    QVERIFY(!scan.findsText());
#else
    QSKIP("reads the process's memory through /proc");
#endif
}

// The display keeps no history: a password the user deleted in it does not come back with the
// undo key, and no earlier text is kept for it.
void TestClipboard::deletedPasswordStaysDeleted()
{
    PasswordDisplay display;
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    display.setFocus();
    display.insertPlainText(secret);
    display.selectAll();
    QTest::keyClick(&display, Qt::Key_Delete);
    QVERIFY(display.plainText().isEmpty());
    QTest::keySequence(&display, QKeySequence::Undo);
    QCOMPARE(display.plainText(), QString());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
