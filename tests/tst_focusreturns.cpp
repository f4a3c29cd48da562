// A menu, a dialog or a message box opened in the middle of an edit gives the keyboard focus back
// when it closes, so that the next keys reach the tree again.
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QDialog>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {
enum class Opening { Keys, Click };
}
Q_DECLARE_METATYPE(Opening)

namespace {
// Keys as the platform delivers them: to the open popup, else to the focus widget, else, when the
// focus is nowhere, to the window itself, where they do nothing.
void press(WindowFixture &f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(f.window.windowHandle(), key, modifiers);
}

// The offscreen platform leaves a closed popup or dialog the active window, where a desktop
// activates the main window again; the window then gives the focus to the widget it last had.
void reactivate(WindowFixture &f)
{
    if (QApplication::activeWindow() == &f.window)
        return;
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
}
} // namespace

class TestFocusReturns : public QObject
{
    Q_OBJECT

private slots:
    void afterMenu_data();
    void afterMenu();
    void afterDialogOrBox_data();
    void afterDialogOrBox();
};

void TestFocusReturns::afterMenu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<Opening>("opening");
    QTest::addColumn<Qt::Key>("mnemonic");

    const struct
    {
        const char *name;
        Qt::Key mnemonic;
    } menus[] = {{"fileMenu", Qt::Key_F}, {"actionsMenu", Qt::Key_S}, {"menuOptions", Qt::Key_O},
        {"menuHelp", Qt::Key_H}};
    for (const auto &menu : menus) {
        QTest::addRow("%s by keys", menu.name)
            << QString::fromLatin1(menu.name) << Opening::Keys << menu.mnemonic;
        QTest::addRow("%s by mouse", menu.name)
            << QString::fromLatin1(menu.name) << Opening::Click << menu.mnemonic;
    }
}

// The steps of a user who opens a menu while typing a string, closes it and the editor with
// Escape, and edits the next string.
void TestFocusReturns::afterMenu()
{
    QFETCH(QString, menu);
    QFETCH(Opening, opening);
    QFETCH(Qt::Key, mnemonic);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "alpha\nbeta\ngamma\n"));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0}));
    QVERIFY(f.startTyping(QStringLiteral("typed")));

    auto *opened = f.window.findChild<QMenu *>(menu);
    if (opening == Opening::Keys) {
        press(f, mnemonic, Qt::AltModifier);
    } else {
        QMenuBar *bar = f.window.menuBar();
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(opened->menuAction()).center());
    }
    QVERIFY(QTest::qWaitFor([opened] { return menuShown(opened); }));
    press(f, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([opened] { return !opened->isVisible(); }));
    // The menu bar, left active by the keys, lets go of them at the second Escape.
    reactivate(f);
    press(f, Qt::Key_Escape);
    QTRY_VERIFY(QApplication::focusWidget() == f.tree);

    press(f, Qt::Key_Down);
    press(f, Qt::Key_F2);
    QTRY_VERIFY(f.editorHasFocus());
    press(f, Qt::Key_A, Qt::ControlModifier);
    press(f, Qt::Key_X);
    press(f, Qt::Key_Return);
    QTRY_COMPARE(f.at({1}).data().toString(), QStringLiteral("x"));
    QCOMPARE(QApplication::focusWidget(), f.tree);
}

void TestFocusReturns::afterDialogOrBox_data()
{
    QTest::addColumn<QString>("action");

    QTest::newRow("character set dialog") << QStringLiteral("characterSetOptionsAction");
    QTest::newRow("about box") << QStringLiteral("actionAbout");
    QTest::newRow("settings saved box") << QStringLiteral("actionSaveSettings");
}

// A command with a window of its own, run while a string is being typed: once that window
// closes, the next keys edit the tree.
void TestFocusReturns::afterDialogOrBox()
{
    QFETCH(QString, action);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "alpha\nbeta\ngamma\n"));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0}));
    QVERIFY(f.startTyping(QStringLiteral("typed")));
    {
        ModalWatcher watcher;
        f.window.findChild<QAction *>(action)->trigger();
        QCOMPARE(watcher.boxes.size() + watcher.otherDialogs, 1);
    }
    QCOMPARE(f.at({0}).data().toString(), QStringLiteral("typed"));
    reactivate(f);
    QTRY_VERIFY(QApplication::focusWidget() == f.tree);

    press(f, Qt::Key_Down);
    press(f, Qt::Key_F2);
    QTRY_VERIFY(f.editorHasFocus());
    press(f, Qt::Key_A, Qt::ControlModifier);
    press(f, Qt::Key_X);
    press(f, Qt::Key_Return);
    QTRY_COMPARE(f.at({1}).data().toString(), QStringLiteral("x"));
}

QTEST_MAIN(TestFocusReturns)
#include "tst_focusreturns.moc"
