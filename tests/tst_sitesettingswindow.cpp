// Own settings in the window: the command and its undo, the password they make, and the hash box
// and count label that show the settings in force.
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/settingsfile.h"
#include "gui/charactersetsettings.h"
#include "gui/sitesettingsdialog.h"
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

    QCOMPARE(
        passwordAt(fixture, {0}), Derivation::derive("Mail", master, globalHash, globalSet).text);
    QCOMPARE(box->currentIndex(), globalHash);
    QVERIFY(box->isEnabled());
    QVERIFY(label->text().contains(" 94 characters"));

    // The tree marks the nodes with own settings and names them; notes stay notes.
    const auto width = [&](const QList<int> &path) {
        return fixture.tree->itemDelegate()
            ->sizeHint(QStyleOptionViewItem(), fixture.at(path))
            .width();
    };
    QVERIFY(width({1})
        > width({1, 0}) + fixture.tree->fontMetrics().horizontalAdvance("[own settings]"));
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
    setSettings(fixture, {0}, [&okWithoutHash](QWidget *modal) {
        auto *dialog = qobject_cast<SiteSettingsDialog *>(modal);
        dialog->ownButton()->setChecked(true);
        QCOMPARE(dialog->hashBox()->currentIndex(), -1);
        auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        okWithoutHash = ok->isEnabled();
        dialog->hashBox()->setCurrentIndex(sha256);
        ok->click();
    });
    QVERIFY(!okWithoutHash);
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
    QCOMPARE(shown, QStringLiteral("Use the settings of \"R&D team\""));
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
    name = name.arg(imagePath);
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
