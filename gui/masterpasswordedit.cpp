// The master-password field: what is typed reaches neither the primary selection, nor input
// methods' memory, nor (while it is masked) the accessibility events.
#include "gui/masterpasswordedit.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

namespace {

// Asked for whether the text shows or not; QLineEdit drops them when it shows the text.
constexpr Qt::InputMethodHints sensitiveHints
    = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText;

// QLineEdit puts a selection that the mouse or a key makes on the primary selection, from where
// any program can read it. This takes it back before the event loop runs again, so no request
// for it is ever served.
template<class Handler> void keepOutOfPrimarySelection(Handler handler)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    bool changed = false;
    const QMetaObject::Connection connection = QObject::connect(
        clipboard, &QClipboard::selectionChanged, [&changed] { changed = true; });
    handler();
    QObject::disconnect(connection);
    if (changed && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}

// QLineEdit reports every edit to the accessibility bridge with the characters inserted or
// removed, also while it masks them. The filter replaces them with one asterisk each, as the
// field's accessible value shows them, before any event leaves the process.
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
    if (!field || field->echoMode() == QLineEdit::Normal) {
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

} // namespace

MasterPasswordEdit::MasterPasswordEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMethodHints(inputMethodHints() | sensitiveHints);
    static const bool filterInstalled = [] {
        previousUpdateHandler = QAccessible::installUpdateHandler(&maskPasswordText);
        return true;
    }();
    Q_UNUSED(filterInstalled);
}

QVariant MasterPasswordEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant value = QLineEdit::inputMethodQuery(query);
    if (query != Qt::ImHints)
        return value;
    return int(Qt::InputMethodHints(value.toInt()) | sensitiveHints);
}

void MasterPasswordEdit::keyPressEvent(QKeyEvent *event)
{
    keepOutOfPrimarySelection([this, event] { QLineEdit::keyPressEvent(event); });
}

void MasterPasswordEdit::mouseReleaseEvent(QMouseEvent *event)
{
    keepOutOfPrimarySelection([this, event] { QLineEdit::mouseReleaseEvent(event); });
}
