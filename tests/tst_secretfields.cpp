// The master-password field and the password display on a real X server: what the mouse and the
// keyboard select stays out of the primary selection, the display's own copies are marked as a
// secret, the field refuses copies and keeps no undo steps, and input methods learn neither.
#include "gui/findfield.h"
#include "gui/masterpasswordedit.h"
#include "gui/passworddisplay.h"
#include "memoryscan.h"
#include "windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString secret = QStringLiteral("Kq7vXz9wTr4p");
const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

enum class Gesture {
    SelectAllKey,
    ShiftHome,
    ShiftRight,
    MouseDrag,
    DoubleClick,
    TripleClick,
    ShiftClick
};
enum class Field { Display, ShownPassword };

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Without a window manager a window gets the keyboard only when asked to.
bool showActive(QWidget *widget)
{
    widget->show();
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget);
}

QString primarySelection()
{
    return clipboard()->text(QClipboard::Selection);
}

// A widget under test or its plain Qt twin, holding the secret, shown on the screen.
struct Subject
{
    Subject(Field field, bool plain)
    {
        if (field == Field::Display) {
            auto *display = plain ? new QPlainTextEdit : new PasswordDisplay;
            display->setPlainText(secret);
            widget.reset(display);
            mouseTarget = display->viewport();
            selection = [display] { return display->textCursor().selectedText(); };
        } else {
            auto *edit = plain ? new QLineEdit : new MasterPasswordEdit;
            edit->setText(secret);
            edit->setEchoMode(QLineEdit::Normal);
            widget.reset(edit);
            mouseTarget = edit;
            selection = [edit] { return edit->selectedText(); };
        }
        widget->resize(300, 60);
        widget->show();
        widget->activateWindow();
    }

    // The text's first line runs along the top of the widget.
    QPoint textPoint(int x) const { return QPoint(x, mouseTarget->fontMetrics().height() / 2 + 4); }

    void perform(Gesture gesture) const
    {
        QWidget *keys = widget.get();
        const int start = 1;
        const int end = mouseTarget->width() - 2;
        switch (gesture) {
        case Gesture::SelectAllKey:
            QTest::keySequence(keys, QKeySequence::SelectAll);
            break;
        case Gesture::ShiftHome:
            QTest::keyClick(keys, Qt::Key_End);
            QTest::keyClick(keys, Qt::Key_Home, Qt::ShiftModifier);
            break;
        case Gesture::ShiftRight:
            QTest::keyClick(keys, Qt::Key_Home);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(keys, Qt::Key_Right, Qt::ShiftModifier);
            break;
        case Gesture::MouseDrag:
            QTest::mousePress(mouseTarget, Qt::LeftButton, {}, textPoint(start));
            QTest::mouseMove(mouseTarget, textPoint(end / 2));
            QTest::mouseMove(mouseTarget, textPoint(end));
            QTest::mouseRelease(mouseTarget, Qt::LeftButton, {}, textPoint(end));
            break;
        case Gesture::DoubleClick:
            doubleClick(textPoint(20));
            break;
        case Gesture::TripleClick:
            doubleClick(textPoint(20));
            QTest::mouseClick(mouseTarget, Qt::LeftButton, {}, textPoint(20));
            break;
        case Gesture::ShiftClick:
            QTest::mouseClick(mouseTarget, Qt::LeftButton, {}, textPoint(start));
            QTest::mouseClick(mouseTarget, Qt::LeftButton, Qt::ShiftModifier, textPoint(end));
            break;
        }
    }

    // What a window system delivers: QTest's double click is the double-click event alone.
    void doubleClick(QPoint point) const
    {
        QTest::mouseClick(mouseTarget, Qt::LeftButton, {}, point);
        QTest::mousePress(mouseTarget, Qt::LeftButton, {}, point);
        QTest::mouseDClick(mouseTarget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(mouseTarget, Qt::LeftButton, {}, point);
    }

    std::unique_ptr<QWidget> widget;
    QWidget *mouseTarget = nullptr;
    std::function<QString()> selection;
};

} // namespace

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Field)

class TestSecretFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void selectionStaysOutOfPrimary_data();
    void selectionStaysOutOfPrimary();
    void displayCopiesAreMarked_data();
    void displayCopiesAreMarked();
    void inputMethodsAreAskedNotToLearn_data();
    void inputMethodsAreAskedNotToLearn();
    void inputMethodsGetNoText_data();
    void inputMethodsGetNoText();
    void inputMethodsStillType();
    void inputMethodsGetAFixedCursor_data();
    void inputMethodsGetAFixedCursor();
    void fieldRefusesCopies_data();
    void fieldRefusesCopies();
    void undoBringsNothingBack();
    void findFieldKeepsOutOfPrimary_data();
    void findFieldKeepsOutOfPrimary();
    void clearedPasswordsLeaveNoCopy();
};

void TestSecretFields::initTestCase()
{
    if (!clipboard()->supportsSelection())
        QSKIP("this platform has no primary selection; run on an X server");
}

void TestSecretFields::selectionStaysOutOfPrimary_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<Gesture>("gesture");

    const std::pair<Field, const char *> fields[]
        = {{Field::Display, "display"}, {Field::ShownPassword, "shown password"}};
    const std::pair<Gesture, const char *> gestures[] = {{Gesture::SelectAllKey, "select all"},
        {Gesture::ShiftHome, "shift+home"}, {Gesture::ShiftRight, "five shift+right"},
        {Gesture::MouseDrag, "mouse drag"}, {Gesture::DoubleClick, "double click"},
        {Gesture::TripleClick, "triple click"}, {Gesture::ShiftClick, "shift click"}};
    for (const auto &[field, fieldName] : fields) {
        for (const auto &[gesture, gestureName] : gestures)
            QTest::addRow("%s, %s", fieldName, gestureName) << field << gesture;
    }
}

void TestSecretFields::selectionStaysOutOfPrimary()
{
    QFETCH(Field, field);
    QFETCH(Gesture, gesture);

    // The plain Qt widget publishes the same gesture's selection: the check below can fail.
    QString expected;
    {
        const Subject plain(field, true);
        QVERIFY(QTest::qWaitForWindowExposed(plain.widget.get()));
        plain.perform(gesture);
        expected = plain.selection();
        QVERIFY(!expected.isEmpty());
        QCOMPARE(primarySelection(), expected);
    }

    clipboard()->setText(QStringLiteral("unrelated"), QClipboard::Selection);
    const Subject subject(field, false);
    QVERIFY(QTest::qWaitForWindowExposed(subject.widget.get()));
    subject.perform(gesture);
    QCOMPARE(subject.selection(), expected);
    QVERIFY2(!primarySelection().contains(expected), qPrintable(primarySelection()));
    if (const QMimeData *data = clipboard()->mimeData(QClipboard::Selection)) {
        for (const QString &format : data->formats())
            QVERIFY2(!data->data(format).contains(expected.toLatin1()), qPrintable(format));
    }
}

void TestSecretFields::displayCopiesAreMarked_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("remaining");

    QTest::newRow("copy key") << QStringLiteral("copy key") << secret;
    QTest::newRow("cut key") << QStringLiteral("cut key") << secret.mid(5);
    QTest::newRow("context menu") << QStringLiteral("context menu") << secret;
    QTest::newRow("copy slot") << QStringLiteral("copy slot") << secret;
}

void TestSecretFields::displayCopiesAreMarked()
{
    QFETCH(QString, command);
    QFETCH(QString, remaining);

    clipboard()->setText(QStringLiteral("previous"), QClipboard::Clipboard);
    const Subject subject(Field::Display, false);
    auto *display = static_cast<PasswordDisplay *>(subject.widget.get());
    QVERIFY(QTest::qWaitForWindowExposed(display));
    subject.perform(Gesture::ShiftRight);
    QCOMPARE(display->selectedPlainText(), secret.left(5));

    if (command == QLatin1String("copy key")) {
        QTest::keySequence(display, QKeySequence::Copy);
    } else if (command == QLatin1String("cut key")) {
        QTest::keySequence(display, QKeySequence::Cut);
    } else if (command == QLatin1String("context menu")) {
        const std::unique_ptr<QMenu> menu(display->createStandardContextMenu());
        auto *copy = menu->findChild<QAction *>(QStringLiteral("edit-copy"));
        QVERIFY(copy);
        copy->trigger();
    } else {
        display->copy();
    }

    const QMimeData *data = clipboard()->mimeData(QClipboard::Clipboard);
    QVERIFY(data);
    QCOMPARE(data->text(), secret.left(5));
    QCOMPARE(data->data(passwordManagerHint), QByteArrayLiteral("secret"));
    QVERIFY2(!data->hasHtml(), "rich text would carry the password unmarked");
    QCOMPARE(display->toPlainText(), remaining);
    QVERIFY(!primarySelection().contains(secret.left(5)));
}

void TestSecretFields::inputMethodsAreAskedNotToLearn_data()
{
    QTest::addColumn<QList<QLineEdit::EchoMode>>("echoModes");

    QTest::newRow("hidden") << QList {QLineEdit::Password};
    QTest::newRow("shown") << QList {QLineEdit::Password, QLineEdit::Normal};
    QTest::newRow("shown, then hidden again")
        << QList {QLineEdit::Password, QLineEdit::Normal, QLineEdit::Password};
}

void TestSecretFields::inputMethodsAreAskedNotToLearn()
{
    QFETCH(QList<QLineEdit::EchoMode>, echoModes);

    const Qt::InputMethodHints sensitive
        = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText;
    const auto hints = [](QLineEdit *edit) {
        QInputMethodQueryEvent query(Qt::ImHints);
        QCoreApplication::sendEvent(edit, &query);
        return Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    };

    MasterPasswordEdit field;
    QLineEdit plain;
    for (const QLineEdit::EchoMode mode : echoModes) {
        field.setEchoMode(mode);
        plain.setEchoMode(mode);
    }

    QCOMPARE(hints(&field) & sensitive, sensitive);
    // Qt's own field drops the hints whenever it shows the text.
    QCOMPARE(hints(&plain) & sensitive,
        echoModes.last() == QLineEdit::Normal ? Qt::InputMethodHints() : sensitive);
}

void TestSecretFields::inputMethodsGetNoText_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QLineEdit::EchoMode>("echoMode");

    QTest::newRow("password, hidden") << Field::ShownPassword << false << QLineEdit::Password;
    QTest::newRow("password, shown") << Field::ShownPassword << false << QLineEdit::Normal;
    QTest::newRow("display") << Field::Display << false << QLineEdit::Normal;
    // Qt's own widgets answer with the text in both modes: the checks below can fail.
    QTest::newRow("plain line edit, hidden") << Field::ShownPassword << true << QLineEdit::Password;
    QTest::newRow("plain text edit") << Field::Display << true << QLineEdit::Normal;
}

// What an input method such as IBus asks the focused widget, both through the query event that
// Qt's platform plugins send and through QInputMethod, which passes the argument for the text
// around the cursor. The cursor sits inside the text, with part of it selected.
void TestSecretFields::inputMethodsGetNoText()
{
    QFETCH(Field, field);
    QFETCH(bool, plain);
    QFETCH(QLineEdit::EchoMode, echoMode);

    const Subject subject(field, plain);
    if (auto *edit = qobject_cast<QLineEdit *>(subject.widget.get()))
        edit->setEchoMode(echoMode);
    QVERIFY(QTest::qWaitForWindowActive(subject.widget.get()));
    subject.widget->setFocus();
    QVERIFY(QTest::qWaitFor([&subject] { return subject.widget->hasFocus(); }));
    subject.perform(Gesture::ShiftRight);
    QCOMPARE(subject.selection(), secret.left(5));

    const Qt::InputMethodQueries queries = Qt::ImSurroundingText | Qt::ImCurrentSelection
        | Qt::ImTextBeforeCursor | Qt::ImTextAfterCursor | Qt::ImCursorPosition
        | Qt::ImAnchorPosition | Qt::ImAbsolutePosition;
    QInputMethodQueryEvent event(queries);
    QCoreApplication::sendEvent(subject.widget.get(), &event);
    QStringList answers;
    for (int bit = 0; bit < 32; ++bit) {
        const auto query = Qt::InputMethodQuery(1u << bit);
        if (!queries.testFlag(query))
            continue;
        answers << event.value(query).toString()
                << QGuiApplication::inputMethod()->queryFocusObject(query, 3).toString()
                << QGuiApplication::inputMethod()->queryFocusObject(query, QVariant()).toString();
    }
    QString leaked;
    for (const QString &answer : answers) {
        for (const QChar character : answer) {
            if (!character.isDigit() && secret.contains(character))
                leaked += answer + QLatin1Char(' ');
        }
    }
    QCOMPARE(leaked.isEmpty(), !plain);
    // The window of candidates still opens beside the cursor.
    QInputMethodQueryEvent rectangle(Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(subject.widget.get(), &rectangle);
    QVERIFY(rectangle.value(Qt::ImCursorRectangle).toRect().isValid());
}

void TestSecretFields::inputMethodsGetAFixedCursor_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QLineEdit::EchoMode>("echoMode");

    QTest::newRow("masked") << false << QLineEdit::Password;
    QTest::newRow("shown") << false << QLineEdit::Normal;
    // Qt's own field moves the rectangle with every key: the check sees it.
    QTest::newRow("plain line edit") << true << QLineEdit::Password;
}

// Qt tells the input method the cursor's rectangle after every key, and an input method such as
// IBus passes it on: the caret's place gives away the master password's length and the rhythm it
// is typed in. The field reports one place, whatever it holds and wherever its cursor is.
void TestSecretFields::inputMethodsGetAFixedCursor()
{
    QFETCH(bool, plain);
    QFETCH(QLineEdit::EchoMode, echoMode);

    std::unique_ptr<QLineEdit> field(plain ? new QLineEdit : new MasterPasswordEdit);
    field->setEchoMode(echoMode);
    field->resize(300, 30);
    QVERIFY(showActive(field.get()));
    field->setFocus();
    QVERIFY(QTest::qWaitFor([&field] { return field->hasFocus(); }));
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    const auto rectangles = [&field, inputMethod] {
        QInputMethodQueryEvent event(Qt::ImCursorRectangle | Qt::ImAnchorRectangle);
        QCoreApplication::sendEvent(field.get(), &event);
        return QList<QRect> {event.value(Qt::ImCursorRectangle).toRect(),
            event.value(Qt::ImAnchorRectangle).toRect(), inputMethod->cursorRectangle().toRect(),
            inputMethod->anchorRectangle().toRect()};
    };

    QTest::keyClick(field.get(), Qt::Key_K);
    const QList<QRect> oneCharacter = rectangles();
    // The window of candidates still has a place beside the field.
    QVERIFY(oneCharacter.first().isValid());
    QTest::keyClicks(field.get(), QStringLiteral("q7vXz9wTr4pKq7vXz9w"));
    QCOMPARE(field->text().size(), 20);
    const QList<QRect> twentyCharacters = rectangles();
    field->setSelection(3, 5);
    const QList<QRect> selected = rectangles();
    if (plain) {
        QVERIFY(twentyCharacters != oneCharacter);
    } else {
        QCOMPARE(twentyCharacters, oneCharacter);
        QCOMPARE(selected, oneCharacter);
    }
}

// A dead key or compose sequence reaches the field as an input method's preedit and commit:
// the letters still arrive, though the input method learns nothing of the text around them.
void TestSecretFields::inputMethodsStillType()
{
    MasterPasswordEdit field;
    QVERIFY(showActive(&field));
    QTest::keyClicks(&field, QStringLiteral("ab"));

    QInputMethodEvent deadKey(QStringLiteral("\u00b4"), {});
    QCoreApplication::sendEvent(&field, &deadKey);
    QCOMPARE(field.text(), QStringLiteral("ab"));
    QInputMethodEvent composed(QString(), {});
    composed.setCommitString(QStringLiteral("\u00e9"));
    QCoreApplication::sendEvent(&field, &composed);
    QTest::keyClicks(&field, QStringLiteral("c"));
    QCOMPARE(field.text(), QStringLiteral("ab\u00e9c"));
    QCOMPARE(field.cursorPosition(), 4);
}

void TestSecretFields::fieldRefusesCopies_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QLineEdit::EchoMode>("echoMode");

    for (const char *gesture :
        {"ctrl+c", "ctrl+insert", "ctrl+x", "shift+delete", "ctrl+k", "menu copy", "menu cut"}) {
        QTest::addRow("%s, shown", gesture) << QString::fromLatin1(gesture) << QLineEdit::Normal;
        QTest::addRow("%s, hidden", gesture) << QString::fromLatin1(gesture) << QLineEdit::Password;
    }
}

// Every way of copying or cutting the master password out of its field, with its text shown
// or not, leaves the clipboard as it was and a cut leaves the text. Ctrl+K erases to the end of
// the line and, in QLineEdit, copies what it erased. A plain line edit that shows the text
// copies it with the same gesture.
void TestSecretFields::fieldRefusesCopies()
{
    QFETCH(QString, gesture);
    QFETCH(QLineEdit::EchoMode, echoMode);

    const auto perform = [&gesture](QLineEdit *edit) {
        if (gesture == QLatin1String("ctrl+k"))
            edit->setCursorPosition(0);
        else
            edit->selectAll();
        if (!gesture.startsWith(QLatin1String("menu"))) {
            QTest::keySequence(edit, QKeySequence(gesture));
            return true;
        }
        QContextMenuEvent event(
            QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(edit, &event);
        QMenu *menu = edit->findChild<QMenu *>();
        if (!menu)
            return false;
        const QString entry = gesture.endsWith(QLatin1String("copy")) ? QStringLiteral("&Copy")
                                                                      : QStringLiteral("Cu&t");
        const QList<QAction *> actions = menu->actions();
        const auto action = std::find_if(actions.begin(), actions.end(),
            [&entry](const QAction *action) { return action->text().startsWith(entry); });
        if (action == actions.end())
            return false;
        (*action)->trigger();
        menu->close();
        delete menu;
        return true;
    };

    {
        QLineEdit plain;
        plain.setText(secret);
        QVERIFY(showActive(&plain));
        clipboard()->setText(QStringLiteral("previous"));
        QVERIFY(perform(&plain));
        QCOMPARE(clipboard()->text(), secret);
    }

    MasterPasswordEdit field;
    field.setText(secret);
    field.setEchoMode(echoMode);
    QVERIFY(showActive(&field));
    clipboard()->setText(QStringLiteral("previous"));
    QVERIFY(perform(&field));
    const QString held = clipboard()->text();
    QVERIFY2(!held.contains(secret.mid(0, 3)), qPrintable(held));
    if (gesture != QLatin1String("ctrl+k"))
        QCOMPARE(field.text(), secret);
}

// A password typed while hidden, erased, shown, and Undo pressed twice; Redo after it.
// Nothing of the text comes back, and no undo step is left over in the field either.
void TestSecretFields::undoBringsNothingBack()
{
    MasterPasswordEdit field;
    field.setEchoMode(QLineEdit::Password);
    QVERIFY(showActive(&field));
    QTest::keyClicks(&field, secret);
    QTest::keySequence(&field, QKeySequence::SelectAll);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QString());
    field.setEchoMode(QLineEdit::Normal);
    QVERIFY(!field.isUndoAvailable());
    QTest::keySequence(&field, QKeySequence::Undo);
    QTest::keySequence(&field, QKeySequence::Undo);
    QCOMPARE(field.text(), QString());
    QTest::keySequence(&field, QKeySequence::Redo);
    QCOMPARE(field.text(), QString());

    // Shown, the same: typing, erasing one character, undoing.
    QTest::keyClicks(&field, secret);
    QVERIFY(!field.isUndoAvailable());
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keySequence(&field, QKeySequence::Undo);
    QCOMPARE(field.text(), secret.chopped(1));
    QVERIFY(!field.isUndoAvailable());
    QVERIFY(!field.isRedoAvailable());
}

void TestSecretFields::findFieldKeepsOutOfPrimary_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::newRow("select all") << Gesture::SelectAllKey;
    QTest::newRow("shift+home") << Gesture::ShiftHome;
    QTest::newRow("double click") << Gesture::DoubleClick;
}

// What the find field holds may be the start of a master password typed there by mistake: a
// selection in it stays off the primary selection too.
void TestSecretFields::findFieldKeepsOutOfPrimary()
{
    QFETCH(Gesture, gesture);

    QTemporaryDir dir;
    QFile strings(dir.filePath(QStringLiteral("varnikstrings.txt")));
    QVERIFY(strings.open(QIODevice::WriteOnly));
    QVERIFY(strings.write("steampowered.com\n") > 0);
    strings.close();
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    auto *field = f.window.findChild<FindField *>();
    f.key(Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("steam"));
    QCOMPARE(field->text(), QStringLiteral("steam"));
    clipboard()->setText(QStringLiteral("unrelated"), QClipboard::Selection);

    const QPoint point(
        field->fontMetrics().horizontalAdvance(QStringLiteral("st")) + 4, field->height() / 2);
    switch (gesture) {
    case Gesture::SelectAllKey:
        QTest::keySequence(field, QKeySequence::SelectAll);
        break;
    case Gesture::ShiftHome:
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        break;
    default:
        QTest::mouseClick(field, Qt::LeftButton, {}, point);
        QTest::mousePress(field, Qt::LeftButton, {}, point);
        QTest::mouseDClick(field, Qt::LeftButton, {}, point);
        QTest::mouseRelease(field, Qt::LeftButton, {}, point);
        break;
    }
    QCOMPARE(field->selectedText(), QStringLiteral("steam"));
    QVERIFY2(!primarySelection().contains(QStringLiteral("steam")), qPrintable(primarySelection()));
}

// Two master passwords typed into the masked field one after the other, each erased before the
// next: once the field is empty, neither is left in the process's memory, freed or not. (With
// the text shown, Qt's layout of it frees each text it laid out as it is, beyond the field's
// reach.)
void TestSecretFields::clearedPasswordsLeaveNoCopy()
{
#if defined(Q_OS_LINUX)
    const FlippedText first("Hw4%tR8!kP2#vX6&");
    const FlippedText second("Jm7$qZ3@nB9*cL5^");
    MemoryScan scanFirst(first);
    MemoryScan scanSecond(second);
    MasterPasswordEdit field;
    field.setEchoMode(QLineEdit::Password);
    QVERIFY(showActive(&field));
    for (const FlippedText *password : {&first, &second}) {
        for (qsizetype i = 0; i < password->size(); ++i)
            QTest::keyClick(&field, password->at(i));
        QCOMPARE(field.text().size(), password->size());
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
    }
    const bool firstLeft = scanFirst.findsText();
    const bool secondLeft = scanSecond.findsText();
    QVERIFY(field.text().isEmpty());
    QVERIFY(!firstLeft);
    QVERIFY(!secondLeft);
#else
    QSKIP("reads the process's memory through /proc");
#endif
}

QTEST_MAIN(TestSecretFields)
#include "tst_secretfields.moc"
