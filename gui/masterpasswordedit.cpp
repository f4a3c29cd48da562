// The master-password field: what is typed reaches neither the clipboard, nor the primary
// selection, nor input methods, nor the accessibility bus, and no undo step keeps it.
#include "gui/masterpasswordedit.h"

#include "core/textwipe.h"
#include "gui/clipboardguard.h"
#include "gui/inputmethodqueries.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaMethod>

namespace {

// Asked for whether the text shows or not; QLineEdit drops them when it shows the text.
constexpr Qt::InputMethodHints sensitiveHints
    = Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText;

// A selection goes to the primary selection, and with the text shown some keys copy (Ctrl+K cuts
// to the end of the line).
const QList<QClipboard::Mode> bothModes {QClipboard::Selection, QClipboard::Clipboard};

} // namespace

MasterPasswordEdit::MasterPasswordEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMethodHints(inputMethodHints() | sensitiveHints);
    connect(this, &QLineEdit::textChanged, this, &MasterPasswordEdit::forgetEdits);
}

// The last text is overwritten as the field empties.
MasterPasswordEdit::~MasterPasswordEdit()
{
    clear();
}

QVariant MasterPasswordEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant value = QLineEdit::inputMethodQuery(query);
    if (query == Qt::ImHints)
        return int(Qt::InputMethodHints(value.toInt()) | sensitiveHints);
    return InputMethodQueries::withoutText(query, value, textArea());
}

QVariant MasterPasswordEdit::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    if (query == Qt::ImHints)
        return inputMethodQuery(query);
    return InputMethodQueries::withoutText(
        query, QLineEdit::inputMethodQuery(query, argument), textArea());
}

QRect MasterPasswordEdit::textArea() const
{
    return contentsRect().marginsRemoved(textMargins());
}

void MasterPasswordEdit::keyPressEvent(QKeyEvent *event)
{
    // Copying the master password out is refused, shown or not, as QLineEdit refuses it while it
    // masks the text: nothing on the clipboard, and a cut removes nothing.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        event->accept();
        return;
    }
    ClipboardGuard::takeBack(bothModes, [this, event] { QLineEdit::keyPressEvent(event); });
}

void MasterPasswordEdit::mouseReleaseEvent(QMouseEvent *event)
{
    ClipboardGuard::takeBack(bothModes, [this, event] { QLineEdit::mouseReleaseEvent(event); });
}

void MasterPasswordEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // Qt's menu offers Cut and Copy whenever the text shows. They are told by the slots they
    // call, which holds in every language, greyed out and cut off from the field.
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    const QMetaObject &lineEdit = QLineEdit::staticMetaObject;
    const QMetaMethod copySlot = lineEdit.method(lineEdit.indexOfSlot("copy()"));
    const QMetaMethod cutSlot = lineEdit.method(lineEdit.indexOfSlot("cut()"));
    for (QAction *action : menu->actions()) {
        if (disconnect(action, triggered, this, copySlot)
            || disconnect(action, triggered, this, cutSlot))
            action->setEnabled(false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// QLineEdit keeps every typed and erased character as an undo step, also while it masks them,
// and offers them again once the text shows. Setting the text anew drops them all.
void MasterPasswordEdit::forgetEdits()
{
    const int cursor = cursorPosition();
    setText(text());
    setCursorPosition(cursor);
    // The field's text is shared here, so that Qt never frees a buffer that held it: an edit
    // copies the text into a buffer of its own first, and the one left here is overwritten,
    // erased characters after its end included.
    TextWipe::wipe(heldText);
    heldText = text();
}
