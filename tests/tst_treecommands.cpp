// The tree editing commands of the main window, and saving the tree without ever losing the old
// file.
#include "gui/mainwindow.h"
#include "modalwatcher.h"
#include "readonlydirectory.h"
#include "scratchmount.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cerrno>

namespace {
// The window with the tree's four commands at hand.
struct Fixture : WindowFixture
{
    // The base class builds the window first, so the actions can be looked up by name in the
    // member initialisers.
    explicit Fixture(const QString &directory)
        : WindowFixture(directory)
        , insertRow(action("insertRowAction"))
        , removeRow(action("removeRowAction"))
        , insertChild(action("insertChildAction"))
        , saveStrings(action("saveStringsAction"))
    {
    }

    // Needs a current node, as removeRow does, and is disabled without one. The other two are
    // enabled even on an empty tree.
    QAction *insertRow;
    QAction *removeRow;
    QAction *insertChild;
    QAction *saveStrings;
};

// How a node becomes current.
enum class Reach { Tab, ArrowKey, Click, InsertChild };
// How the tree's context menu is asked for.
enum class MenuRequest { MenuKey, ShiftF10, RightClick };
} // namespace

// The data columns carry these enums through Qt's meta-type system; the macro has to stand outside
// the namespace.
Q_DECLARE_METATYPE(Reach)
Q_DECLARE_METATYPE(MenuRequest)

class TestTreeCommands : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each of these slots as a test, except those ending in _data: they fill the table
    // for the test of the same name, which then runs once per row.
    void startWithoutFile();
    void shortcuts();
    void editTriggers();
    void insertChildGoesFirst();
    void insertRowFollowsCurrent();
    void removeRowTakesSubtree();
    void commandsFollowCurrentNode_data();
    void commandsFollowCurrentNode();
    void contextMenuPosition_data();
    void contextMenuPosition();
    void saveWritesFile();
    void saveEmptyTree();
    void saveFailures_data();
    void saveFailures();
    void saveOnFullDisk();
    void editedTreeSurvivesRestart();
};

// With no file in the directory the tree starts empty. The test goes from no node to one and back,
// checking at each step which commands are enabled.
void TestTreeCommands::startWithoutFile()
{
    QTemporaryDir dir;
    Fixture f(dir.path());
    QVERIFY(!f.insertRow->isEnabled());
    QVERIFY(!f.removeRow->isEnabled());
    QVERIFY(f.insertChild->isEnabled());
    QVERIFY(f.saveStrings->isEnabled());

    // With no current node the child goes in at the top level and becomes current, which is what
    // enables Insert Row and Remove Row below.
    f.insertChild->trigger();
    QCOMPARE(dumpTree(f.model), QStringLiteral("[No data]"));
    QCOMPARE(f.current(), f.model->index(0, 0));
    // Qt keeps the current index and the selection apart, so both are checked. The selection holds
    // the view's indexes, so the model's index goes through shown() before it is compared.
    QCOMPARE(f.tree->selectionModel()->selectedIndexes(),
        QModelIndexList {f.shown(f.model->index(0, 0))});
    QVERIFY(f.insertRow->isEnabled());
    QVERIFY(f.removeRow->isEnabled());
    QCOMPARE(f.model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Strings"));

    f.removeRow->trigger();
    QCOMPARE(f.model->rowCount(), 0);
    QVERIFY(!f.current().isValid());
    QVERIFY(!f.insertRow->isEnabled());
}

void TestTreeCommands::shortcuts()
{
    QTemporaryDir dir;
    Fixture f(dir.path());
    // Shortcuts only fire in an active window, so the keys must wait for this.
    QVERIFY(f.showActive());
    f.tree->setFocus();

    QTest::keyClick(f.tree, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(dumpTree(f.model), QStringLiteral("[No data]"));
    QVERIFY(f.model->setData(f.model->index(0, 0), QStringLiteral("first")));

    QTest::keyClick(f.tree, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(f.tree, Qt::Key_R);
    QCOMPARE(dumpTree(f.model), QStringLiteral("first,[No data]"));
    // Insert Row leaves "first" current, so the removal that follows takes "first" and not the new
    // row.
    QCOMPARE(f.current(), f.model->index(0, 0));

    QTest::keyClick(f.tree, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(f.tree, Qt::Key_R);
    QCOMPARE(dumpTree(f.model), QStringLiteral("[No data]"));
}

// F2 opens the editor on the current node; a double click must not.
void TestTreeCommands::editTriggers()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "alpha\nbeta\n"));
    Fixture f(dir.path());
    QVERIFY(f.showActive());
    const QModelIndex beta = f.model->index(1, 0);
    const QPoint centre = f.tree->visualRect(f.shown(beta)).center();

    QTest::mouseDClick(f.tree->viewport(), Qt::LeftButton, {}, centre);
    // An item view makes its editors children of the viewport, so finding no line edit there means
    // that no editing began.
    QVERIFY(!f.tree->viewport()->findChild<QLineEdit *>());

    f.setCurrent(beta);
    f.tree->setFocus();
    QTest::keyClick(f.tree, Qt::Key_F2);
    auto *editor = f.tree->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The typed text must replace "beta", not be added to it. The white space typed around "gamma"
    // does not reach the tree.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("  gamma\t "));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(dumpTree(f.model), QStringLiteral("alpha,gamma"));
}

// Insert Child puts the new node at row 0 of the current one, before "a" and "b", and makes it
// current.
void TestTreeCommands::insertChildGoesFirst()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "P\n    a\n    b\nQ\n"));
    Fixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.model->index(0, 0));
    f.insertChild->trigger();
    QCOMPARE(dumpTree(f.model), QStringLiteral("P{[No data],a,b},Q"));
    const QModelIndex parent = f.model->index(0, 0);
    QCOMPARE(f.current(), f.model->index(0, 0, parent));
    QCOMPARE(f.tree->selectionModel()->selectedIndexes().size(), 1);
    // The parent has to be expanded, or the new current node would be out of sight.
    QVERIFY(f.tree->isExpanded(f.shown(parent)));
}

// The new row goes directly below the current one: "a" is at row 0 of P, so the placeholder lands
// at row 1 and "b" moves to row 2.
void TestTreeCommands::insertRowFollowsCurrent()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "P\n    a\n    b\nQ\n"));
    Fixture f(dir.path());
    const QModelIndex a = f.model->index(0, 0, f.model->index(0, 0));
    f.setCurrent(a);
    f.insertRow->trigger();
    QCOMPARE(dumpTree(f.model), QStringLiteral("P{a,[No data],b},Q"));
    // Asked of the window again rather than read from the index above, because a plain QModelIndex
    // is not kept up to date when rows are inserted.
    QCOMPARE(f.current().data().toString(), QStringLiteral("a"));
    QCOMPARE(f.tree->selectionModel()->selectedIndexes(), QModelIndexList {f.shown(f.current())});
}

// Removing P takes "a", "deep" and "b" with it and leaves Q. The empty list of boxes shows that no
// question is asked first.
void TestTreeCommands::removeRowTakesSubtree()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(
        dir.filePath(QStringLiteral("varnikstrings.txt")), "P\n    a\n        deep\n    b\nQ\n"));
    Fixture f(dir.path());
    // Created before the command, so that a box opened while it runs is recorded.
    ModalWatcher watcher;
    f.setCurrent(f.model->index(0, 0));
    f.removeRow->trigger();
    QCOMPARE(dumpTree(f.model), QStringLiteral("Q"));
    QVERIFY(watcher.boxes.isEmpty());
}

// What is left after the removal tells which node was current: "bank" means that "mail" went with
// its child, and "mail{work}" means that "bank" went.
void TestTreeCommands::commandsFollowCurrentNode_data()
{
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<QString>("afterRemoval");
    // Tab and the first arrow key make the first node current without selecting it.
    QTest::newRow("Tab into the tree") << Reach::Tab << QStringLiteral("bank");
    QTest::newRow("arrow key") << Reach::ArrowKey << QStringLiteral("bank");
    QTest::newRow("click") << Reach::Click << QStringLiteral("mail{work}");
    // The inserted node is itself the one removed, so the tree ends as it was loaded.
    QTest::newRow("Insert Child") << Reach::InsertChild << QStringLiteral("mail{work},bank");
}

// However a node becomes current, Insert Row and Remove Row are enabled at once, and Ctrl+R,R
// removes that node.
void TestTreeCommands::commandsFollowCurrentNode()
{
    QFETCH(Reach, reach);
    QFETCH(QString, afterRemoval);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "mail\n    work\nbank\n"));
    Fixture f(dir.path());
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto *password = f.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    // The focus starts outside the tree, so each case begins without a current node; the two
    // checks below make sure of it.
    password->setFocus();
    QVERIFY(!f.current().isValid());
    QVERIFY(!f.removeRow->isEnabled());

    switch (reach) {
    case Reach::Tab:
        // The focus may arrive late, and Tab has to be pressed from the password field, from which
        // it must lead straight to the tree.
        QVERIFY(QTest::qWaitFor([password] { return password->hasFocus(); }));
        f.key(Qt::Key_Tab);
        QVERIFY(f.tree->hasFocus());
        break;
    case Reach::ArrowKey: {
        // A click where no node is gives the tree the focus and no current node.
        QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {},
            QPoint(f.tree->viewport()->width() / 2, f.tree->viewport()->height() - 4));
        QVERIFY(f.tree->hasFocus());
        QVERIFY(!f.current().isValid());
        f.key(Qt::Key_Down);
        break;
    }
    case Reach::Click:
        QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {},
            f.tree->visualRect(f.shown(f.at({1}))).center());
        break;
    case Reach::InsertChild:
        // A tree view that gets the focus by keyboard may make its first node current by itself.
        // The mouse reason prevents that, so here only Insert Child can do it.
        f.tree->setFocus(Qt::MouseFocusReason);
        f.key(Qt::Key_N, Qt::ControlModifier);
        break;
    }
    QVERIFY(f.current().isValid());
    QVERIFY(f.insertRow->isEnabled());
    QVERIFY(f.removeRow->isEnabled());

    QTest::keySequence(f.keyTarget(), QKeySequence(QStringLiteral("Ctrl+R, R")));
    QCOMPARE(dumpTree(f.model), afterRemoval);
}

// The current node is given as a path of rows: {0, 0, 0} is "old" in "work" in "mail", {2} is
// "shop", and an empty path means no current node.
void TestTreeCommands::contextMenuPosition_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<MenuRequest>("request");

    const QByteArray file("mail\n    work\n        old\nbank\nshop\n");
    QTest::newRow("menu key, top-level node") << file << QList<int> {2} << MenuRequest::MenuKey;
    QTest::newRow("Shift+F10, top-level node") << file << QList<int> {1} << MenuRequest::ShiftF10;
    QTest::newRow("menu key, node in a collapsed parent")
        << file << QList<int> {0, 0, 0} << MenuRequest::MenuKey;
    QTest::newRow("menu key, no node") << QByteArray() << QList<int>() << MenuRequest::MenuKey;
    QTest::newRow("Shift+F10, no node") << QByteArray() << QList<int>() << MenuRequest::ShiftF10;
    QTest::newRow("right click") << file << QList<int> {0} << MenuRequest::RightClick;
}

// The keyboard opens the tree's menu on the current node's row, or at the tree's top left when
// no node is current, wherever the pointer is; a right click opens it at the pointer.
void TestTreeCommands::contextMenuPosition()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, current);
    QFETCH(MenuRequest, request);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), file));
    Fixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at(current));
    // An empty path must leave no node current, or the cases without a node would test the wrong
    // branch.
    QCOMPARE(f.current().isValid(), !current.isEmpty());
    QWidget *viewport = f.tree->viewport();
    // Near the bottom right corner, away from the tree's top left, so that a keyboard menu opened
    // at the pointer by mistake would be noticed.
    const QPoint clicked
        = viewport->mapToGlobal(QPoint(viewport->width() - 10, viewport->height() - 10));
    QCursor::setPos(clicked);

    QPoint menuAt(-1, -1);
    // Set up before the menu is asked for. It notes where the menu opened and closes it with
    // Escape, so that the test can go on; (-1, -1) stands for no menu so far.
    whenMenuShows([&menuAt](QMenu *menu) {
        menuAt = menu->pos();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    if (request == MenuRequest::MenuKey) {
        // What the window sends its focus widget for the menu key.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), clicked);
        // The event carries the pointer's place as its global position, so a menu that simply used
        // it would miss the expected spot.
        QApplication::sendEvent(f.keyTarget(), &event);
    } else if (request == MenuRequest::ShiftF10) {
        f.key(Qt::Key_F10, Qt::ShiftModifier);
    } else {
        f.rightClick(viewport, viewport->mapFromGlobal(clicked));
    }
    QVERIFY(QTest::qWaitFor([&menuAt] { return menuAt != QPoint(-1, -1); }));

    if (request == MenuRequest::RightClick) {
        QCOMPARE(menuAt, clicked);
    } else if (current.isEmpty()) {
        // The corner of the whole tree widget, not of its viewport, which can start lower, below
        // the header.
        QCOMPARE(menuAt, f.tree->mapToGlobal(QPoint(0, 0)));
    } else {
        const QRect row = f.tree->visualRect(f.shown(f.current()));
        // visualRect() is empty for a node hidden in a collapsed parent, so a valid one means that
        // the parents were opened. Lying within the viewport means that the row was also scrolled
        // into view.
        QVERIFY(row.isValid());
        QVERIFY(viewport->rect().contains(row));
        const QRect rowOnScreen(viewport->mapToGlobal(row.topLeft()), row.size());
        QVERIFY2(rowOnScreen.contains(menuAt),
            qPrintable(QStringLiteral("menu at %1,%2").arg(menuAt.x()).arg(menuAt.y())));
    }
}

// Each inserted child becomes current, so the second goes under the first and the tree is three
// levels deep. The file must show each level as four more spaces.
void TestTreeCommands::saveWritesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnikstrings.txt"));
    QVERIFY(writeAll(path, "A\n"));
    Fixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.model->index(0, 0));
    f.insertChild->trigger();
    QVERIFY(f.model->setData(f.current(), QStringLiteral("B")));
    f.insertChild->trigger();
    QVERIFY(f.model->setData(f.current(), QStringLiteral("G")));

    ModalWatcher watcher;
    QTest::keyClick(f.tree, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Information);
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Strings saved"));
    QCOMPARE(
        watcher.boxes[0].text, QStringLiteral("The strings have been saved to varnikstrings.txt"));
    QCOMPARE(readAll(path), QByteArray("A\n    B\n        G\n"));
    QCOMPARE(dumpTree(f.model), QStringLiteral("A{B{G}}"));
}

// Blank lines make no nodes, so the tree is empty. Saving it must succeed and leave a file of no
// bytes, not remove the file.
void TestTreeCommands::saveEmptyTree()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnikstrings.txt"));
    QVERIFY(writeAll(path, "\n   \n"));
    Fixture f(dir.path());
    ModalWatcher watcher;
    f.saveStrings->trigger();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Strings saved"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(readAll(path), QByteArray());
}

void TestTreeCommands::saveFailures_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("read-only directory, no file yet") << false;
    QTest::newRow("read-only file") << true;
}

// A failed save must give one warning with a reason and leave the old file, the directory and the
// tree in memory as they were.
void TestTreeCommands::saveFailures()
{
    QFETCH(bool, fileExists);
    const QByteArray previous("old\n    tree\n");
    QMap<QString, QByteArray> files;
    if (fileExists)
        files.insert(QStringLiteral("varnikstrings.txt"), previous);
    ReadOnlyDirectory dir(files);
    QVERIFY(dir.isReady());

    Fixture f(dir.path());
    // With no current node the child is added at the top level, so the tree differs from the file
    // and an overwritten file would be noticed.
    f.setCurrent(QModelIndex());
    f.insertChild->trigger();
    const QString before = dumpTree(f.model);
    ModalWatcher watcher;
    f.saveStrings->trigger();

    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].icon, QMessageBox::Warning);
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Error"));
    // The reason on a line of its own: the system's for a new file (a read-only mount for root,
    // permissions otherwise), Qt's own for a file it finds it cannot write.
    const QStringList lines = watcher.boxes[0].text.split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("The file varnikstrings.txt could not be opened!"));
    const QStringList reasons {qt_error_string(EROFS), qt_error_string(EACCES),
        QStringLiteral("Existing file %1 is not writable")
            .arg(dir.filePath(QStringLiteral("varnikstrings.txt")))};
    QVERIFY2(reasons.contains(lines[1]), qPrintable(lines[1]));
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        fileExists ? QStringList {"varnikstrings.txt"} : QStringList());
    if (fileExists)
        QCOMPARE(readAll(dir.filePath(QStringLiteral("varnikstrings.txt"))), previous);
    QCOMPARE(dumpTree(f.model), before);
}

// A save that runs out of room must keep the old file whole, and must work again once the tree is
// small enough.
void TestTreeCommands::saveOnFullDisk()
{
    ScratchMount disk("64k");
    if (!disk.isMounted())
        QSKIP("Filling a disk needs a tmpfs of its own, which only root can mount here.");
    const QByteArray previous("kept\n");
    QVERIFY(writeAll(disk.filePath(QStringLiteral("varnikstrings.txt")), previous));

    Fixture f(disk.path());
    // Far more text than the small disk holds.
    for (int i = 0; i < 400; ++i) {
        // Clearing the current node keeps the new nodes side by side at the top level instead of
        // nesting each in the last. That makes 400 lines of 401 bytes, 160,400 bytes against a
        // disk of 64 KiB.
        f.setCurrent(QModelIndex());
        f.insertChild->trigger();
        QVERIFY(f.model->setData(f.current(), QString(400, QLatin1Char('a' + i % 26))));
    }
    ModalWatcher watcher;
    f.saveStrings->trigger();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(watcher.boxes[0].text,
        QStringLiteral("The file varnikstrings.txt could not be opened!\n")
            + qt_error_string(ENOSPC));
    QCOMPARE(readAll(disk.filePath(QStringLiteral("varnikstrings.txt"))), previous);
    // A partly written file must not stay behind, where it would also take up the room that the
    // next save needs.
    QCOMPARE(
        QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"varnikstrings.txt"});

    // Once there is room again, the same tree saves.
    for (int i = 0; i < 390; ++i)
        QVERIFY(f.model->removeRows(0, 1));
    // Of 401 top-level rows 11 are left: ten of 401 bytes and "kept" with 5, so 4,015 bytes, which
    // fit beside the old file.
    f.saveStrings->trigger();
    QCOMPARE(watcher.boxes.size(), 2);
    QCOMPARE(watcher.boxes[1].title, QStringLiteral("Strings saved"));
    // The ten new lines and the one that was loaded.
    QCOMPARE(readAll(disk.filePath(QStringLiteral("varnikstrings.txt"))).count('\n'), 11);
}

// Texts that the file could not hold as typed are stored in a form that it can, so a second window
// reads back the same tree.
void TestTreeCommands::editedTreeSurvivesRestart()
{
    QTemporaryDir dir;
    // Declared outside the block, since the first window is destroyed at its end, before the
    // second one loads the file.
    QString saved;
    {
        Fixture f(dir.path());
        const QStringList texts {QStringLiteral("  leading"), QStringLiteral("trailing \t"),
            QStringLiteral("tab\tinside"), QStringLiteral("line\nbreak"), QStringLiteral("é ü"),
            QStringLiteral("plain")};
        // A chain of children, each text typed as an edit would store it.
        for (const QString &text : texts) {
            f.insertChild->trigger();
            QVERIFY(f.model->setData(f.current(), text));
            // Adds a placeholder sibling but leaves the typed node current, so the next round's
            // child goes under that node.
            f.insertRow->trigger();
        }
        // Refused: the node keeps its placeholder rather than vanishing on reload.
        QVERIFY(!f.model->setData(f.current(), QStringLiteral(" \t ")));
        // "plain" is still the current node here, and the dump shows it unchanged by the refused
        // text.
        saved = dumpTree(f.model);
        ModalWatcher watcher;
        f.saveStrings->trigger();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes[0].title, QStringLiteral("Strings saved"));
    }
    // Checked against a fixed text as well, because comparing only the two windows would miss a
    // mistake that both share. The ends are trimmed, and the inner tab and line feed have become
    // spaces.
    QCOMPARE(saved,
        QStringLiteral("leading{trailing{tab inside{line break{é ü{plain,[No data]},"
                       "[No data]},[No data]},[No data]},[No data]},[No data]"));
    Fixture restarted(dir.path());
    QCOMPARE(dumpTree(restarted.model), saved);
}

// Creates the QApplication that the widgets need, then runs the slots.
QTEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
