// What the accessibility bridge gets from the program's own widgets, set up once for the process.
#include "gui/accessibilitysetup.h"

#include "gui/accessiblepasswordedit.h"
#include "gui/accessibleuseronlycheckbox.h"
#include "gui/masterpasswordedit.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessible::UpdateHandler previousUpdateHandler = nullptr;

void maskPasswordText(QAccessibleEvent *event);

void forwardAccessibilityEvent(QAccessibleEvent *event)
{
    if (previousUpdateHandler) {
        previousUpdateHandler(event);
        return;
    }
    // Qt has already updated the table's cache for this one, and no platform bridge reports it;
    // going round again would update the cache twice.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    // With no handler installed, Qt hands the event to the platform's bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&maskPasswordText);
}

QString masked(const QString &text)
{
    return QString(text.size(), QLatin1Char('*'));
}

void maskPasswordText(QAccessibleEvent *event)
{
    const auto *field = qobject_cast<const MasterPasswordEdit *>(event->object());
    if (!field) {
        forwardAccessibilityEvent(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *original = static_cast<const QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent copy(
            event->object(), original->changePosition(), masked(original->textInserted()));
        copy.setCursorPosition(original->cursorPosition());
        forwardAccessibilityEvent(&copy);
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *original = static_cast<const QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent copy(
            event->object(), original->changePosition(), masked(original->textRemoved()));
        copy.setCursorPosition(original->cursorPosition());
        forwardAccessibilityEvent(&copy);
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *original = static_cast<const QAccessibleTextUpdateEvent *>(event);
        // Forgetting the undo steps sets the text anew; that changes nothing to announce.
        if (original->textRemoved() == original->textInserted())
            break;
        QAccessibleTextUpdateEvent copy(event->object(), original->changePosition(),
            masked(original->textRemoved()), masked(original->textInserted()));
        copy.setCursorPosition(original->cursorPosition());
        forwardAccessibilityEvent(&copy);
        break;
    }
    default:
        forwardAccessibilityEvent(event);
        break;
    }
}

// Screen readers present the fingerprint badge as a picture with a name and the symbols as its
// description.
QAccessibleInterface *accessibleBadge(const QString &className, QObject *object)
{
    if (className == QLatin1String("FingerprintBadge") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

bool installed = false;

} // namespace

void AccessibilitySetup::install()
{
    // A second handler would forward to itself for ever.
    if (installed)
        return;
    installed = true;
    // Qt's own interface for a QLineEdit hands out its text whenever it shows it (Hide unticked)
    // and then no longer calls it a password field.
    QAccessible::installFactory(&AccessiblePasswordEdit::create);
    // Qt reports every edit of a QLineEdit to the bridge with the characters inserted or removed,
    // whether it masks them or not; the handler replaces them with one asterisk each, as the
    // field's accessible text shows them, before any event leaves the process.
    previousUpdateHandler = QAccessible::installUpdateHandler(&maskPasswordText);
    // Qt gives a plain QWidget an interface with no role a screen reader names, and no text.
    QAccessible::installFactory(&accessibleBadge);
    // Qt's own interface for a check box ticks and unticks it for any program that asks; Hide must
    // change by the user's own hand only.
    QAccessible::installFactory(&AccessibleUserOnlyCheckBox::create);
}
