// What a screen reader gets from both windows: a name for every focusable control, a description
// where the name alone does not say enough, the fingerprint as a named picture once the password
// is finished, and never a character of the master password, shown or hidden.
#include "gui/accessibilitysetup.h"
#include "gui/charactersetsettings.h"
#include "gui/mainwindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// What a screen reader says to tell the control apart: its own name, or else the name of a label
// that labels it. A combo box's own name is only its current item on Linux, so there a label
// must name it.
QString identification(QAccessibleInterface *control)
{
    if (control->role() != QAccessible::ComboBox) {
        const QString name = control->text(QAccessible::Name).trimmed();
        if (!name.isEmpty())
            return name;
    }
    const auto labels = control->relations(QAccessible::Label);
    for (const auto &label : labels) {
        const QString name = label.first->text(QAccessible::Name).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

// All that a screen reader can say about who the control is: the labels' names and its own.
QString identity(QAccessibleInterface *control)
{
    QStringList names;
    const auto labels = control->relations(QAccessible::Label);
    for (const auto &label : labels)
        names.append(label.first->text(QAccessible::Name));
    names.append(control->text(QAccessible::Name));
    return names.join(QLatin1String(" / "));
}

// The interfaces of the widgets under the interface, depth first (items of views are not
// widgets, and have their texts as names).
void collectWidgets(QAccessibleInterface *parent, QList<QAccessibleInterface *> &widgets)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (!child || !child->object() || !child->object()->isWidgetType())
            continue;
        widgets.append(child);
        collectWidgets(child, widgets);
    }
}

QList<QAccessibleInterface *> focusableControls(QWidget *window)
{
    QList<QAccessibleInterface *> widgets;
    collectWidgets(QAccessible::queryAccessibleInterface(window), widgets);
    QList<QAccessibleInterface *> focusable;
    for (QAccessibleInterface *widget : widgets) {
        const QAccessible::State state = widget->state();
        if (state.focusable && !state.invisible)
            focusable.append(widget);
    }
    return focusable;
}

QString describe(QAccessibleInterface *control)
{
    const QObject *object = control->object();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QLatin1String(object->metaObject()->className()), object->objectName(),
            control->text(QAccessible::Name));
}

// Every text the interface and everything under it offer to assistive technology.
QStringList allTexts(QAccessibleInterface *interface)
{
    QStringList texts;
    for (const QAccessible::Text kind :
        {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        texts.append(interface->text(kind));
    if (QAccessibleTextInterface *text = interface->textInterface())
        texts.append(text->text(0, text->characterCount()));
    for (int i = 0; i < interface->childCount(); ++i) {
        if (QAccessibleInterface *child = interface->child(i))
            texts.append(allTexts(child));
    }
    return texts;
}

// Both windows of the program, shown.
struct Windows
{
    QTemporaryDir dir;
    MainWindow main {dir.path(), nullptr};
    CharacterSetSettings *dialog = main.characterSetDialog();
    QLineEdit *password = main.findChild<QLineEdit *>(QStringLiteral("qlePassword"));

    bool show()
    {
        main.show();
        dialog->show();
        return QTest::qWaitForWindowExposed(&main) && QTest::qWaitForWindowExposed(dialog);
    }

    QWidget *window(const QString &which)
    {
        return which == QLatin1String("main") ? static_cast<QWidget *>(&main) : dialog;
    }
};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkerFindsNamelessControls();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void namesOfFormerlyNamelessControls_data();
    void namesOfFormerlyNamelessControls();
    void masterPasswordStaysHidden_data();
    void masterPasswordStaysHidden();
    void hideChangesOnlyByTheUser_data();
    void hideChangesOnlyByTheUser();
    void fingerprintIsANamedPicture();
};

// As main does, before any window is built.
void TestAccessibility::initTestCase()
{
    AccessibilitySetup::install();
}

// The check itself: controls a screen reader could not tell apart are found, labelled ones pass.
void TestAccessibility::checkerFindsNamelessControls()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bare = new QLineEdit;
    bare->setObjectName(QStringLiteral("bare"));
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({QStringLiteral("MD2"), QStringLiteral("MD4")});
    auto *emptyRadio = new QRadioButton;
    emptyRadio->setObjectName(QStringLiteral("emptyRadio"));
    auto *label = new QLabel(QStringLiteral("Name:"));
    auto *labelled = new QLineEdit;
    label->setBuddy(labelled);
    auto *named = new QLineEdit;
    named->setAccessibleName(QStringLiteral("Named"));
    for (QWidget *widget : {static_cast<QWidget *>(bare), static_cast<QWidget *>(combo),
             static_cast<QWidget *>(emptyRadio), static_cast<QWidget *>(label),
             static_cast<QWidget *>(labelled), static_cast<QWidget *>(named),
             static_cast<QWidget *>(new QPushButton(QStringLiteral("Go")))})
        layout->addWidget(widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList nameless;
    const QList<QAccessibleInterface *> controls = focusableControls(&window);
    for (QAccessibleInterface *control : controls) {
        if (identification(control).isEmpty())
            nameless.append(control->object()->objectName());
    }
    QCOMPARE(controls.size(), 6);
    QCOMPARE(nameless, (QStringList {"bare", "combo", "emptyRadio"}));
}

void TestAccessibility::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("main window") << QStringLiteral("main");
    QTest::newRow("character-set dialog") << QStringLiteral("dialog");
}

void TestAccessibility::everyControlIsNamed()
{
    QFETCH(QString, which);
    Windows windows;
    QVERIFY(windows.show());
    QWidget *window = windows.window(which);

    // The walk reaches every widget that takes the focus, and nothing else.
    QSet<QObject *> expected;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *widget : children) {
        if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(window)
            && widget->window() == window)
            expected.insert(widget);
    }
    const QList<QAccessibleInterface *> controls = focusableControls(window);
    QSet<QObject *> found;
    for (QAccessibleInterface *control : controls)
        found.insert(control->object());
    QCOMPARE(found, expected);
    QCOMPARE(controls.size(), which == QLatin1String("main") ? 8 : 15);

    QStringList nameless;
    QStringList undescribed;
    QSet<QString> identities;
    for (QAccessibleInterface *control : controls) {
        if (identification(control).isEmpty())
            nameless.append(describe(control));
        identities.insert(identity(control));
        // OK and Cancel say all there is to say.
        const bool standardButton
            = qobject_cast<QDialogButtonBox *>(control->object()->parent()) != nullptr;
        if (!standardButton && control->text(QAccessible::Description).trimmed().isEmpty())
            undescribed.append(describe(control));
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1String(", "))));
    QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(QLatin1String(", "))));
    // Tells them apart, too.
    QCOMPARE(identities.size(), controls.size());
}

void TestAccessibility::namesOfFormerlyNamelessControls_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("identification");

    QTest::newRow("password") << "main"
                              << "qlePassword"
                              << "Password:";
    QTest::newRow("strings") << "main"
                             << "qtwStrings"
                             << "Public strings";
    // Its label is rich text, whose markup must not reach the listener.
    QTest::newRow("display") << "main"
                             << "qteVarnikPassword"
                             << "Current Varnik Password";
    QTest::newRow("hash function") << "main"
                                   << "qcbHashAlgo"
                                   << "Hashfunction:";
    QTest::newRow("grouped") << "dialog"
                             << "qrbGrouped"
                             << "Character Groups";
    QTest::newRow("custom set") << "dialog"
                                << "qleCustom"
                                << "Custom character set";
}

void TestAccessibility::namesOfFormerlyNamelessControls()
{
    QFETCH(QString, which);
    QFETCH(QString, objectName);
    QFETCH(QString, identification);
    Windows windows;
    QVERIFY(windows.show());
    auto *widget = windows.window(which)->findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QCOMPARE(::identification(QAccessible::queryAccessibleInterface(widget)), identification);
}

void TestAccessibility::masterPasswordStaysHidden_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden") << false;
    QTest::newRow("shown") << true;
}

// Typed, erased and typed over, with Hide as the user left it: the field's texts and every text
// of the window hold asterisks where the characters are, and its length and caret stay
// readable. (Its events go out only through a platform's bridge: the end-to-end test reads them on
// the AT-SPI bus.)
void TestAccessibility::masterPasswordStaysHidden()
{
    QFETCH(bool, shown);
    Windows windows;
    QVERIFY(windows.show());
    auto *hide = windows.main.findChild<QCheckBox *>(QStringLiteral("qcbHide"));
    hide->setChecked(!shown);
    windows.password->setFocus();
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(windows.password);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&windows.main);

    QTest::keyClicks(windows.password, QStringLiteral("s3cret master"));
    QTest::keyClick(windows.password, Qt::Key_Backspace);
    windows.password->setSelection(2, 3);
    QTest::keyClicks(windows.password, QStringLiteral("Z"));
    windows.password->setCursorPosition(4);
    const QString typed = QStringLiteral("s3Zt maste");
    QCOMPARE(windows.password->text(), typed);

    QCOMPARE(field->role(), QAccessible::EditableText);
    QVERIFY(field->state().passwordEdit);
    const QString stars(typed.size(), QLatin1Char('*'));
    QCOMPARE(field->text(QAccessible::Value), stars);
    QAccessibleTextInterface *text = field->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), typed.size());
    QCOMPARE(text->cursorPosition(), 4);
    QCOMPARE(text->text(0, -1), stars);
    int start = -1;
    int end = -1;
    // What a screen reader speaks as the caret moves.
    QCOMPARE(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QStringLiteral("*"));
    QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end), stars);
    for (const QString &leaked : {QStringLiteral("s3Z"), QStringLiteral("3Zt")}) {
        for (const QString &each : allTexts(window))
            QVERIFY2(!each.contains(leaked), qPrintable(each));
    }
}

void TestAccessibility::hideChangesOnlyByTheUser_data()
{
    QTest::addColumn<QString>("action");
    // What Qt's own interface for a check box offers, and what the bridge may call by name.
    QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    QTest::newRow("press") << QAccessibleActionInterface::pressAction();
}

// Another program of the session unticks Hide over the accessibility bus and takes a screenshot:
// the box and the field must stay as the user left them, while a screen reader still reads the
// box as a ticked check box named Hide. The user's own click and Space still change it.
void TestAccessibility::hideChangesOnlyByTheUser()
{
    QFETCH(QString, action);
    Windows windows;
    windows.main.show();
    windows.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.main));
    auto *hide = windows.main.findChild<QCheckBox *>(QStringLiteral("qcbHide"));
    QTest::keyClicks(windows.password, QStringLiteral("s3cret"));
    QAccessibleInterface *hideBox = QAccessible::queryAccessibleInterface(hide);
    QCOMPARE(hideBox->role(), QAccessible::CheckBox);
    QCOMPARE(hideBox->text(QAccessible::Name), QStringLiteral("Hide"));
    QCOMPARE(hideBox->text(QAccessible::Description), hide->toolTip());
    QVERIFY(hideBox->state().checkable);
    QVERIFY(hideBox->state().checked);

    QAccessibleActionInterface *actions = hideBox->actionInterface();
    QVERIFY(actions);
    actions->doAction(action);
    // A press is carried out a moment later, as Qt animates it.
    QTest::qWait(300);
    QVERIFY(hide->isChecked());
    QCOMPARE(windows.password->echoMode(), QLineEdit::Password);
    QVERIFY(hideBox->state().checked);
    // Nor is it offered, so that a screen reader does not offer what does nothing.
    QVERIFY2(!actions->actionNames().contains(action),
        qPrintable(actions->actionNames().join(QLatin1Char(','))));
    // Every other action offered changes nothing either.
    for (const QString &other : actions->actionNames())
        actions->doAction(other);
    QTest::qWait(300);
    QVERIFY(hide->isChecked());
    QCOMPARE(windows.password->echoMode(), QLineEdit::Password);

    QTest::mouseClick(hide, Qt::LeftButton);
    QVERIFY(!hide->isChecked());
    QCOMPARE(windows.password->echoMode(), QLineEdit::Normal);
    QVERIFY(!hideBox->state().checked);
    QTest::keyClick(hide, Qt::Key_Space);
    QVERIFY(hide->isChecked());
    QCOMPARE(windows.password->echoMode(), QLineEdit::Password);
}

void TestAccessibility::fingerprintIsANamedPicture()
{
    Windows windows;
    windows.main.show();
    windows.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.main));
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(windows.password);
    QAccessibleInterface *badge = nullptr;
    for (int i = 0; i < field->childCount(); ++i) {
        if (field->child(i)->text(QAccessible::Name)
            == QLatin1String("Master password fingerprint"))
            badge = field->child(i);
    }
    QVERIFY(badge);
    QCOMPARE(badge->role(), QAccessible::Graphic);
    QVERIFY(badge->state().invisible);

    // Said in words once the password is finished, here as Tab moves the focus on.
    windows.password->setFocus();
    QTest::keyClicks(windows.password, QStringLiteral("correct horse battery staple"));
    QVERIFY(badge->state().invisible);
    QCOMPARE(badge->text(QAccessible::Description), QString());
    QTest::keyClick(windows.password, Qt::Key_Tab);
    QVERIFY(!windows.password->hasFocus());
    QVERIFY(!badge->state().invisible);
    const QStringList sentences = badge->text(QAccessible::Description).split(QLatin1Char('\n'));
    QCOMPARE(sentences.first(), QStringLiteral("yellow square, green circle, black heart."));
    QVERIFY2(sentences.last().contains(QStringLiteral(" master password: one graphics card ")),
        qPrintable(sentences.last()));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
