// What the copy commands leave on the clipboard: a secret copy is cleared after the delay when the
// user asks for it, and at quit, but only while the clipboard still holds that copy.
#include "gui/clipboard.h"
#include "gui/passworddisplay.h"
#include "memoryscan.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>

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

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
