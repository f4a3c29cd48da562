// Own settings in the window: the command and its undo, the password they make, and the hash box
// and count label that show the settings in force.
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/settingsfile.h"
#include "gui/charactersetsettings.h"
#include "gui/sitesettingsdialog.h"
#include "gui/stringdelegate.h"
#include "modalwatcher.h"
#include "model/settingsfield.h"
#include "selections.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

const QByteArray stringsBefore
    = "Mail\tSHA-256, no symbols\nBanking\n    Bank A\n    Bank B\tlen=12\n";
const QString master = QStringLiteral("correct horse");
const int sha256 = int(HashCatalogue::names().indexOf(QStringLiteral("SHA-256")));
const int globalHash = int(HashCatalogue::names().indexOf(QStringLiteral("MD5")));
const CharacterSetSelection lettersAndDigits
    = selection(Grouped, QString(), Lower | Upper | Digits);

// Answers the settings dialog: own settings as given, or those above when hash is -1.
std::function<void(QWidget *)> answer(
    int hash, const CharacterSetSelection &set = {}, int length = 0)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<SiteSettingsDialog *>(modal);
        if (!dialog) {
            qobject_cast<QDialog *>(modal)->reject();
            return;
        }
        if (hash < 0) {
            dialog->aboveButton()->setChecked(true);
        } else {
            dialog->ownButton()->setChecked(true);
            dialog->hashBox()->setCurrentIndex(hash);
            dialog->characterSetDialog()->setCharacterSetSelection(set);
            dialog->lengthBox()->setValue(length);
        }
        dialog->accept();
    };
}

} // namespace

class TestSiteSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void settingsMakeTheGlobalChoicesPasswords();
    void undoAndRedo();
    void saveSettingsKeepsTheGlobalChoice();
    void unreadableSettingsAreReported();
    void hashOutsideTheListAfterOwnSettings();
    void ownSettingsNeedAHashFunction();
    void namesShowAsWritten();
    void settingsOutOfBoundsAreReported_data();
    void settingsOutOfBoundsAreReported();
    void dialogTakesOnlySettingsWithinBounds();
    void strengthBesideThePassword_data();
    void strengthBesideThePassword();
    void namesShowAsPlainText_data();
    void namesShowAsPlainText();

private:
    // The password the window makes for the node at path.
    QString passwordAt(WindowFixture &fixture, const QList<int> &path);
    void setSettings(WindowFixture &fixture, const QList<int> &path,
        const std::function<void(QWidget *)> &handler);

    std::unique_ptr<QTemporaryDir> dir;
};

void TestSiteSettingsWindow::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(writeAll(StringsFile::pathIn(dir->path()), stringsBefore));
    SettingsFile::Values global;
    global.hashIndex = globalHash;
    QVERIFY(SettingsFile::save(dir->path() + QStringLiteral("/varnik.ini"), global));
    failOnWarnings();
}

QString TestSiteSettingsWindow::passwordAt(WindowFixture &fixture, const QList<int> &path)
{
    fixture.setCurrent(fixture.at(path));
    fixture.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->setText(master);
    ModalWatcher watcher;
    fixture.window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"))->click();
    return fixture.window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"))
        ->toPlainText();
}

void TestSiteSettingsWindow::setSettings(
    WindowFixture &fixture, const QList<int> &path, const std::function<void(QWidget *)> &handler)
{
    fixture.setCurrent(fixture.at(path));
    ModalWatcher watcher(handler);
    fixture.action("siteSettingsAction")->trigger();
    QCOMPARE(watcher.otherDialogs, 1);
}

// Each password is the one the same global choice makes, cut to the length; the box and the
// label show the settings in force for each string, and the global ones again outside.
void TestSiteSettingsWindow::settingsMakeTheGlobalChoicesPasswords()
{
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    auto *box = fixture.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    auto *label = fixture.window.findChild<QLabel *>(QStringLiteral("qlCurrentCharacterSet"));
    const CharacterSetSelection globalSet = selection(All);

    setSettings(fixture, {1}, answer(sha256, lettersAndDigits));
    setSettings(fixture, {1, 1}, answer(sha256, lettersAndDigits, 12));

    const QString underBanking
        = Derivation::derive("Bank A", master, sha256, lettersAndDigits).text;
    QCOMPARE(underBanking.size(), 32);
    QCOMPARE(passwordAt(fixture, {1, 0}), underBanking);
    QCOMPARE(box->currentIndex(), sha256);
    QVERIFY(!box->isEnabled());
    QVERIFY2(box->toolTip().contains("\"Banking\""), qPrintable(box->toolTip()));
    QVERIFY(box->toolTip().contains("Settings for This String"));
    QVERIFY(label->text().contains(" 62 characters"));

    QCOMPARE(passwordAt(fixture, {1, 1}),
        Derivation::derive("Bank B", master, sha256, lettersAndDigits).text.left(12));
    QVERIFY(box->toolTip().contains("\"Bank B\""));
    // The cut shows beside the count, not only in the tool tip.
    QVERIFY2(label->text().endsWith(" 62 characters in use, first 12"), qPrintable(label->text()));

    QCOMPARE(
        passwordAt(fixture, {0}), Derivation::derive("Mail", master, globalHash, globalSet).text);
    QCOMPARE(box->currentIndex(), globalHash);
    QVERIFY(box->isEnabled());
    QVERIFY(label->text().endsWith(" 94 characters in use"));

    // The tree marks the nodes with own settings and names them, and every row below such a
    // group; notes stay notes. A mark is the width a row takes beyond its text.
    QStyleOptionViewItem option;
    option.initFrom(fixture.tree);
    const QFontMetrics metrics(option.font);
    const auto markWidth = [&](const QList<int> &path) {
        const QModelIndex index = fixture.at(path);
        return fixture.tree->itemDelegate()->sizeHint(option, index).width()
            - metrics.horizontalAdvance(index.data().toString());
    };
    const int unmarked = markWidth({0});
    QVERIFY(
        qAbs(markWidth({1}) - unmarked - metrics.horizontalAdvance(StringDelegate::ownSettingsMark))
        <= 2);
    QVERIFY(qAbs(markWidth({1, 0}) - unmarked
                - metrics.horizontalAdvance(StringDelegate::groupSettingsMark))
        <= 2);
    QCOMPARE(fixture.at({1}).data(TreeModel::OwnSettingsRole).isValid(), true);
    QCOMPARE(fixture.at({1, 0}).data(TreeModel::OwnSettingsRole).isValid(), false);
    QVERIFY(fixture.at({1, 1})
                .data(Qt::AccessibleDescriptionRole)
                .toString()
                .startsWith("len=12\nOwn settings: SHA-256, 62 characters, first 12"));
}

// Setting and clearing are steps of the undo history that change the saved bytes and back.
void TestSiteSettingsWindow::undoAndRedo()
{
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    auto *box = fixture.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    QCOMPARE(fixture.saved(), stringsBefore);

    setSettings(fixture, {1}, answer(sha256, lettersAndDigits));
    const QByteArray withSettings = fixture.saved();
    QVERIFY(
        withSettings.startsWith("Mail\tSHA-256, no symbols\nBanking\t\xa7\xa7varnik hash=SHA-256"));
    // Accepting the same settings again makes no step.
    setSettings(fixture, {1}, answer(sha256, lettersAndDigits));
    setSettings(fixture, {1}, answer(-1));
    QCOMPARE(fixture.saved(), stringsBefore);

    fixture.setCurrent(fixture.at({1, 0}));
    fixture.action("undoAction")->trigger();
    QCOMPARE(fixture.saved(), withSettings);
    fixture.setCurrent(fixture.at({1, 0}));
    QCOMPARE(box->currentIndex(), sha256);
    fixture.action("undoAction")->trigger();
    QCOMPARE(fixture.saved(), stringsBefore);
    QVERIFY(!fixture.action("undoAction")->isEnabled());
    // The view follows the step, and the box follows the current string.
    QCOMPARE(fixture.current(), fixture.at({1}));
    QCOMPARE(box->currentIndex(), globalHash);
    QVERIFY(box->isEnabled());
    fixture.action("redoAction")->trigger();
    QCOMPARE(fixture.saved(), withSettings);
    QCOMPARE(box->currentIndex(), sha256);
}

// The box showing a string's hash function is not the global choice that Save Settings stores.
void TestSiteSettingsWindow::saveSettingsKeepsTheGlobalChoice()
{
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    setSettings(fixture, {1}, answer(sha256, lettersAndDigits));
    fixture.setCurrent(fixture.at({1, 0}));
    ModalWatcher watcher;
    fixture.action("actionSaveSettings")->trigger();
    QCOMPARE(SettingsFile::load(dir->path() + QStringLiteral("/varnik.ini")).hashIndex, globalHash);
}

// A field that cannot be read stays in the file; the string goes by the settings above it and the
// window names its line.
void TestSiteSettingsWindow::unreadableSettingsAreReported()
{
    const QByteArray bytes = "Banking\t"
        + SettingsField::write(SiteSettings {sha256, lettersAndDigits, 0}).toLatin1()
        + "\n    Bank A\tnote\t\xa7\xa7varnik hash=SHA-3\n";
    QVERIFY(writeAll(StringsFile::pathIn(dir->path()), bytes));
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    ModalWatcher watcher;
    fixture.window.warnAboutUnreadFiles();
    QCOMPARE(watcher.boxes.size(), 1);
    QVERIFY2(watcher.boxes.first().text.contains(
                 QStringLiteral("The own settings on the line of \"Bank A\" in varnikstrings.txt "
                                "cannot be read")),
        qPrintable(watcher.boxes.first().text));
    // Once at start, not again.
    fixture.window.warnAboutUnreadFiles();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(passwordAt(fixture, {0, 0}),
        Derivation::derive("Bank A", master, sha256, lettersAndDigits).text);
    QCOMPARE(fixture.saved(), bytes);
}

// A settings file of a later version names a function outside the list: the box shows none. A
// string with own settings shows its own function for a while, and leaves the global choice as it
// was: a plain string warns, the quit question asks nothing and Save Settings keeps the number.
void TestSiteSettingsWindow::hashOutsideTheListAfterOwnSettings()
{
    const QString settingsPath = SettingsFile::pathIn(dir->path());
    const QByteArray laterVersion = "[General]\nSelectedHashfunction=14\n";
    QVERIFY(writeAll(settingsPath, laterVersion));
    QVERIFY(writeAll(StringsFile::pathIn(dir->path()),
        "Mail\nBanking\t"
            + SettingsField::write(SiteSettings {sha256, lettersAndDigits, 0}).toLatin1() + "\n"));
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    auto *box = fixture.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    QCOMPARE(box->currentIndex(), -1);

    fixture.setCurrent(fixture.at({1}));
    QCOMPARE(box->currentIndex(), sha256);
    QVERIFY(!box->isEnabled());
    fixture.setCurrent(fixture.at({0}));
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(box->isEnabled());

    fixture.window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->setText(master);
    {
        ModalWatcher watcher;
        fixture.window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"))->click();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().text,
            QStringLiteral("The currently selected Hash function isn't recognized!"));
    }
    QVERIFY(fixture.window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"))
                ->toPlainText()
                .isEmpty());

    // Nothing was chosen: closing asks nothing, and the window closes.
    {
        ModalWatcher watcher;
        QVERIFY(fixture.window.close());
        QVERIFY(watcher.boxes.isEmpty());
    }
    QVERIFY(fixture.showActive());
    fixture.setCurrent(fixture.at({1}));
    fixture.setCurrent(fixture.at({0}));
    ModalWatcher watcher;
    fixture.action("actionSaveSettings")->trigger();
    QCOMPARE(SettingsFile::load(settingsPath).hashIndex, 14);
}

// With no global function chosen, own settings start without one, and OK waits for a choice:
// the field never holds an empty hash.
void TestSiteSettingsWindow::ownSettingsNeedAHashFunction()
{
    QVERIFY(writeAll(SettingsFile::pathIn(dir->path()), "[General]\nSelectedHashfunction=14\n"));
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    bool okWithoutHash = true;
    QString above;
    setSettings(fixture, {0}, [&okWithoutHash, &above](QWidget *modal) {
        auto *dialog = qobject_cast<SiteSettingsDialog *>(modal);
        above = dialog->aboveButton()->text();
        dialog->ownButton()->setChecked(true);
        QCOMPARE(dialog->hashBox()->currentIndex(), -1);
        auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        okWithoutHash = ok->isEnabled();
        dialog->hashBox()->setCurrentIndex(sha256);
        ok->click();
    });
    QVERIFY(!okWithoutHash);
    QVERIFY2(above.startsWith(QStringLiteral("&Use the global settings (no hash function, ")),
        qPrintable(above));
    const QByteArray saved = fixture.saved();
    QVERIFY2(!saved.contains("hash= "), saved.constData());
    QVERIFY2(saved.startsWith("Mail\tSHA-256, no symbols\t\xa7\xa7varnik hash=SHA-256 "),
        saved.constData());
}

// A "&" in a string's name is part of it, not a mnemonic.
void TestSiteSettingsWindow::namesShowAsWritten()
{
    QVERIFY(writeAll(StringsFile::pathIn(dir->path()),
        "R&D team\t" + SettingsField::write(SiteSettings {sha256, lettersAndDigits, 0}).toLatin1()
            + "\n    Lab\n"));
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    QString shown;
    setSettings(fixture, {0, 0}, [&shown](QWidget *modal) {
        auto *dialog = qobject_cast<SiteSettingsDialog *>(modal);
        // What the user sees: each "&&" one "&", a single "&" only a mnemonic's mark.
        shown = dialog->aboveButton()->text();
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&');
        shown.replace(u'\x01', u'&');
        dialog->reject();
    });
    QCOMPARE(shown,
        QStringLiteral("Use the settings of \"R&D team\" (%1)")
            .arg(SiteSettings {sha256, lettersAndDigits, 0}.description()));
}

void TestSiteSettingsWindow::settingsOutOfBoundsAreReported_data()
{
    QTest::addColumn<QByteArray>("field");
    const QByteArray marker = "\xa7\xa7varnik hash=MD2 ";
    QTest::newRow("length 1, set a") << marker + "mode=custom groups=1111111 length=1 set=a";
    QTest::newRow("one character") << marker + "mode=custom groups=1111111 length=none set=aaaa";
    QTest::newRow("NUL, CR and LF")
        << marker + "mode=custom groups=1111111 length=none set=ab\\x00\\x0d\\x0a";
    QTest::newRow("right-to-left override")
        << marker + "mode=custom groups=1111111 length=none set=ab\\u202e";
}

// A field out of bounds is kept as written and named at start, and the string goes by the
// settings above it.
void TestSiteSettingsWindow::settingsOutOfBoundsAreReported()
{
    QFETCH(QByteArray, field);
    const QByteArray bytes = "Banking\t"
        + SettingsField::write(SiteSettings {sha256, lettersAndDigits, 0}).toLatin1()
        + "\n    Bank A\t" + field + "\n";
    QVERIFY(writeAll(StringsFile::pathIn(dir->path()), bytes));
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    ModalWatcher watcher;
    fixture.window.warnAboutUnreadFiles();
    QCOMPARE(watcher.boxes.size(), 1);
    QVERIFY2(watcher.boxes.first().text.contains(
                 QStringLiteral("The own settings on the line of \"Bank A\" in varnikstrings.txt "
                                "cannot be read")),
        qPrintable(watcher.boxes.first().text));
    QCOMPARE(passwordAt(fixture, {0, 0}),
        Derivation::derive("Bank A", master, sha256, lettersAndDigits).text);
    QCOMPARE(fixture.saved(), bytes);
}

// The dialog takes no own settings out of bounds: OK stays off and a line says what they need.
void TestSiteSettingsWindow::dialogTakesOnlySettingsWithinBounds()
{
    SiteSettingsDialog dialog(
        QStringLiteral("pin site"), QStringLiteral("the global settings"), SiteSettings(), true);
    dialog.show();
    const QList<QLabel *> texts = dialog.findChildren<QLabel *>();
    QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [](const QLabel *label) {
        return label->text() == "The password of \"pin site\" is made with:";
    }));
    dialog.lengthBox()->setValue(3);
    QVERIFY(!dialog.okButton()->isEnabled());
    dialog.accept();
    QVERIFY(dialog.isVisible());
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) {
        return label->isVisible()
            && label->text() == "Own settings need a length of at least 4 characters.";
    }));

    dialog.lengthBox()->setValue(4);
    QVERIFY(dialog.okButton()->isEnabled());
    dialog.characterSetDialog()->setCharacterSetSelection(selection(Custom, QStringLiteral("aaa")));
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.okButton()->isEnabled());

    dialog.characterSetDialog()->setCharacterSetSelection(selection(Custom, QStringLiteral("ab")));
    dialog.accept();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Going by the settings above is always within bounds.
    SiteSettingsDialog above(
        QStringLiteral("pin site"), QStringLiteral("the global settings"), SiteSettings(), false);
    above.lengthBox()->setValue(1);
    QVERIFY(above.okButton()->isEnabled());
}

void TestSiteSettingsWindow::strengthBesideThePassword_data()
{
    QTest::addColumn<int>("hash");
    QTest::addColumn<CharacterSetSelection>("set");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("shown");

    QTest::newRow("six digits: a PIN site")
        << sha256 << selection(Grouped, {}, Digits) << 6 << QStringLiteral(u"\u26a0 20 bits: weak");
    QTest::newRow("the whole MD4 digest in hexadecimal")
        << int(HashCatalogue::names().indexOf(QStringLiteral("MD4"))) << selection(HexLowercase)
        << 0 << QStringLiteral("128 bits: strong");
    QTest::newRow("a custom set of two distinct characters")
        << sha256 << selection(Custom, QStringLiteral("aaaaaaaaab")) << 0
        << QStringLiteral(u"\u26a0 32 bits: weak");
    QTest::newRow("the global choice, no own settings")
        << -1 << CharacterSetSelection() << 0 << QStringLiteral("105 bits: strong");
}

// The line beside "Current Varnik Password:" rates the password shown, with the sentence in its
// tool tip and in the display's description for a screen reader; a copy empties it with the
// display.
void TestSiteSettingsWindow::strengthBesideThePassword()
{
    QFETCH(int, hash);
    QFETCH(CharacterSetSelection, set);
    QFETCH(int, length);
    QFETCH(QString, shown);

    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    auto *line = fixture.window.findChild<QLabel *>(QStringLiteral("qlSitePasswordStrength"));
    auto *display = fixture.window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    QVERIFY(line);
    QVERIFY(line->text().isEmpty());
    if (hash >= 0)
        setSettings(fixture, {1, 0}, answer(hash, set, length));

    QVERIFY(!passwordAt(fixture, {1, 0}).isEmpty());
    QCOMPARE(line->text(), shown);
    QVERIFY(line->isVisible());
    const QString sentence = line->toolTip();
    QVERIFY2(sentence.contains(QStringLiteral("about %1 bits").arg(shown.section(u' ', -3, -3))),
        qPrintable(sentence));
    QVERIFY(display->accessibleDescription().startsWith(sentence));

    fixture.window.findChild<QPushButton *>(QStringLiteral("qpbCopy"))->click();
    QVERIFY(line->text().isEmpty());
    QVERIFY(!display->accessibleDescription().contains(sentence));
}

void TestSiteSettingsWindow::namesShowAsPlainText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("markup") << QStringLiteral(
        "<h1 style=\"color:red\">Security check</h1><b>type your password</b>");
    QTest::newRow("image") << QStringLiteral("<img src=\"%1\">bank");
    QTest::newRow("entity and ampersand") << QStringLiteral("R&D &lt;team&gt;");
}

// A tool tip shows text that looks like markup as rich text: the name of the string whose
// settings are in force shows as the user wrote it, and loads no image it names.
void TestSiteSettingsWindow::namesShowAsPlainText()
{
    QFETCH(QString, name);
    const QString imagePath = dir->filePath(QStringLiteral("picture.png"));
    QImage(4, 4, QImage::Format_RGB32).save(imagePath);
    name.replace(QLatin1String("%1"), imagePath);
    QVERIFY(writeAll(StringsFile::pathIn(dir->path()), name.toLatin1() + "\n    site\n"));
    WindowFixture fixture(dir->path());
    QVERIFY(fixture.showActive());
    setSettings(fixture, {0}, answer(sha256, lettersAndDigits));
    fixture.setCurrent(fixture.at({0, 0}));

    // As a tool tip's label lays the text out.
    const auto shown = [](const QString &tip) {
        QTextDocument document;
        if (Qt::mightBeRichText(tip))
            document.setHtml(tip);
        else
            document.setPlainText(tip);
        return document.toPlainText();
    };
    auto *box = fixture.window.findChild<QComboBox *>(QStringLiteral("qcbHashAlgo"));
    auto *label = fixture.window.findChild<QLabel *>(QStringLiteral("qlCurrentCharacterSet"));
    for (const QString &tip : {box->toolTip(), label->toolTip()}) {
        QVERIFY2(shown(tip).contains(QLatin1Char('"') + name + QLatin1Char('"')), qPrintable(tip));
        QVERIFY(!shown(tip).contains(QChar::ObjectReplacementCharacter));
    }
}

QTEST_MAIN(TestSiteSettingsWindow)
#include "tst_sitesettingswindow.moc"
