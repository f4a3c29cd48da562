// Tests of the import in the window: the preview and its choice of login@host, the step that undo
// takes back whole, and a broken file that adds nothing and says why.
#include "gui/importsitesdialog.h"
#include "gui/mainwindow.h"
#include "gui/treepane.h"
#include "modalwatcher.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "testfiles.h"
#include "treetesthelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// Checks the import at two levels. The preview tests build the dialog directly from parsed bytes
// and an existing tree, then read its model, summary and buttons without showing it. The undo test
// leaves the dialog out and hands parsed nodes straight to the tree pane of a real window, while
// the broken file goes through the static entry point that reads from disk. Trees are compared as
// one-line dumps, in which braces hold a group's children.
class TestImportSites : public QObject
{
    Q_OBJECT

private slots:
    void previewFollowsTheLoginChoice();
    void nothingNewCannotBeImported();
    void importIsOneStepToUndo();
    void brokenFileAddsNothingAndSaysWhy();
};

namespace {

const QByteArray twoLogins = "name,url,username,password\n"
                             "Shop,https://www.shop.example/,ann,p1\n"
                             "Shop,https://shop.example/cart,ben,p2\n"
                             "Mail,https://mail.example/,ann,p3\n";

// Taking the bytes by value leaves the shared twoLogins untouched, whatever parsing does to its
// argument.
ImportedSites::Reading reading(QByteArray bytes)
{
    return ImportedSites::parse(bytes);
}

// Matches the text with its mnemonic ampersand, and returns null if no button has it, so callers
// check before they dereference.
QPushButton *importButton(const ImportSitesDialog &dialog)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("&Import"))
            return button;
    }
    return nullptr;
}

} // namespace

void TestImportSites::previewFollowsTheLoginChoice()
{
    const std::unique_ptr<TreeNode> existing = StringsFile::parse(QStringLiteral("other\n"));
    ImportSitesDialog dialog(reading(twoLogins), *existing);
    QVERIFY(!dialog.loginAtHostBox()->isHidden());
    QCOMPARE(dumpChildren(&dialog.previewModel()->rootNode()),
        QStringLiteral("ann@shop.example,ben@shop.example,mail.example"));
    QVERIFY(dialog.summaryLabel()->text().startsWith(QLatin1String("3 strings in 0 groups")));

    // Without logins the two Shop rows share one name: three rows give two strings, and the second
    // shop.example is counted as a repeat.
    dialog.loginAtHostBox()->setChecked(false);
    QCOMPARE(dumpChildren(&dialog.previewModel()->rootNode()),
        QStringLiteral("shop.example,mail.example"));
    QVERIFY(dialog.summaryLabel()->text().contains(QLatin1String("1 named twice in the file")));
    QCOMPARE(dumpChildren(dialog.result().root.get()), QStringLiteral("shop.example,mail.example"));

    // Without several logins for any site, there is no choice to offer.
    ImportSitesDialog single(reading("example.com\n"), *existing);
    QVERIFY(single.loginAtHostBox()->isHidden());
}

void TestImportSites::nothingNewCannotBeImported()
{
    const std::unique_ptr<TreeNode> existing
        = StringsFile::parse(QStringLiteral("Shops\n    shop.example\nmail.example\n"));
    ImportSitesDialog dialog(reading("shop.example\nwww.mail.example\n"), *existing);
    QCOMPARE(dialog.previewModel()->rowCount(), 0);
    QVERIFY(dialog.summaryLabel()->text().contains(QLatin1String("2 already in the tree")));
    QVERIFY(importButton(dialog));
    QVERIFY(!importButton(dialog)->isEnabled());
}

void TestImportSites::importIsOneStepToUndo()
{
    QTemporaryDir directory;
    // The file has to be there before the window is built, which loads its tree from this folder.
    QVERIFY(writeAll(directory.filePath(QStringLiteral("varnikstrings.txt")), "A\n    a1\nB\n"));
    MainWindow window(directory.path(), nullptr);
    TreePane *pane = window.treePane();
    const QString before = dumpChildren(&window.model()->rootNode());

    pane->appendNodes(StringsFile::parse(QStringLiteral("G\n    x.example\ny.example\n")),
        QStringLiteral("Import Sites"));
    QCOMPARE(dumpChildren(&window.model()->rootNode()),
        QStringLiteral("A{a1},B,G{x.example},y.example"));
    // A and B hold rows 0 and 1, so row 2 is G, the first of the appended nodes.
    QCOMPARE(pane->current(), window.model()->index(2, 0));
    QCOMPARE(pane->undoStack()->count(), 1);
    QCOMPARE(pane->undoStack()->undoText(), QStringLiteral("Import Sites"));

    pane->undoStack()->undo();
    QCOMPARE(dumpChildren(&window.model()->rootNode()), before);
    pane->undoStack()->redo();
    QCOMPARE(dumpChildren(&window.model()->rootNode()),
        QStringLiteral("A{a1},B,G{x.example},y.example"));
}

void TestImportSites::brokenFileAddsNothingAndSaysWhy()
{
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("export.csv"));
    QVERIFY(writeAll(file, "name,url,username,password\nA,\"https://a.example,u,p\n"));
    const std::unique_ptr<TreeNode> existing = StringsFile::parse(QString());
    // Has to exist before askAbout, since the box appears during that call.
    ModalWatcher watcher;
    const ImportTree::Result result = ImportSitesDialog::askAbout(file, nullptr, *existing);
    QVERIFY(!result.root);
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(watcher.boxes.first().title, QStringLiteral("Nothing Imported"));
    QVERIFY(watcher.boxes.first().text.contains(QLatin1String("line 2")));
    QCOMPARE(watcher.otherDialogs, 0);
}

QTEST_MAIN(TestImportSites)
#include "tst_importsites.moc"
