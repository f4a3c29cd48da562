// Moving strings and groups in the window, by Cut and Paste, Move Up and Move Down and drops, and
// pasting lines as strings: the tree, the passwords each string makes, and undo after each.
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/settingsfile.h"
#include "gui/findfield.h"
#include "gui/treemover.h"
#include "gui/treepane.h"
#include "modalwatcher.h"
#include "model/nodesettings.h"
#include "model/settingsfield.h"
#include "selections.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QClipboard>
#include <QMap>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

namespace {

using Path = QList<int>;

const QString master = QStringLiteral("correct horse");
const int md5 = int(HashCatalogue::names().indexOf(QStringLiteral("MD5")));

// Banking has settings of its own, and so has Bank B below it.
const SiteSettings banking = siteSettings(
    QStringLiteral("SHA-256"), selection(Grouped, QString(), Lower | Upper | Digits));
const SiteSettings bankB = siteSettings(QStringLiteral("SHA-1"), selection(All), 12);
// Made on first use: the settings field's marker is not there before main() runs.
const QByteArray &stringsBefore()
{
    static const QByteArray bytes = QByteArray("Mail\n    gmx.net\n    web.de\nBanking\t")
        + SettingsField::write(banking).toLatin1() + "\n    Bank A\n    Bank B\t"
        + SettingsField::write(bankB).toLatin1() + "\nShops\n    shop1\n        sub\n";
    return bytes;
}

const char stringsShape[] = "Mail{gmx.net,web.de},Banking{Bank A,Bank B},Shops{shop1{sub}}";

// The window on a directory with the tree above and MD5 as the global hash function; Qt's model
// tester watches the tree's model for every step.
struct Fixture : WindowFixture
{
    explicit Fixture(const QString &directory)
        : WindowFixture(directory)
        , tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
    }

    QUndoStack *history() const { return window.treePane()->undoStack(); }
    TreeMover *mover() const { return window.treePane()->mover(); }

    // Every string's password, by its text, as the derivation makes it from the settings in force
    // for it: its own, or its nearest group's, or the global ones.
    QMap<QString, QString> passwords()
    {
        // The hash box shows the settings in force for the current string; the dialog holds the
        // global character set.
        SiteSettings global;
        global.hashIndex = md5;
        global.selection = window.characterSetDialog()->characterSetSelection();
        QMap<QString, QString> result;
        std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                const NodeSettings::InForce inForce
                    = NodeSettings::inForce(model->nodeForIndex(index));
                const SiteSettings settings = inForce.settings ? *inForce.settings : global;
                QString password = Derivation::derive(
                    index.data().toString(), master, settings.hashIndex, settings.selection)
                                       .text;
                if (settings.length > 0)
                    password.truncate(settings.length);
                result.insert(index.data().toString(), password);
                visit(index);
            }
        };
        visit(QModelIndex());
        return result;
    }

    // The password the window shows for the string at path.
    QString shownPasswordAt(const Path &path)
    {
        setCurrent(at(path));
        window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->setText(master);
        ModalWatcher watcher;
        window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"))->click();
        return shownPassword();
    }

    QAbstractItemModelTester tester;
};

// The strings whose passwords differ between two maps of them.
int changedPasswords(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    int changed = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        changed += after.value(it.key()) != it.value() ? 1 : 0;
    return changed;
}

// Answers the next question by the text of one of its buttons; records it.
std::function<void(QWidget *)> pressButton(const QString &text)
{
    return [text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        for (QAbstractButton *button : box ? box->buttons() : QList<QAbstractButton *>()) {
            if (button->text().remove(u'&') == text) {
                button->click();
                return;
            }
        }
        if (box)
            box->reject();
    };
}

void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

class TestMoveStrings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void menusListTheCommands();
    void pasteLines_data();
    void pasteLines();
    void pasteOutsideTheTreeAddsNoStrings();
    void editorLines_data();
    void editorLines();
    void cutAndPaste_data();
    void cutAndPaste();
    void cutRemovesNothingUntilPaste();
    void moveIntoItselfIsRefused();
    void moveUpAndDown_data();
    void moveUpAndDown();
    void dropMoves_data();
    void dropMoves();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestMoveStrings::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(writeAll(StringsFile::pathIn(dir->path()), stringsBefore()));
    SettingsFile::Values global;
    global.hashIndex = md5;
    QVERIFY(SettingsFile::save(dir->path() + QStringLiteral("/varnik.ini"), global));
    setClipboardText(QString());
    failOnWarnings();
}

// The commands follow each menu's own entries, in both menus.
void TestMoveStrings::menusListTheCommands()
{
    Fixture f(dir->path());
    const QStringList added {QStringLiteral("Cut"), QStringLiteral("Paste"),
        QStringLiteral("Paste as Child"), QString(), QStringLiteral("Move Up"),
        QStringLiteral("Move Down")};
    QMenu *strings = f.window.findChild<QMenu *>(QStringLiteral("actionsMenu"));
    QVERIFY(strings);
    QStringList texts;
    for (QAction *action : strings->actions())
        texts << action->text().remove(u'&');
    QCOMPARE(texts.first(4),
        (QStringList {QStringLiteral("Insert Row"), QStringLiteral("Insert Child"), QString(),
            QStringLiteral("Remove Row")}));
    QCOMPARE(texts.mid(texts.indexOf(added.first()), added.size()), added);
    QCOMPARE(f.mover()->cutAction()->shortcut(), QKeySequence(QKeySequence::Cut));
    QCOMPARE(f.mover()->pasteAction()->shortcut(), QKeySequence(QKeySequence::Paste));
    QCOMPARE(f.mover()->moveUpAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Up")));
}

void TestMoveStrings::pasteLines_data()
{
    QTest::addColumn<Path>("current");
    QTest::addColumn<bool>("asChild");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    // The first pasted string becomes current.
    QTest::addColumn<Path>("currentAfter");

    QTest::newRow("three lines after a string")
        << Path {0, 0} << false << "posteo.de\nmailbox.org\r\nproton.me\n"
        << "Mail{gmx.net,posteo.de,mailbox.org,proton.me,web.de},Banking{Bank A,Bank B},"
           "Shops{shop1{sub}}"
        << Path {0, 1};
    QTest::newRow("nested lines after a group")
        << Path {0} << false << "Games\n    steam\n    gog\n        galaxy\nNews"
        << "Mail{gmx.net,web.de},Games{steam,gog{galaxy}},News,Banking{Bank A,Bank B},"
           "Shops{shop1{sub}}"
        << Path {1};
    QTest::newRow("as first children")
        << Path {2} << true << "amazon\nebay"
        << "Mail{gmx.net,web.de},Banking{Bank A,Bank B},Shops{amazon,ebay,shop1{sub}}"
        << Path {2, 0};
    QTest::newRow("without a current string, at the end")
        << Path {} << false << "last"
        << "Mail{gmx.net,web.de},Banking{Bank A,Bank B},Shops{shop1{sub}},last" << Path {3};
}

// Ctrl+V with the focus in the tree makes a string of each line, nested as the file nests them,
// as one step that undo takes back whole.
void TestMoveStrings::pasteLines()
{
    QFETCH(Path, current);
    QFETCH(bool, asChild);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(Path, currentAfter);

    Fixture f(dir->path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at(current));
    setClipboardText(text);
    if (asChild)
        f.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    else
        f.key(QKeySequence::Paste);
    QCOMPARE(dumpTree(f.model), after);
    QCOMPARE(f.current(), f.at(currentAfter));
    QCOMPARE(f.history()->count(), 1);
    const QByteArray pasted = f.saved();

    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), stringsBefore());
    QCOMPARE(f.current(), f.at(current));
    f.key(QKeySequence::Redo);
    QCOMPARE(f.saved(), pasted);
}

// Elsewhere the keys paste text, as they always did.
void TestMoveStrings::pasteOutsideTheTreeAddsNoStrings()
{
    Fixture f(dir->path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0}));
    setClipboardText(QStringLiteral("one\ntwo"));
    auto *password = f.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"));
    password->setFocus();
    f.key(QKeySequence::Paste);
    QVERIFY(!password->text().isEmpty());
    QCOMPARE(f.saved(), stringsBefore());
    QCOMPARE(f.history()->count(), 0);
}

void TestMoveStrings::editorLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");

    const QString rest = QStringLiteral("Banking{Bank A,Bank B},Shops{shop1{sub}}");
    // The edited row keeps its strings.
    QTest::newRow("separate strings") << "gmx.net\nweb.de\nposteo.de"
                                      << "Separate Strings"
                                      << "gmx.net{gmx.net,web.de},web.de,posteo.de," + rest;
    QTest::newRow("nested lines") << "Post\n    posteo.de\n    mailbox.org\nNews"
                                  << "Separate Strings"
                                  << "Post{posteo.de,mailbox.org,gmx.net,web.de},News," + rest;
    QTest::newRow("one string") << "gmx.net\nweb.de\nposteo.de"
                                << "One String"
                                << "gmx.net web.de posteo.de{gmx.net,web.de}," + rest;
    QTest::newRow("cancel") << "gmx.net\nweb.de\nposteo.de"
                            << "Cancel"
                            << "Mail{gmx.net,web.de}," + rest;
    // A line break after one line asks nothing.
    QTest::newRow("one line") << "posteo.de\n"
                              << ""
                              << "posteo.de{gmx.net,web.de}," + rest;
}

// Lines pasted into a row's editor: Varnik asks whether each becomes a string of its own; the
// edited row takes the first line, the others follow it; one undo takes it all back.
void TestMoveStrings::editorLines()
{
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, after);

    Fixture f(dir->path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0}));
    setClipboardText(text);
    QVERIFY(f.startTyping(QString()));
    f.key(QKeySequence::Paste);
    QVERIFY(f.openEditor());
    QCOMPARE(f.openEditor()->text(), text);

    ModalWatcher watcher(pressButton(answer));
    f.key(Qt::Key_Return);
    QTRY_VERIFY(!f.openEditor());
    // The focus is back in the tree once the window is active again after the question.
    QCOMPARE(f.keyTarget(), f.tree);
    QCOMPARE(watcher.boxes.size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty())
        QVERIFY2(watcher.boxes.first().text.contains(QLatin1String(
                     text.contains(QLatin1String("News")) ? "has 4 lines" : "has 3 lines")),
            qPrintable(watcher.boxes.first().text));
    QCOMPARE(dumpTree(f.model), after);
    QCOMPARE(f.current(), f.at({0}));

    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), stringsBefore());
}

void TestMoveStrings::cutAndPaste_data()
{
    QTest::addColumn<Path>("cut");
    QTest::addColumn<Path>("target");
    QTest::addColumn<bool>("asChild");
    // The button pressed in the question; empty when no question must come.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changed");

    const QString unchanged = QLatin1String(stringsShape);
    QTest::newRow("group under a group with own settings, passwords kept")
        << Path {2} << Path {1} << true << "Keep Passwords" << 3
        << "Mail{gmx.net,web.de},Banking{Shops{shop1{sub}},Bank A,Bank B}" << 0;
    QTest::newRow("group under a group with own settings, moved anyway")
        << Path {2} << Path {1} << true << "Move Anyway" << 3
        << "Mail{gmx.net,web.de},Banking{Shops{shop1{sub}},Bank A,Bank B}" << 3;
    QTest::newRow("question cancelled")
        << Path {2} << Path {1} << true << "Cancel" << 3 << unchanged << 0;
    QTest::newRow("string out of a group with own settings, passwords kept")
        << Path {1, 0} << Path {0} << false << "Keep Passwords" << 1
        << "Mail{gmx.net,web.de},Bank A,Banking{Bank B},Shops{shop1{sub}}" << 0;
    QTest::newRow("string out of a group with own settings, moved anyway")
        << Path {1, 0} << Path {0, 1} << false << "Move Anyway" << 1
        << "Mail{gmx.net,web.de,Bank A},Banking{Bank B},Shops{shop1{sub}}" << 1;
    // Own settings go with the string: nothing to ask.
    QTest::newRow("string with own settings") << Path {1, 1} << Path {0, 0} << false << "" << 0
                                              << "Mail{gmx.net,Bank B,web.de},Banking{Bank A},"
                                                 "Shops{shop1{sub}}"
                                              << 0;
    QTest::newRow("group under a group without settings")
        << Path {2} << Path {0} << true << "" << 0
        << "Mail{Shops{shop1{sub}},gmx.net,web.de},Banking{Bank A,Bank B}" << 0;
    QTest::newRow("onto its own place")
        << Path {1} << Path {0} << false << "" << 0 << unchanged << 0;
}

// Ctrl+X and Ctrl+V move a string or a group with its strings. Where other settings are in force,
// Varnik says how many passwords would change first; keeping them gives the moved node the
// settings it went by. Undo puts back the tree and every password; redo the move.
void TestMoveStrings::cutAndPaste()
{
    QFETCH(Path, cut);
    QFETCH(Path, target);
    QFETCH(bool, asChild);
    QFETCH(QString, answer);
    QFETCH(int, asked);
    QFETCH(QString, after);
    QFETCH(int, changed);

    Fixture f(dir->path());
    QVERIFY(f.showActive());
    const QMap<QString, QString> before = f.passwords();
    const QString movedName = f.at(cut).data().toString();
    // The first string below the moved node, or the node itself, and its password as the window
    // makes it.
    const Path probe = f.model->rowCount(f.at(cut)) > 0 ? cut + Path {0} : cut;
    const QString probeName = f.at(probe).data().toString();
    QCOMPARE(f.shownPasswordAt(probe), before.value(probeName));

    f.setCurrent(f.at(cut));
    f.tree->setFocus();
    f.key(QKeySequence::Cut);
    QCOMPARE(f.mover()->cutNode(), f.at(cut));
    f.setCurrent(f.at(target));
    ModalWatcher watcher(pressButton(answer));
    if (asChild)
        f.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    else
        f.key(QKeySequence::Paste);

    QCOMPARE(watcher.boxes.size(), asked > 0 ? 1 : 0);
    if (asked > 0) {
        const QString count = asked == 1 ? QStringLiteral("of 1 string")
                                         : QStringLiteral("of %1 strings").arg(asked);
        QVERIFY2(
            watcher.boxes.first().text.contains(count), qPrintable(watcher.boxes.first().text));
    }
    QCOMPARE(dumpTree(f.model), after);
    const QMap<QString, QString> moved = f.passwords();
    QCOMPARE(changedPasswords(before, moved), changed);
    const bool movedAtAll = after != QLatin1String(stringsShape);
    QCOMPARE(f.history()->count(), movedAtAll ? 1 : 0);
    if (!movedAtAll) {
        QCOMPARE(f.saved(), stringsBefore());
        return;
    }
    // The window makes the password the derivation does, at the string's new place.
    const QModelIndex movedIndex = f.current();
    QCOMPARE(movedIndex.data().toString(), movedName);
    const QModelIndex movedProbe = probe == cut ? movedIndex : f.model->index(0, 0, movedIndex);
    Path probePath;
    for (QModelIndex index = movedProbe; index.isValid(); index = index.parent())
        probePath.prepend(index.row());
    QCOMPARE(f.shownPasswordAt(probePath), moved.value(probeName));
    QCOMPARE(f.mover()->cutNode(), QModelIndex());
    const QByteArray movedBytes = f.saved();

    f.tree->setFocus();
    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), stringsBefore());
    QCOMPARE(f.passwords(), before);
    f.key(QKeySequence::Redo);
    QCOMPARE(f.saved(), movedBytes);
    QCOMPARE(f.passwords(), moved);
}

// A cut takes nothing out of the tree: a save, or a quit, before the paste keeps the string where
// it was. Another copy ends the cut, as in any program, and Paste then pastes that text.
void TestMoveStrings::cutRemovesNothingUntilPaste()
{
    Fixture f(dir->path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({2}));
    f.key(QKeySequence::Cut);
    QVERIFY(f.mover()->cutNode().isValid());
    QCOMPARE(f.saved(), stringsBefore());
    QVERIFY(f.history()->isClean());
    // The password that was on the clipboard is gone from it.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());

    setClipboardText(QStringLiteral("copied"));
    QVERIFY(!f.mover()->cutNode().isValid());
    f.setCurrent(f.at({0}));
    f.key(QKeySequence::Paste);
    QCOMPARE(dumpTree(f.model),
        QStringLiteral("Mail{gmx.net,web.de},copied,Banking{Bank A,Bank B},Shops{shop1{sub}}"));

    // A cut node that is removed leaves nothing to paste.
    f.setCurrent(f.at({3}));
    f.key(QKeySequence::Cut);
    f.removeRowByKeys();
    QVERIFY(!f.mover()->cutNode().isValid());
    f.setCurrent(f.at({0}));
    const QByteArray beforePaste = f.saved();
    f.key(QKeySequence::Paste);
    QCOMPARE(f.saved(), beforePaste);
}

// A group never goes into itself or below itself: Paste says so and changes nothing, and Move
// leaves no step to undo.
void TestMoveStrings::moveIntoItselfIsRefused()
{
    Fixture f(dir->path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({2}));
    f.key(QKeySequence::Cut);
    for (const Path &target : {Path {2}, Path {2, 0}, Path {2, 0, 0}}) {
        f.setCurrent(f.at(target));
        ModalWatcher watcher;
        f.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().title, QStringLiteral("Cannot Move"));
        QCOMPARE(f.saved(), stringsBefore());
    }
    QCOMPARE(f.history()->count(), 0);
    // The cut still stands, for a place where the group can go.
    f.setCurrent(f.at({0}));
    f.key(QKeySequence::Paste);
    QCOMPARE(dumpTree(f.model),
        QStringLiteral("Mail{gmx.net,web.de},Shops{shop1{sub}},Banking{Bank A,Bank B}"));

    QVERIFY(!f.mover()->moveNode(f.at({1}), f.at({1, 0, 0}), 0));
    QCOMPARE(f.history()->count(), 1);
}

void TestMoveStrings::moveUpAndDown_data()
{
    QTest::addColumn<Path>("current");
    QTest::addColumn<bool>("up");
    // Empty when the command is off there.
    QTest::addColumn<QString>("after");
    QTest::addColumn<Path>("currentAfter");

    QTest::newRow("group down") << Path {0} << false
                                << "Banking{Bank A,Bank B},Mail{gmx.net,web.de},Shops{shop1{sub}}"
                                << Path {1};
    QTest::newRow("string up") << Path {1, 1} << true
                               << "Mail{gmx.net,web.de},Banking{Bank B,Bank A},Shops{shop1{sub}}"
                               << Path {1, 0};
    QTest::newRow("first stays first") << Path {0} << true << "" << Path {0};
    QTest::newRow("last stays last") << Path {2} << false << "" << Path {2};
    QTest::newRow("only child") << Path {2, 0} << false << "" << Path {2, 0};
}

// Ctrl+Shift+Up and Down move the current node among its siblings, with its strings; the node
// stays current, the passwords stay as they were, and undo puts it back.
void TestMoveStrings::moveUpAndDown()
{
    QFETCH(Path, current);
    QFETCH(bool, up);
    QFETCH(QString, after);
    QFETCH(Path, currentAfter);

    Fixture f(dir->path());
    QVERIFY(f.showActive());
    const QMap<QString, QString> before = f.passwords();
    f.setCurrent(f.at(current));
    f.tree->setFocus();
    f.window.treePane()->updateActions();
    QAction *action = up ? f.mover()->moveUpAction() : f.mover()->moveDownAction();
    QCOMPARE(action->isEnabled(), !after.isEmpty());
    f.key(up ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);

    if (after.isEmpty()) {
        QCOMPARE(f.saved(), stringsBefore());
        QCOMPARE(f.history()->count(), 0);
        return;
    }
    QCOMPARE(dumpTree(f.model), after);
    QCOMPARE(f.current(), f.at(currentAfter));
    QCOMPARE(f.passwords(), before);
    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), stringsBefore());
    QCOMPARE(f.current(), f.at(current));
}

void TestMoveStrings::dropMoves_data()
{
    QTest::addColumn<Path>("dragged");
    QTest::addColumn<Path>("parent");
    // As the view gives it: a row between rows, or -1 onto the parent.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("throughFind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");

    QTest::newRow("onto a group")
        << Path {0, 1} << Path {2} << -1 << false << ""
        << "Mail{gmx.net},Banking{Bank A,Bank B},Shops{shop1{sub},web.de}";
    QTest::newRow("between top-level rows")
        << Path {2} << Path {} << 0 << false << ""
        << "Shops{shop1{sub}},Mail{gmx.net,web.de},Banking{Bank A,Bank B}";
    QTest::newRow("into a group with own settings, kept")
        << Path {0, 0} << Path {1} << 1 << false << "Keep Passwords"
        << "Mail{web.de},Banking{Bank A,gmx.net,Bank B},Shops{shop1{sub}}";
    QTest::newRow("while a find shows part of the tree")
        << Path {0, 1} << Path {} << -1 << true << ""
        << "Mail{gmx.net},Banking{Bank A,Bank B},Shops{shop1{sub}},web.de";
    QTest::newRow("into its own descendant") << Path {2} << Path {2, 0} << -1 << false << ""
                                             << "";
}

// A drop of a dragged node, as the view hands it to its model, moves the node once the drop is
// over, asking first where passwords would change; undo puts it back.
void TestMoveStrings::dropMoves()
{
    QFETCH(Path, dragged);
    QFETCH(Path, parent);
    QFETCH(int, row);
    QFETCH(bool, throughFind);
    QFETCH(QString, answer);
    QFETCH(QString, after);

    Fixture f(dir->path());
    QVERIFY(f.showActive());
    QVERIFY(f.tree->dragEnabled());
    QCOMPARE(f.tree->dragDropMode(), QAbstractItemView::InternalMove);
    const QMap<QString, QString> before = f.passwords();
    const QModelIndex node = f.at(dragged);
    const QModelIndex target = f.at(parent);
    if (throughFind) {
        f.setCurrent(f.at({0}));
        f.key(Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(f.keyTarget(), QStringLiteral("e"));
        QTRY_VERIFY(f.window.treePane()->findField()->isOpen());
    }
    // The view's model, which may be the find's filter over the tree.
    QAbstractItemModel *shown = f.tree->model();
    const auto shownIndex = [&](const QModelIndex &index) {
        auto *proxy = qobject_cast<QAbstractProxyModel *>(shown);
        return proxy ? proxy->mapFromSource(index) : index;
    };
    QVERIFY(shownIndex(node).isValid());
    std::unique_ptr<QMimeData> data(shown->mimeData(QModelIndexList {shownIndex(node)}));
    QVERIFY(data);

    ModalWatcher watcher(pressButton(answer));
    // Onto a row the view gives no column either, which a filter between needs.
    QVERIFY(!shown->dropMimeData(
        data.get(), Qt::MoveAction, row, row < 0 ? -1 : 0, shownIndex(target)));
    if (after.isEmpty()) {
        QTest::qWait(50);
        QCOMPARE(f.saved(), stringsBefore());
        QCOMPARE(f.history()->count(), 0);
        return;
    }
    QTRY_COMPARE(dumpTree(f.model), after);
    QCOMPARE(watcher.boxes.size(), answer.isEmpty() ? 0 : 1);
    QCOMPARE(f.passwords(), before);
    QVERIFY(!f.window.treePane()->findField()->isOpen());
    f.key(QKeySequence::Undo);
    QCOMPARE(f.saved(), stringsBefore());
}

QTEST_MAIN(TestMoveStrings)
#include "tst_movestrings.moc"
