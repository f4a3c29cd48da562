// Text typed into the tree's in-place editor and not yet confirmed: every command that acts on the
// tree, its file or the current text stores it first, exactly as leaving the editor does, so that
// the tree, the derived password and the saved file all show it.
#include "core/derivation.h"
#include "gui/charactersetsettings.h"
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
const QString stringsName = QStringLiteral("varnikstrings.txt");
const QByteArray initial("mail\n    work\nbank\n");
// Typed over "bank", the second top-level node.
const QString typed = QStringLiteral("bank 2019");
const QString masterPassword = QStringLiteral("correct horse");

enum class Command {
    SaveKeys,
    SaveMenuClick,
    InsertRowKeys,
    InsertRowMenuKeys,
    InsertRowMenuClick,
    InsertChildKeys,
    InsertChildPopupKeys,
    InsertChildPopupClick,
    RemoveRowKeysThenUndo,
    RemoveRowMenuClickThenUndo,
    MakeVarnikClick,
    CopyClick,
    Copy8Click,
    StringsMenuKeys,
    StringsMenuClick,
    PopupMenuKeys,
    PopupMenuClick,
    EscapeInEditor,
};

// A title of the menu bar clicked, then one of its entries.
void clickMenuEntry(WindowFixture &f, const char *menuName, const char *actionName)
{
    QMenuBar *bar = f.window.menuBar();
    auto *menu = f.window.findChild<QMenu *>(QLatin1String(menuName));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QVERIFY(QTest::qWaitFor([menu] { return menuShown(menu); }));
    QTest::mouseClick(
        menu, Qt::LeftButton, {}, menu->actionGeometry(f.action(actionName)).center());
}

// A right click below the last row, where no node is, so that the current one stays.
void rightClickBelowRows(WindowFixture &f)
{
    const QPoint point(f.tree->viewport()->width() / 2, f.tree->viewport()->height() - 4);
    QVERIFY(!f.tree->indexAt(point).isValid());
    f.rightClick(f.tree->viewport(), point);
}

void clickButton(WindowFixture &f, const char *name)
{
    QTest::mouseClick(f.window.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
}

void run(WindowFixture &f, Command command)
{
    switch (command) {
    case Command::SaveKeys:
        f.key(Qt::Key_S, Qt::ControlModifier);
        break;
    case Command::SaveMenuClick:
        clickMenuEntry(f, "fileMenu", "saveStringsAction");
        break;
    case Command::InsertRowKeys:
        QTest::keySequence(f.keyTarget(), QKeySequence(QStringLiteral("Ctrl+I, R")));
        break;
    case Command::InsertRowMenuKeys:
        // Insert Row is the menu's first entry.
        f.key(Qt::Key_S, Qt::AltModifier);
        f.key(Qt::Key_Return);
        break;
    case Command::InsertRowMenuClick:
        clickMenuEntry(f, "actionsMenu", "insertRowAction");
        break;
    case Command::InsertChildKeys:
        f.key(Qt::Key_N, Qt::ControlModifier);
        break;
    case Command::InsertChildPopupKeys:
        // Down until Insert Child is active: a menu that opens under the mouse pointer starts
        // from the entry there.
        whenMenuShows([&f](QMenu *menu) {
            for (int tries = 0; tries < int(menu->actions().size())
                 && menu->activeAction() != f.action("insertChildAction");
                 ++tries)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        f.key(Qt::Key_F10, Qt::ShiftModifier);
        break;
    case Command::InsertChildPopupClick:
        whenMenuShows([&f](QMenu *menu) {
            QTest::mouseClick(menu, Qt::LeftButton, {},
                menu->actionGeometry(f.action("insertChildAction")).center());
        });
        rightClickBelowRows(f);
        break;
    case Command::RemoveRowKeysThenUndo:
        QTest::keySequence(f.keyTarget(), QKeySequence(QStringLiteral("Ctrl+R, R")));
        QCOMPARE(dumpTree(f.model), QStringLiteral("mail{work}"));
        f.key(QKeySequence::Undo);
        break;
    case Command::RemoveRowMenuClickThenUndo:
        clickMenuEntry(f, "actionsMenu", "removeRowAction");
        QCOMPARE(dumpTree(f.model), QStringLiteral("mail{work}"));
        f.key(QKeySequence::Undo);
        break;
    case Command::MakeVarnikClick:
        clickButton(f, "qpbMakeVarnik");
        break;
    case Command::CopyClick:
        clickButton(f, "qpbCopy");
        break;
    case Command::Copy8Click:
        clickButton(f, "qpbCopy8");
        break;
    case Command::StringsMenuKeys:
        f.key(Qt::Key_S, Qt::AltModifier);
        QVERIFY(QApplication::activePopupWidget());
        // The first Escape closes the menu, the second leaves the menu bar.
        f.key(Qt::Key_Escape);
        f.key(Qt::Key_Escape);
        break;
    case Command::StringsMenuClick: {
        QMenuBar *bar = f.window.menuBar();
        auto *menu = f.window.findChild<QMenu *>(QStringLiteral("actionsMenu"));
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QVERIFY(QTest::qWaitFor([menu] { return menuShown(menu); }));
        QTest::keyClick(menu, Qt::Key_Escape);
        break;
    }
    case Command::PopupMenuKeys:
        whenMenuShows([](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        f.key(Qt::Key_F10, Qt::ShiftModifier);
        break;
    case Command::PopupMenuClick:
        whenMenuShows([](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        rightClickBelowRows(f);
        break;
    case Command::EscapeInEditor:
        f.key(Qt::Key_Escape);
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Command)

class TestOpenEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void commandStoresTypedText_data();
    void commandStoresTypedText();
    void historyStoresTypedTextFirst();
};

void TestOpenEditor::init()
{
    // What Qt says when an editor is closed that the view no longer knows.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("closeEditor")));
}

void TestOpenEditor::commandStoresTypedText_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("treeAfter");
    QTest::addColumn<QString>("secondNode");

    const QString kept = QStringLiteral("mail{work},bank 2019");
    const QString withRow = QStringLiteral("mail{work},bank 2019,[No data]");
    const QString withChild = QStringLiteral("mail{work},bank 2019{[No data]}");
    QTest::newRow("Save Strings, Ctrl+S") << Command::SaveKeys << kept << typed;
    QTest::newRow("Save Strings, File menu by mouse") << Command::SaveMenuClick << kept << typed;
    QTest::newRow("Insert Row, Ctrl+I R") << Command::InsertRowKeys << withRow << typed;
    QTest::newRow("Insert Row, Alt+S Return") << Command::InsertRowMenuKeys << withRow << typed;
    QTest::newRow("Insert Row, Strings menu by mouse")
        << Command::InsertRowMenuClick << withRow << typed;
    QTest::newRow("Insert Child, Ctrl+N") << Command::InsertChildKeys << withChild << typed;
    QTest::newRow("Insert Child, Shift+F10 menu")
        << Command::InsertChildPopupKeys << withChild << typed;
    QTest::newRow("Insert Child, right-click menu")
        << Command::InsertChildPopupClick << withChild << typed;
    QTest::newRow("Remove Row, Ctrl+R R, then Undo")
        << Command::RemoveRowKeysThenUndo << kept << typed;
    QTest::newRow("Remove Row, Strings menu by mouse, then Undo")
        << Command::RemoveRowMenuClickThenUndo << kept << typed;
    QTest::newRow("Make Varnik, click") << Command::MakeVarnikClick << kept << typed;
    QTest::newRow("Copy, click") << Command::CopyClick << kept << typed;
    QTest::newRow("Copy first 8 Chars, click") << Command::Copy8Click << kept << typed;
    QTest::newRow("Strings menu opened and closed, Alt+S")
        << Command::StringsMenuKeys << kept << typed;
    QTest::newRow("Strings menu opened and closed, by mouse")
        << Command::StringsMenuClick << kept << typed;
    QTest::newRow("context menu opened and closed, Shift+F10")
        << Command::PopupMenuKeys << kept << typed;
    QTest::newRow("context menu opened and closed, right click")
        << Command::PopupMenuClick << kept << typed;
    QTest::newRow("Escape in the editor still cancels")
        << Command::EscapeInEditor << QStringLiteral("mail{work},bank") << QStringLiteral("bank");
}

// F2 on "bank", a new text typed, and the command given with the editor still open. Then the
// tree, Make Varnik and the saved file show the text, and nothing is left unsaved.
void TestOpenEditor::commandStoresTypedText()
{
    QFETCH(Command, command);
    QFETCH(QString, treeAfter);
    QFETCH(QString, secondNode);

    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    QVERIFY(writeAll(path, initial));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    // Each "Strings saved" box records the file as it is while the box is up.
    QByteArrayList filesWhenReported;
    int questions = 0;
    ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box->windowTitle() == QLatin1String("Unsaved Strings")) {
            ++questions;
            box->button(QMessageBox::Discard)->click();
            return;
        }
        if (box->windowTitle() == QLatin1String("Strings saved"))
            filesWhenReported << readAll(path);
        box->button(QMessageBox::Ok)->click();
    });
    auto *password = f.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    password->setText(masterPassword);
    f.setCurrent(f.at({1}));
    QVERIFY(f.startTyping(typed));

    run(f, command);
    if (QTest::currentTestFailed())
        return;
    // Insert Child opens the new child's editor, where Escape keeps "[No data]".
    if (command == Command::InsertChildKeys || command == Command::InsertChildPopupKeys
        || command == Command::InsertChildPopupClick) {
        // A desktop makes the window active again once a menu closes; the offscreen platform
        // does so only when asked, which keyTarget does.
        QVERIFY(QTest::qWaitFor([&f] {
            f.keyTarget();
            return f.editorHasFocus();
        }));
        QCOMPARE(f.openEditor()->text(), QStringLiteral("[No data]"));
        f.key(Qt::Key_Escape);
    }
    QVERIFY(QTest::qWaitFor([&f] { return !f.openEditor(); }));
    QCOMPARE(dumpTree(f.model), treeAfter);

    f.setCurrent(f.at({1}));
    clickButton(f, "qpbMakeVarnik");
    const QString expected = f.derivedPassword(secondNode, masterPassword);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(f.shownPassword(), expected);

    f.key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!filesWhenReported.isEmpty());
    QCOMPARE(filesWhenReported.last(), f.saved());
    for (const QByteArray &file : std::as_const(filesWhenReported))
        QVERIFY2(file.contains("\n" + secondNode.toLatin1() + "\n"), file.constData());
    QVERIFY(f.window.close());
    QCOMPARE(questions, 0);
}

// Undo and Redo with the editor open act on the history as it is once the typed text is stored:
// Undo takes that text back, and Redo finds the steps after it cut off. Neither has a key that
// reaches it while the editor has the focus, where the keys undo the typing, so the actions are
// triggered as any other way of reaching them would.
void TestOpenEditor::historyStoresTypedTextFirst()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(stringsName), initial));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    QAction *undo = f.action("undoAction");
    QAction *redo = f.action("redoAction");
    f.setCurrent(f.at({1}));
    f.key(Qt::Key_N, Qt::ControlModifier);

    QVERIFY(f.startTyping(QStringLiteral("card")));
    undo->trigger();
    QVERIFY(QTest::qWaitFor([&f] { return !f.openEditor(); }));
    QCOMPARE(dumpTree(f.model), QStringLiteral("mail{work},bank{[No data]}"));
    redo->trigger();
    QCOMPARE(dumpTree(f.model), QStringLiteral("mail{work},bank{card}"));

    undo->trigger();
    QVERIFY(redo->isEnabled());
    QVERIFY(f.startTyping(QStringLiteral("visa")));
    redo->trigger();
    QVERIFY(QTest::qWaitFor([&f] { return !f.openEditor(); }));
    QCOMPARE(dumpTree(f.model), QStringLiteral("mail{work},bank{visa}"));
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QCOMPARE(dumpTree(f.model), QStringLiteral("mail{work},bank{[No data]}"));
}

QTEST_MAIN(TestOpenEditor)
#include "tst_openeditor.moc"
