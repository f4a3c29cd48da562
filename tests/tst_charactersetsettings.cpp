// The character-set dialog: its initial choice, the enabling rule, writing a choice back, and
// cancel.
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"
#include "selections.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A choice that differs from a fresh dialog in every field.
CharacterSetSelection changedChoice()
{
    // The leading :: is needed because the new variable is already in scope inside its own
    // initializer, so a plain selection(Custom) would name the variable and not the helper
    // function.
    CharacterSetSelection selection = ::selection(Custom);
    selection.groupAlphaLowercase = false;
    selection.groupAlphaUppercase = false;
    selection.groupNum = false;
    selection.groupSpecial1 = false;
    selection.groupSpecial2 = false;
    selection.groupSpecial3 = false;
    selection.groupSpecial4 = false;
    // Nine characters, deliberately unsorted and with a space, a quotation mark and a backslash
    // among them. The dialog has to hand back the text as it was given, without sorting or
    // trimming it.
    selection.customCharacterSet = QStringLiteral("abc,=; \"\\");
    return selection;
}
} // namespace

// Each test gets a dialog of its own, so none depends on what another left in the widgets. Widgets
// are looked up by object name, so a name changed in the dialog has to be changed here too.
class TestCharacterSetSettings : public QObject
{
    Q_OBJECT

private slots:
    void freshDialog();
    void fixedSize_data();
    void fixedSize();
    void enablingRuleOnClick_data();
    void enablingRuleOnClick();
    void setSelection_data();
    void setSelection();
    void enablingRuleAfterSet();
    void groupsKeptWhileDisabled();
    void optionsCommand_data();
    void optionsCommand();
};

void TestCharacterSetSettings::freshDialog()
{
    CharacterSetSettings dialog;
    // The initial widget states and the defaults of CharacterSetSelection have to agree; a default
    // changed on one side alone fails here.
    QCOMPARE(dialog.characterSetSelection(), CharacterSetSelection());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Character Set Settings"));
    QCOMPARE(dialog.size(), QSize(234, 292));
    QVERIFY(!dialog.findChild<QGroupBox *>(QStringLiteral("qgbGrouped"))->isEnabled());
    QVERIFY(!dialog.findChild<QLineEdit *>(QStringLiteral("qleCustom"))->isEnabled());
    // The label of group 3 shows its ampersand instead of turning it into a mnemonic.
    QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("qcbSpecial3"))->text(),
        QStringLiteral("@$%&&*="));
    QCOMPARE(dialog.findChild<QCheckBox *>(QStringLiteral("qcbSpecial4"))->text(),
        QStringLiteral("\"'/^`|~"));
}

void TestCharacterSetSettings::fixedSize_data()
{
    QTest::addColumn<QSize>("request");

    QTest::newRow("smaller") << QSize(150, 120);
    QTest::newRow("larger") << QSize(600, 700);
    // This row and the next ask for a change in one direction while the other already fits, so a
    // limit missing from just the width or just the height still shows.
    QTest::newRow("narrower only") << QSize(150, 292);
    QTest::newRow("taller only") << QSize(234, 400);
}

void TestCharacterSetSettings::fixedSize()
{
    QFETCH(QSize, request);

    CharacterSetSettings dialog;
    dialog.show();
    // show() merely asks for the window. Waiting until it is exposed lets the layout settle before
    // the size and the button positions are read.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.resize(request);
    QCOMPARE(dialog.size(), QSize(234, 292));
    // OK and Cancel stay whole inside the window.
    QVERIFY(dialog.rect().contains(
        dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->geometry()));
}

void TestCharacterSetSettings::enablingRuleOnClick_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("groupsEnabled");
    QTest::addColumn<bool>("customEnabled");

    QTest::newRow("grouped") << QStringList {"qrbGrouped"} << true << false;
    QTest::newRow("custom") << QStringList {"qrbCustom"} << false << true;
    // From here on the rows leave a mode again: the last button clicked decides, so what the first
    // click enabled has to be disabled by the second.
    QTest::newRow("grouped then all") << QStringList {"qrbGrouped", "qrbAll"} << false << false;
    QTest::newRow("grouped then hex") << QStringList {"qrbGrouped", "qrbHexL"} << false << false;
    QTest::newRow("custom then hex") << QStringList {"qrbCustom", "qrbHexU"} << false << false;
    QTest::newRow("custom then grouped")
        << QStringList {"qrbCustom", "qrbGrouped"} << true << false;
}

void TestCharacterSetSettings::enablingRuleOnClick()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, groupsEnabled);
    QFETCH(bool, customEnabled);

    CharacterSetSettings dialog;
    // click() sends the same signals as a user's click, so this checks the dialog's connections
    // and not a direct call to the rule.
    for (const QString &name : clicks)
        dialog.findChild<QRadioButton *>(name)->click();
    QCOMPARE(
        dialog.findChild<QGroupBox *>(QStringLiteral("qgbGrouped"))->isEnabled(), groupsEnabled);
    QCOMPARE(
        dialog.findChild<QLineEdit *>(QStringLiteral("qleCustom"))->isEnabled(), customEnabled);
}

void TestCharacterSetSettings::setSelection_data()
{
    QTest::addColumn<CharacterSetSelection>("before");
    QTest::addColumn<CharacterSetSelection>("given");
    QTest::addColumn<CharacterSetSelection>("expected");

    const CharacterSetSelection fresh;
    QTest::newRow("every field") << fresh << changedChoice() << changedChoice();
    // Each mode reaches its own radio button and comes back, from another mode.
    for (const Mode mode : {All, Grouped, HexLowercase, HexUppercase, Custom}) {
        // Groups and custom text stay changed in every row, so they must come back even in a mode
        // that doesn't use them, such as the hexadecimal ones.
        CharacterSetSelection given = changedChoice();
        given.mode = mode;
        QTest::addRow("mode %d", int(mode))
            << selection(mode == All ? Custom : All) << given << given;
    }
}

void TestCharacterSetSettings::setSelection()
{
    QFETCH(CharacterSetSelection, before);
    QFETCH(CharacterSetSelection, given);
    QFETCH(CharacterSetSelection, expected);

    CharacterSetSettings dialog;
    // Setting a first choice means the second one has to replace older values. The mode rows start
    // from All, or from Custom when All is the mode under test, so the radio button really has to
    // move.
    dialog.setCharacterSetSelection(before);
    dialog.setCharacterSetSelection(given);
    QCOMPARE(dialog.characterSetSelection(), expected);
}

void TestCharacterSetSettings::enablingRuleAfterSet()
{
    // Custom to all and back changes no state that a signal reports.
    CharacterSetSettings dialog;
    auto *groups = dialog.findChild<QGroupBox *>(QStringLiteral("qgbGrouped"));
    auto *custom = dialog.findChild<QLineEdit *>(QStringLiteral("qleCustom"));

    // The choice is set from code here, without a click. Both widgets are checked after each call,
    // because enabling one without disabling the other would break the rule just as much.
    dialog.setCharacterSetSelection(selection(Custom));
    QVERIFY(custom->isEnabled());
    QVERIFY(!groups->isEnabled());
    dialog.setCharacterSetSelection(selection(All));
    QVERIFY(!custom->isEnabled());
    QVERIFY(!groups->isEnabled());
    dialog.setCharacterSetSelection(selection(Grouped));
    QVERIFY(groups->isEnabled());
    QVERIFY(!custom->isEnabled());
}

void TestCharacterSetSettings::groupsKeptWhileDisabled()
{
    CharacterSetSettings dialog;
    // Grouped has to come first: click() does nothing on a disabled button, and the group box
    // starts out disabled.
    dialog.findChild<QRadioButton *>(QStringLiteral("qrbGrouped"))->click();
    dialog.findChild<QCheckBox *>(QStringLiteral("qcbNum"))->click();
    dialog.findChild<QRadioButton *>(QStringLiteral("qrbAll"))->click();
    QVERIFY(!dialog.findChild<QGroupBox *>(QStringLiteral("qgbGrouped"))->isEnabled());
    // The check box is read whether or not its group box is enabled. One click turned the digits
    // off and the change of mode must not turn them on again, nor turn off the lowercase group,
    // which was left alone.
    QVERIFY(!dialog.characterSetSelection().groupNum);
    QVERIFY(dialog.characterSetSelection().groupAlphaLowercase);
}

void TestCharacterSetSettings::optionsCommand_data()
{
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("kept");

    QTest::newRow("ok") << "ok" << true;
    QTest::newRow("cancel button") << "cancel" << false;
    QTest::newRow("escape") << "escape" << false;
    // Closing the window counts as cancelling, as QDialog treats it as a rejection.
    QTest::newRow("window closed") << "close" << false;
}

void TestCharacterSetSettings::optionsCommand()
{
    QFETCH(QString, close);
    QFETCH(bool, kept);

    // Declared before the window, so the directory is removed after the window has been destroyed.
    QTemporaryDir dir;
    MainWindow window(dir.path(), nullptr);
    auto *dialog = window.characterSetDialog();
    QVERIFY(dialog);
    const CharacterSetSelection before = dialog->characterSetSelection();

    // The watcher has to exist before the action is triggered, as its callback is the test's one
    // chance to work on the open dialog and to close it.
    ModalWatcher watcher([&](QWidget *modal) {
        QCOMPARE(modal, dialog);
        // Change every field the way a user would, then leave.
        dialog->findChild<QRadioButton *>(QStringLiteral("qrbGrouped"))->click();
        dialog->findChild<QCheckBox *>(QStringLiteral("qcbAlphaL"))->click();
        dialog->findChild<QCheckBox *>(QStringLiteral("qcbSpecial4"))->click();
        // Custom is chosen before typing because a disabled line edit takes no keys.
        dialog->findChild<QRadioButton *>(QStringLiteral("qrbCustom"))->click();
        QTest::keyClicks(
            dialog->findChild<QLineEdit *>(QStringLiteral("qleCustom")), QStringLiteral("xyz"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (close == QLatin1String("ok"))
            buttons->button(QDialogButtonBox::Ok)->click();
        else if (close == QLatin1String("cancel"))
            buttons->button(QDialogButtonBox::Cancel)->click();
        else if (close == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    window.findChild<QAction *>(QStringLiteral("characterSetOptionsAction"))->trigger();
    QCOMPARE(watcher.otherDialogs, 1);

    // The expected choice starts as a copy of the earlier one and replaces just the four touched
    // fields, so a side effect on another group is caught as well.
    CharacterSetSelection changed = before;
    changed.mode = Mode::Custom;
    changed.groupAlphaLowercase = false;
    changed.groupSpecial4 = false;
    changed.customCharacterSet = QStringLiteral("xyz");
    QCOMPARE(dialog->characterSetSelection(), kept ? changed : before);
    // After a cancel the widgets must follow the restored choice too: putting the mode back
    // without applying the enabling rule would leave the custom field enabled.
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("qleCustom"))->isEnabled(), kept);
    // The main window's count follows the outcome: "xyz" gives 3, and a cancelled change leaves
    // the initial 94.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("qlCurrentCharacterSet"))->text(),
        QStringLiteral("Current Character Set: %1 characters in use").arg(kept ? 3 : 94));
}

QTEST_MAIN(TestCharacterSetSettings)
#include "tst_charactersetsettings.moc"
