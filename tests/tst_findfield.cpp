// The find field: typing filters the tree to the strings that contain the text and the groups
// that lead to them; Up and Down, Enter and Escape; the tree commands while it is open; and the
// keys of the daily path around it.
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/sitesettings.h"
#include "gui/charactersetsettings.h"
#include "gui/findfield.h"
#include "gui/findproxymodel.h"
#include "model/settingsfield.h"
#include "model/stringsfile.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QByteArray initial("games\n"
                         "    gog.com\n"
                         "    Steam\n"
                         "        steampowered.com\n"
                         "    itch.io\n"
                         "shopping\n"
                         "    amazon.de\n"
                         "    Steamboat tickets\n"
                         "mail\n"
                         "    alice@wise.com\n");
const QString masterPassword = QStringLiteral("correct horse");
// Typed into the find field by mistake.
const QString mistake = QStringLiteral("bnkKx9vMistake4");

QList<int> pathOf(QModelIndex index)
{
    QList<int> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

// The window on the file above, with the tree focused and nothing expanded.
struct FindFixture : WindowFixture
{
    explicit FindFixture(const QString &directory)
        : WindowFixture(directory)
        , field(window.findChild<FindField *>())
        , master(window.findChild<QLineEdit *>(QStringLiteral("qlePassword")))
        , display(window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword")))
    {
    }

    // Ctrl+F with the tree focused, and the text typed into the field it opens.
    void find(const QString &text)
    {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    QString currentText() const { return current().data().toString(); }
    // Every shown group is expanded.
    bool allShownExpanded(const QModelIndex &parent = QModelIndex()) const
    {
        const QAbstractItemModel *shown = tree->model();
        for (int row = 0; row < shown->rowCount(parent); ++row) {
            const QModelIndex index = shown->index(row, 0, parent);
            if (shown->rowCount(index) > 0
                && (!tree->isExpanded(index) || !allShownExpanded(index)))
                return false;
        }
        return true;
    }
    bool inView(const QModelIndex &index) const
    {
        const QRect row = tree->visualRect(shown(index));
        return row.isValid() && tree->viewport()->rect().contains(row);
    }
    QString derived(const QString &publicString)
    {
        return derivedPassword(publicString, masterPassword);
    }

    FindField *field;
    QLineEdit *master;
    QPlainTextEdit *display;
};

enum class Command {
    InsertRow,
    InsertChildNamed,
    RemoveRow,
    Rename,
    RenameThenUndo,
    RemoveThenUndo,
    RemoveUndoRedo,
};
} // namespace

Q_DECLARE_METATYPE(Command)

class TestFindField : public QObject
{
    Q_OBJECT

private slots:
    void typingFilters_data();
    void typingFilters();
    void plainKeysStayTheTrees_data();
    void plainKeysStayTheTrees();
    void upDownMoveAmongMatches();
    void findTakesTheSiteMeant_data();
    void findTakesTheSiteMeant();
    void enterTakesMatch_data();
    void enterTakesMatch();
    void escapeShowsWholeTree_data();
    void escapeShowsWholeTree();
    void emptyFindKeepsTreeShape();
    void commandsWhileOpen_data();
    void commandsWhileOpen();
    void insertChildOpensEditor_data();
    void insertChildOpensEditor();
    void treeCommandsFocusTree_data();
    void treeCommandsFocusTree();
    void dailyKeys_data();
    void dailyKeys();
    void keysTakenFromNoWidget();
    void makeVarnikShowsItsString();
    void proxyPassesModelTester();
    void findKeepsOneSelectionModel();
    void screenReaderReadsShownModel();
    void noMatchLeavesNoStringActing();
    void noMatchDropsWhatFollows_data();
    void noMatchDropsWhatFollows();
    void closesAndWipes_data();
    void closesAndWipes();
};

void TestFindField::typingFilters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("current");

    // The strings come before the group "Steam", the shorter of them first.
    QTest::newRow("in collapsed groups, at two depths")
        << "steam"
        << "games{Steam{steampowered.com}},shopping{Steamboat tickets}"
        << "steampowered.com";
    QTest::newRow("any case") << "STEAMB"
                              << "shopping{Steamboat tickets}"
                              << "Steamboat tickets";
    QTest::newRow("inside a string, its group only a path") << "power"
                                                            << "games{Steam{steampowered.com}}"
                                                            << "steampowered.com";
    QTest::newRow("a group that matches, without its other children") << "shop"
                                                                      << "shopping"
                                                                      << "shopping";
}

void TestFindField::typingFilters()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, current);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.find(typed);

    QVERIFY(f.field->isOpen());
    QVERIFY(f.field->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.field);
    QCOMPARE(f.field->text(), typed);
    QCOMPARE(dumpTree(f.tree->model()), shown);
    QVERIFY(f.allShownExpanded());
    QCOMPARE(f.currentText(), current);
    QVERIFY(f.field->accessibleDescription().isEmpty());
    auto *label = f.field->findChild<QLabel *>();
    QVERIFY(label);
    QVERIFY(!label->isVisible());
    // The model keeps every string.
    QCOMPARE(f.saved(), initial);
}

void TestFindField::plainKeysStayTheTrees_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<bool>("gamesExpanded");

    // Qt's type-ahead among the rows shown, which shows no text.
    QTest::newRow("letters move to a row that starts with them") << "sh" << QList<int> {1} << false;
    QTest::newRow("another start") << "ma" << QList<int> {2} << false;
    QTest::newRow("a master password typed by mistake")
        << "bnkKx9vMistake4" << QList<int> {0} << false;
    QTest::newRow("* expands all below") << "*" << QList<int> {0} << true;
}

// Typing in the tree opens no field: a master password typed there by mistake shows nowhere.
// Ctrl+F and the Strings menu's entry open it.
void TestFindField::plainKeysStayTheTrees()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, current);
    QFETCH(bool, gamesExpanded);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0}));
    f.tree->setFocus();
    QTest::keyClicks(f.tree, typed);

    QVERIFY(!f.field->isOpen());
    QVERIFY(!f.field->isVisible());
    QVERIFY(f.field->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.tree);
    QCOMPARE(pathOf(f.current()), current);
    QCOMPARE(f.tree->isExpanded(f.shown(f.at({0}))), gamesExpanded);

    QAction *findAction = f.action("findAction");
    QVERIFY(
        f.window.findChild<QMenu *>(QStringLiteral("actionsMenu"))->actions().contains(findAction));
    findAction->trigger();
    QVERIFY(f.field->isOpen());
    QCOMPARE(QApplication::focusWidget(), f.field);
}

void TestFindField::upDownMoveAmongMatches()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.find(QStringLiteral("steam"));
    QCOMPARE(f.currentText(), QStringLiteral("steampowered.com"));
    // From the match taken first, the keys go in tree order.
    const QList<QPair<Qt::Key, QString>> steps {
        {Qt::Key_Down, QStringLiteral("Steamboat tickets")},
        // The group "shopping" in between is shown only as the way to it; the last match stays.
        {Qt::Key_Down, QStringLiteral("Steamboat tickets")},
        {Qt::Key_Up, QStringLiteral("steampowered.com")},
        {Qt::Key_Up, QStringLiteral("Steam")},
        {Qt::Key_Up, QStringLiteral("Steam")},
    };
    for (const auto &[key, expected] : steps) {
        QTest::keyClick(f.field, key);
        QCOMPARE(f.currentText(), expected);
        QCOMPARE(QApplication::focusWidget(), f.field);
    }
}

void TestFindField::findTakesTheSiteMeant_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");

    QTest::newRow("a string before the group of the same name") << "mail"
                                                                << "mail.google.com";
    QTest::newRow("the shorter of two that start with it") << "gitlab"
                                                           << "gitlab.com";
    QTest::newRow("the text equal to the find before a longer one") << "gitlab.com"
                                                                    << "gitlab.com";
    QTest::newRow("starting with it before containing it") << "bank"
                                                           << "bank.example";
    QTest::newRow("any case") << "MAIL.G"
                              << "mail.google.com";
    QTest::newRow("equal length and rank: tree order") << "example"
                                                       << "shop.example";
    QTest::newRow("a group when no string matches") << "wor"
                                                    << "Work";
}

// Enter takes the match the user most likely means, and makes its password.
void TestFindField::findTakesTheSiteMeant()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")),
        "Mail\n"
        "    mail.google.com\n"
        "gitlab.corp.example\n"
        "gitlab.com\n"
        "Work\n"
        "    GitLab\n"
        "        gitlab.com/team\n"
        "    intranet.bank.example\n"
        "shop.example\n"
        "bank.example\n"));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.master->setText(masterPassword);
    f.find(typed);
    QCOMPARE(f.currentText(), taken);

    QTest::keyClick(f.field, Qt::Key_Return);
    QVERIFY(!f.field->isOpen());
    QCOMPARE(f.currentText(), taken);
    QCOMPARE(f.display->toPlainText(), f.derived(taken));
}

void TestFindField::enterTakesMatch_data()
{
    QTest::addColumn<bool>("masterTyped");
    QTest::newRow("no master password: to the field") << false;
    QTest::newRow("master password there: made") << true;
}

void TestFindField::enterTakesMatch()
{
    QFETCH(bool, masterTyped);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    if (masterTyped)
        f.master->setText(masterPassword);
    f.find(QStringLiteral("steam"));
    QTest::keyClick(f.field, Qt::Key_Return);

    QVERIFY(!f.field->isOpen());
    QVERIFY(!f.field->isVisible());
    QCOMPARE(dumpTree(f.tree->model()), dumpTree(f.model));
    QCOMPARE(pathOf(f.current()), (QList<int> {0, 1, 0}));
    QVERIFY(f.inView(f.current()));
    if (masterTyped) {
        QCOMPARE(f.display->toPlainText(), f.derived(QStringLiteral("steampowered.com")));
    } else {
        QCOMPARE(QApplication::focusWidget(), f.master);
        QVERIFY(f.display->toPlainText().isEmpty());
    }

    // With nothing matched, Enter takes nothing.
    f.find(QStringLiteral("nothing like it"));
    QTest::keyClick(f.field, Qt::Key_Return);
    QVERIFY(f.field->isOpen());
}

void TestFindField::escapeShowsWholeTree_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<bool>("fromTree");

    QTest::newRow("the match moved to") << "steam" << 2 << QList<int> {1, 1} << false;
    QTest::newRow("Escape with the tree focused") << "power" << 0 << QList<int> {0, 1, 0} << true;
    // Nothing was chosen: the string current before the find stays.
    QTest::newRow("no match") << "nowhere" << 0 << QList<int> {2, 0} << false;
}

void TestFindField::escapeShowsWholeTree()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QList<int>, current);
    QFETCH(bool, fromTree);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.tree->expand(f.shown(f.at({2})));
    f.setCurrent(f.at({2, 0}));
    f.find(typed);
    for (int down = 0; down < downs; ++down)
        QTest::keyClick(f.field, Qt::Key_Down);
    if (fromTree) {
        f.tree->setFocus();
        QTest::keyClick(f.tree, Qt::Key_Escape);
    } else {
        QTest::keyClick(f.field, Qt::Key_Escape);
    }

    QVERIFY(!f.field->isOpen());
    QCOMPARE(dumpTree(f.model), dumpTree(f.tree->model()));
    QCOMPARE(pathOf(f.current()), current);
    QVERIFY(f.tree->selectionModel()->isSelected(f.shown(f.current())));
    QVERIFY(f.inView(f.current()));
    QCOMPARE(QApplication::focusWidget(), f.tree);
    // The groups show as before, with the way to the chosen string opened.
    QVERIFY(f.tree->isExpanded(f.shown(f.at({2}))));
    QCOMPARE(f.tree->isExpanded(f.shown(f.at({1}))), current.first() == 1);
    QCOMPARE(f.tree->isExpanded(f.shown(f.at({0, 1}))), current.size() == 3);
}

// Ctrl+F opens the field empty: the tree shows as it was until the user types.
void TestFindField::emptyFindKeepsTreeShape()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.tree->expand(f.shown(f.at({1})));
    f.setCurrent(f.at({1, 0}));
    f.master->setFocus();
    f.key(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.field->isOpen());
    QCOMPARE(QApplication::focusWidget(), f.field);
    QCOMPARE(f.currentText(), QStringLiteral("amazon.de"));
    QCOMPARE(dumpTree(f.tree->model()), dumpTree(f.model));

    QTest::keyClicks(f.field, QStringLiteral("wise"));
    QCOMPARE(f.currentText(), QStringLiteral("alice@wise.com"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(f.field, Qt::Key_Backspace);
    QCOMPARE(f.currentText(), QStringLiteral("amazon.de"));
    QVERIFY(f.tree->isExpanded(f.tree->currentIndex().parent()));
    QVERIFY(!f.tree->isExpanded(f.tree->model()->index(0, 0)));
}

void TestFindField::commandsWhileOpen_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("steamGroupAfter");
    QTest::addColumn<QList<int>>("currentAfter");
    QTest::addColumn<bool>("openAfter");

    QTest::newRow("Insert Row") << Command::InsertRow << "Steam{steampowered.com,[No data]}"
                                << QList<int> {0, 1, 1} << false;
    QTest::newRow("Insert Child, named")
        << Command::InsertChildNamed << "Steam{steampowered.com{account 2}}"
        << QList<int> {0, 1, 0, 0} << false;
    QTest::newRow("Remove Row") << Command::RemoveRow << "Steam" << QList<int> {0, 1} << false;
    // The focus goes to the tree to rename: the find closes, the found string stays current.
    QTest::newRow("rename") << Command::Rename << "Steam{valve.com}" << QList<int> {0, 1, 0}
                            << false;
    QTest::newRow("rename, Undo") << Command::RenameThenUndo << "Steam{steampowered.com}"
                                  << QList<int> {0, 1, 0} << false;
    QTest::newRow("Remove Row, Undo")
        << Command::RemoveThenUndo << "Steam{steampowered.com}" << QList<int> {0, 1, 0} << false;
    QTest::newRow("Remove Row, Undo, Redo")
        << Command::RemoveUndoRedo << "Steam" << QList<int> {0, 1} << false;
}

// Each command acts on the string found, and leaves the tree showing what it did.
void TestFindField::commandsWhileOpen()
{
    QFETCH(Command, command);
    QFETCH(QString, steamGroupAfter);
    QFETCH(QList<int>, currentAfter);
    QFETCH(bool, openAfter);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    // The found string is the first row of the filtered tree's deepest level, not of the model.
    f.find(QStringLiteral("power"));
    QCOMPARE(pathOf(f.tree->currentIndex()), (QList<int> {0, 0, 0}));

    switch (command) {
    case Command::InsertRow:
        f.key(Qt::Key_I, Qt::ControlModifier);
        f.key(Qt::Key_R);
        break;
    case Command::InsertChildNamed:
        f.key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(f.editorHasFocus());
        f.key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.keyTarget(), QStringLiteral("account 2"));
        f.key(Qt::Key_Return);
        // The editor stores its text from the event loop.
        QVERIFY(QTest::qWaitFor([&f] { return !f.openEditor(); }));
        break;
    case Command::RemoveRow:
        f.removeRowByKeys();
        break;
    case Command::Rename:
        f.tree->setFocus();
        QVERIFY(QTest::qWaitFor([&f] { return !f.field->isOpen(); }));
        QVERIFY(f.typeText(QStringLiteral("valve.com")));
        break;
    case Command::RenameThenUndo:
        f.tree->setFocus();
        QVERIFY(QTest::qWaitFor([&f] { return !f.field->isOpen(); }));
        QVERIFY(f.typeText(QStringLiteral("valve.com")));
        f.key(QKeySequence::Undo);
        break;
    case Command::RemoveThenUndo:
        f.removeRowByKeys();
        f.key(QKeySequence::Undo);
        break;
    case Command::RemoveUndoRedo:
        f.removeRowByKeys();
        f.key(QKeySequence::Undo);
        f.key(QKeySequence::Redo);
        break;
    }
    QCOMPARE(dumpTree(f.model),
        QStringLiteral("games{gog.com,%1,itch.io},shopping{amazon.de,Steamboat tickets},"
                       "mail{alice@wise.com}")
            .arg(steamGroupAfter));
    QCOMPARE(pathOf(f.current()), currentAfter);
    QCOMPARE(f.field->isOpen(), openAfter);
    QCOMPARE(dumpTree(f.tree->model()) == dumpTree(f.model), !openAfter);
    QVERIFY(f.inView(f.current()));
}

void TestFindField::insertChildOpensEditor_data()
{
    QTest::addColumn<Qt::Key>("endKey");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("typed and confirmed") << Qt::Key_Return << "games{newsite,gog.com}" << true;
    QTest::newRow("Escape keeps the placeholder")
        << Qt::Key_Escape << "games{[No data],gog.com}" << true;
    // Nothing typed yet: the undo key undoes the insertion.
    QTest::newRow("undo") << Qt::Key_Z << "games{gog.com}" << false;
}

// With the focus in the master field, Insert Child from the Strings menu opens the new child's
// editor: what the user types next names it and never reaches the master password.
void TestFindField::insertChildOpensEditor()
{
    QFETCH(Qt::Key, endKey);
    QFETCH(QString, tree);
    QFETCH(bool, unsaved);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "games\n    gog.com\n"));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0}));
    f.master->setFocus();
    f.key(Qt::Key_S, Qt::AltModifier);
    QVERIFY(QApplication::activePopupWidget());
    // Insert Row is the first entry, Insert Child the next.
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&f] { return f.editorHasFocus(); }));
    if (endKey == Qt::Key_Z) {
        f.key(QKeySequence::Undo);
    } else {
        QTest::keyClicks(f.keyTarget(), QStringLiteral("newsite"));
        f.key(endKey);
    }
    QVERIFY(QTest::qWaitFor([&f] { return !f.openEditor(); }));
    QCOMPARE(dumpTree(f.model), tree);
    QVERIFY(f.master->text().isEmpty());
    // The window's focus, also while the menu's closing has left the window inactive.
    QCOMPARE(f.window.focusWidget(), f.tree);
    QCOMPARE(f.action("undoAction")->isEnabled(), unsaved);
}

void TestFindField::treeCommandsFocusTree_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("Insert Row") << false;
    QTest::newRow("Remove Row") << true;
}

void TestFindField::treeCommandsFocusTree()
{
    QFETCH(bool, remove);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), "a\nb\n"));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({0}));
    f.master->setFocus();
    if (remove) {
        f.removeRowByKeys();
    } else {
        f.key(Qt::Key_I, Qt::ControlModifier);
        f.key(Qt::Key_R);
    }
    QCOMPARE(dumpTree(f.model), remove ? QStringLiteral("b") : QStringLiteral("a,[No data],b"));
    // Insert Row leaves the focus in the new row's editor, within the tree.
    if (remove)
        QCOMPARE(QApplication::focusWidget(), f.tree);
    else
        QVERIFY(f.editorHasFocus());
    QVERIFY(f.master->text().isEmpty());
}

enum class Effect { Copy, Copy8, MasterFocused, Made };

void TestFindField::dailyKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("fromTree");
    QTest::addColumn<int>("effect");

    QTest::newRow("Ctrl+Shift+C copies the password")
        << QKeySequence(QStringLiteral("Ctrl+Shift+C")) << false << int(Effect::Copy);
    QTest::newRow("Ctrl+8 copies its first eight characters")
        << QKeySequence(QStringLiteral("Ctrl+8")) << true << int(Effect::Copy8);
    QTest::newRow("Ctrl+L goes to the master password")
        << QKeySequence(QStringLiteral("Ctrl+L")) << true << int(Effect::MasterFocused);
    QTest::newRow("Enter on a row makes the password")
        << QKeySequence(Qt::Key_Return) << true << int(Effect::Made);
    QTest::newRow("Enter on the keypad too")
        << QKeySequence(Qt::Key_Enter | Qt::KeypadModifier) << true << int(Effect::Made);
}

void TestFindField::dailyKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, fromTree);
    QFETCH(int, effect);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({2}));
    f.master->setText(masterPassword);
    const QString password = f.derived(QStringLiteral("mail"));
    if (effect != int(Effect::Made))
        QTest::mouseClick(
            f.window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik")), Qt::LeftButton);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    if (fromTree)
        f.tree->setFocus();
    else
        f.master->setFocus();
    f.key(keys[0].key(), keys[0].keyboardModifiers());

    switch (Effect(effect)) {
    case Effect::Copy:
        QCOMPARE(QApplication::clipboard()->text(), password);
        QVERIFY(f.display->toPlainText().isEmpty());
        break;
    case Effect::Copy8:
        QCOMPARE(QApplication::clipboard()->text(), password.left(8));
        QVERIFY(f.display->toPlainText().isEmpty());
        break;
    case Effect::MasterFocused:
        QCOMPARE(QApplication::focusWidget(), f.master);
        break;
    case Effect::Made:
        QCOMPARE(f.display->toPlainText(), password);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        break;
    }
}

// The new keys are taken from no standard key of the platform, which the line edits, the display
// and the tree answer, nor from an action; the copy buttons' tool tips name theirs.
void TestFindField::keysTakenFromNoWidget()
{
    QTemporaryDir dir;
    FindFixture f(dir.path());
    const QList<QKeySequence> keys {QKeySequence(QStringLiteral("Ctrl+F")),
        QKeySequence(QStringLiteral("Ctrl+L")), QKeySequence(QStringLiteral("Ctrl+Shift+C")),
        QKeySequence(QStringLiteral("Ctrl+8"))};
    const QMetaEnum standard = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (const QKeySequence &key : keys) {
        for (int i = 0; i < standard.keyCount(); ++i) {
            const auto standardKey = QKeySequence::StandardKey(standard.value(i));
            // Find is the standard key of the find field itself.
            if (standardKey == QKeySequence::Find)
                continue;
            QVERIFY2(!QKeySequence::keyBindings(standardKey).contains(key),
                qPrintable(key.toString() + QStringLiteral(" is ") + standard.key(i)));
        }
        // Ctrl+F is the key of the Strings menu's own entry.
        for (const QAction *action : f.window.findChildren<QAction *>()) {
            if (action != f.action("findAction"))
                QVERIFY2(!action->shortcuts().contains(key), qPrintable(action->objectName()));
        }
    }
    const auto toolTip = [&f](const char *name) {
        return f.window.findChild<QPushButton *>(QLatin1String(name))->toolTip();
    };
    QCOMPARE(toolTip("qpbCopy"),
        QStringLiteral("Copy the selected characters to clipboard and clear the password "
                       "display, if nothing is selected then copy everything to clipboard (%1)")
            .arg(keys[2].toString(QKeySequence::NativeText)));
    QCOMPARE(toolTip("qpbCopy8"),
        QStringLiteral("Copy the first eight characters to clipboard and clear the password "
                       "display (%1)")
            .arg(keys[3].toString(QKeySequence::NativeText)));
}

// The tree scrolled away from the current string: making the password brings it back in sight.
void TestFindField::makeVarnikShowsItsString()
{
    QTemporaryDir dir;
    QByteArray many;
    for (int row = 0; row < 60; ++row)
        many += "site" + QByteArray::number(row) + '\n';
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), many));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({1}));
    f.tree->verticalScrollBar()->setValue(f.tree->verticalScrollBar()->maximum());
    QVERIFY(!f.inView(f.current()));
    f.master->setText(masterPassword);
    QTest::mouseClick(
        f.window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik")), Qt::LeftButton);
    QCOMPARE(f.display->toPlainText(), f.derived(QStringLiteral("site1")));
    QVERIFY(f.inView(f.current()));
}

// The filter answers views and proxies by the rules, through finds and edits of the tree.
void TestFindField::proxyPassesModelTester()
{
    TreeModel model(
        QStringList {QStringLiteral("Strings")}, StringsFile::parse(QString::fromLatin1(initial)));
    FindProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    proxy.setFindText(QStringLiteral("steam"));
    QCOMPARE(dumpTree(&proxy),
        QStringLiteral("games{Steam{steampowered.com}},shopping{Steamboat tickets}"));
    QVERIFY(model.insertRows(0, 1, model.index(0, 0)));
    QVERIFY(model.setData(model.index(0, 0, model.index(0, 0)), QStringLiteral("steam deck")));
    QVERIFY(model.removeRows(1, 1, model.index(1, 0)));
    proxy.setFindText(QStringLiteral("DECK"));
    QCOMPARE(dumpTree(&proxy), QStringLiteral("games{steam deck}"));
    QVERIFY(proxy.isMatch(proxy.index(0, 0, proxy.index(0, 0))));
    QVERIFY(!proxy.isMatch(proxy.index(0, 0)));
    proxy.setFindText(QString());
    QCOMPARE(dumpTree(&proxy), dumpTree(&model));
}

// The view keeps one model, and so one selection model, through any number of finds: each
// selection model a find left behind would still move the window's actions and settings shown.
void TestFindField::findKeepsOneSelectionModel()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    const QAbstractItemModel *shown = f.tree->model();
    for (int round = 0; round < 50; ++round) {
        f.key(Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(f.field, QStringLiteral("steam"));
        QTest::keyClick(f.field, Qt::Key_Escape);
    }
    QCOMPARE(f.tree->model(), shown);
    QCOMPARE(
        f.tree->findChildren<QItemSelectionModel *>(QString(), Qt::FindDirectChildrenOnly).size(),
        1);
}

namespace {
// Qt's warnings while a test runs, as QT_FATAL_WARNINGS would turn them into aborts.
QStringList caughtWarnings;
void catchWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        caughtWarnings << message;
}

} // namespace

// A screen reader keeps the cell it last read, the focused row's, and reads it again as the find
// field opens: it reads it through the model the view shows, and Qt has nothing to warn of.
void TestFindField::screenReaderReadsShownModel()
{
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.tree->expandAll();
    f.setCurrent(f.at({0, 1}));
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(f.tree);
    QVERIFY(tree);
    QAccessibleInterface *cell = tree->focusChild();
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Steam"));

    caughtWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchWarning);
    f.key(Qt::Key_F, Qt::ControlModifier);
    const QString whileOpen = cell->text(QAccessible::Name);
    QTest::keyClicks(f.field, QStringLiteral("steam"));
    QTest::keyClick(f.field, Qt::Key_Escape);
    QAccessibleInterface *focused = tree->focusChild();
    const QString afterClose = focused ? focused->text(QAccessible::Name) : QString();
    qInstallMessageHandler(previous);

    QCOMPARE(caughtWarnings, QStringList());
    QCOMPARE(whileOpen, QStringLiteral("Steam"));
    QCOMPARE(afterClose, f.current().data().toString());
}

// While a find matches nothing, no string is current: no command acts on a string the user cannot
// see, and the box and the label show the global settings, not those of the string current
// before the find.
void TestFindField::noMatchLeavesNoStringActing()
{
    SiteSettings own;
    own.hashIndex = int(HashCatalogue::names().indexOf(QStringLiteral("SHA-256")));
    own.selection.mode = CharacterSetSelection::Mode::Custom;
    own.selection.customCharacterSet = QStringLiteral("abc123");
    const QByteArray strings
        = "games\n    Steam\t" + SettingsField::write(own).toLatin1() + "\n    gog.com\nmail\n";
    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), strings));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    auto *box = f.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    auto *label = f.window.findChild<QLabel *>(QStringLiteral("qlCurrentCharacterSet"));
    const int globalHash = box->currentIndex();
    QVERIFY(globalHash != own.hashIndex);
    f.setCurrent(f.at({0, 0}));
    QCOMPARE(box->currentIndex(), own.hashIndex);
    QVERIFY(label->text().contains(QStringLiteral(" 6 characters")));

    f.key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(f.field, QStringLiteral("nothing like it"));
    QVERIFY(!f.current().isValid());
    for (const char *name : {"insertRowAction", "removeRowAction", "siteSettingsAction"})
        QVERIFY2(!f.action(name)->isEnabled(), name);
    QCOMPARE(box->currentIndex(), globalHash);
    QVERIFY(box->isEnabled());
    QVERIFY(!label->text().contains(QStringLiteral(" 6 characters")));
    QVERIFY(label->toolTip().isEmpty());

    f.tree->setFocus();
    f.removeRowByKeys();
    QCOMPARE(f.saved(), strings);
    // Leaving the field ends the find with the string current before it.
    QVERIFY(QTest::qWaitFor([&f] { return !f.field->isOpen(); }));
    QCOMPARE(f.currentText(), QStringLiteral("Steam"));
}

namespace {
// Every text an input method can ask the focused field for.
QString inputMethodTexts(QWidget *widget)
{
    const Qt::InputMethodQueries queries = Qt::ImSurroundingText | Qt::ImCurrentSelection
        | Qt::ImTextBeforeCursor | Qt::ImTextAfterCursor;
    QInputMethodQueryEvent event(queries);
    QCoreApplication::sendEvent(widget, &event);
    QString texts;
    for (const Qt::InputMethodQuery query : {Qt::ImSurroundingText, Qt::ImCurrentSelection,
             Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor})
        texts += event.value(query).toString() + QLatin1Char('|');
    return texts;
}
} // namespace

void TestFindField::noMatchDropsWhatFollows_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("a key that ends the matches") << "steamx";
    QTest::newRow("the first key matches nothing") << "q";
}

// A find that matched nothing, then the master password typed by mistake and Enter: the field
// lets the text go and shows, tells a screen reader's reading of it and input methods none of
// what follows, and no undo brings it back. Backspace starts a new find.
void TestFindField::noMatchDropsWhatFollows()
{
    QFETCH(QString, typed);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    f.setCurrent(f.at({2, 0}));
    f.find(typed);
    QTest::keyClicks(f.field, mistake);
    QTest::keyClick(f.field, Qt::Key_Return);
    const QString imTexts = inputMethodTexts(f.field);
    QInputMethodQueryEvent enabled(Qt::ImEnabled);
    QCoreApplication::sendEvent(f.field, &enabled);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(f.field);
    const QString accessibleText = accessible->text(QAccessible::Value)
        + accessible->textInterface()->text(0, accessible->textInterface()->characterCount());
    QVERIFY(f.field->findChild<QLabel *>()->isVisible());
    QCOMPARE(f.field->accessibleDescription(), FindField::noMatchText());
    QVERIFY(!f.current().isValid());
    QTest::keySequence(f.field, QKeySequence::SelectAll);
    QTest::keyClick(f.field, Qt::Key_Backspace);
    QTest::keySequence(f.field, QKeySequence::Undo);
    QTest::keySequence(f.field, QKeySequence::Undo);
    const QString afterUndo = f.field->text();

    QVERIFY(f.field->isOpen());
    QVERIFY(f.master->text().isEmpty());
    QVERIFY(f.display->toPlainText().isEmpty());
    QCOMPARE(imTexts, QStringLiteral("||||"));
    QVERIFY(!enabled.value(Qt::ImEnabled).toBool());
    QCOMPARE(accessibleText, QString());
    QCOMPARE(afterUndo, QString());

    // Backspace took the message away: the next find works as the first.
    QVERIFY(!f.field->findChild<QLabel *>()->isVisible());
    QTest::keyClicks(f.field, QStringLiteral("wise"));
    QCOMPARE(f.field->text(), QStringLiteral("wise"));
    QCOMPARE(f.currentText(), QStringLiteral("alice@wise.com"));
}

enum class Leaving { Focus, Idle, Escape };

void TestFindField::closesAndWipes_data()
{
    QTest::addColumn<int>("leaving");
    QTest::newRow("the focus goes to the master field") << int(Leaving::Focus);
    QTest::newRow("no key for a while") << int(Leaving::Idle);
    QTest::newRow("Escape") << int(Leaving::Escape);
}

// However the find ends, the field keeps no text and no undo step, and the found string stays
// current.
void TestFindField::closesAndWipes()
{
    QFETCH(int, leaving);

    QTemporaryDir dir;
    QVERIFY(writeAll(dir.filePath(QStringLiteral("varnikstrings.txt")), initial));
    FindFixture f(dir.path());
    QVERIFY(f.showActive());
    auto *idle = f.field->findChild<QTimer *>();
    QVERIFY(idle);
    QVERIFY(idle->interval() <= 30000);
    idle->setInterval(50);
    f.find(QStringLiteral("power"));
    QTest::keyClick(f.field, Qt::Key_Backspace);
    switch (Leaving(leaving)) {
    case Leaving::Focus:
        f.master->setFocus();
        break;
    case Leaving::Idle:
        break;
    case Leaving::Escape:
        QTest::keyClick(f.field, Qt::Key_Escape);
        break;
    }
    QVERIFY(QTest::qWaitFor([&f] { return !f.field->isOpen(); }));
    QVERIFY(!f.field->isVisible());
    QCOMPARE(f.field->text(), QString());
    QVERIFY(!f.field->isUndoAvailable());
    QCOMPARE(f.currentText(), QStringLiteral("steampowered.com"));
    QCOMPARE(dumpTree(f.tree->model()), dumpTree(f.model));
}

QTEST_MAIN(TestFindField)
#include "tst_findfield.moc"
