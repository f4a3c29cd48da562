// The find field inside the tree's area, and the filter it shows the tree through.
#include "gui/findfield.h"

#include "core/textwipe.h"
#include "gui/clipboardguard.h"
#include "gui/findproxymodel.h"
#include "gui/treeselection.h"
#include "model/findranking.h"
#include "model/treemodel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace {

// A find closes by itself after this long without a key, so that its text does not wait for long.
constexpr std::chrono::seconds idleTime(30);

// A key that types a character into the field: no command key held.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    return !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !text.isEmpty()
        && text.at(0).isPrint();
}

// Every node of the model shown expanded in the view, parents first.
void collectExpanded(const QTreeView *tree, const TreeSelection *selection,
    const QModelIndex &parent, QList<QPersistentModelIndex> *expanded)
{
    const TreeModel *model = selection->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        if (model->rowCount(child) == 0)
            continue;
        if (tree->isExpanded(selection->toView(child)))
            expanded->append(child);
        collectExpanded(tree, selection, child, expanded);
    }
}

} // namespace

FindField::FindField(const TreeSelection *selection, QTreeView *tree, FindProxyModel *proxy)
    : QLineEdit(tree)
    , m_selection(selection)
    , m_tree(tree)
    , m_proxy(proxy)
    , m_noMatch(new QLabel(noMatchText(), this))
    , m_idle(new QTimer(this))
{
    setObjectName(QStringLiteral("findField"));
    setAccessibleName(QStringLiteral("Find a public string"));
    setPlaceholderText(QStringLiteral("Find a string"));
    setToolTip(QStringLiteral("Shows the strings that contain this text; Up and Down move among "
                              "them, Enter takes one, Escape shows all strings"));
    setClearButtonEnabled(false);
    m_noMatch->setForegroundRole(QPalette::PlaceholderText);
    m_noMatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noMatch->hide();
    hide();
    connect(this, &QLineEdit::textChanged, this, &FindField::filter);
    m_idle->setSingleShot(true);
    m_idle->setInterval(idleTime);
    connect(m_idle, &QTimer::timeout, this, &FindField::closeFind);
    m_tree->installEventFilter(this);
}

QString FindField::noMatchText()
{
    return QStringLiteral("No string contains this");
}

bool FindField::isOpen() const
{
    return m_open;
}

void FindField::openFind(const QString &text)
{
    if (!m_open) {
        m_expanded.clear();
        collectExpanded(m_tree, m_selection, QModelIndex(), &m_expanded);
        m_currentBefore = m_selection->current();
        m_open = true;
        place();
        show();
    }
    setDropped(false);
    m_idle->start();
    setText(text);
    // The same text as before changes nothing, yet the tree is now shown through the filter.
    filter();
    // The keys that follow add to the text rather than replace it.
    setFocus(Qt::OtherFocusReason);
    deselect();
}

void FindField::closeFind()
{
    if (!m_open)
        return;
    const QModelIndex chosen = m_selection->current();
    const QPersistentModelIndex current
        = chosen.isValid() ? QPersistentModelIndex(chosen) : m_currentBefore;
    if (hasFocus())
        m_tree->setFocus(Qt::OtherFocusReason);
    m_open = false;
    m_idle->stop();
    wipe();
    setDropped(false);
    hide();
    m_proxy->setFindText(QString());
    restoreExpanded();
    m_expanded.clear();
    m_currentBefore = QPersistentModelIndex();
    m_selection->setCurrent(current);
    showCurrent();
}

void FindField::filter()
{
    if (!m_open || m_wiping)
        return;
    // A text that came some other way than a typed key, such as a paste, ends the dropped state.
    const bool finding = !text().isEmpty();
    if (finding)
        setDropped(false);
    if (m_dropped) {
        // No string is current, so that no command acts on one unseen.
        m_proxy->showNothing();
        m_selection->setCurrent(QPersistentModelIndex());
        return;
    }
    m_proxy->setFindText(text());
    if (finding) {
        m_tree->expandAll();
    } else {
        // Without a text the tree shows as it did before the field opened.
        restoreExpanded();
    }
    QModelIndex match;
    if (finding) {
        match = FindRanking::bestMatch(m_selection->model(), text());
        if (!match.isValid()) {
            dropText();
            return;
        }
        m_selection->setCurrent(match);
    } else {
        m_selection->setCurrent(m_currentBefore);
    }
    showCurrent();
}

// A text that matches no string is most likely not a string's name: a master password typed
// into the tree by mistake looks just like that. The field lets it go at once and shows none of
// what follows until the user starts again.
void FindField::dropText()
{
    wipe();
    setDropped(true);
    filter();
}

void FindField::setDropped(bool dropped)
{
    m_dropped = dropped;
    // Input methods get no key while the field takes none.
    setAttribute(Qt::WA_InputMethodEnabled, !dropped);
    m_noMatch->setVisible(dropped);
    setAccessibleDescription(dropped ? noMatchText() : QString());
}

// Overwritten, not only let go: holding the text keeps its buffer alive after the field drops it,
// and setting a new text drops the undo steps too.
void FindField::wipe()
{
    const QScopedValueRollback<bool> guard(m_wiping, true);
    QString held = text();
    setText(QString());
    TextWipe::wipe(held);
}

void FindField::restoreExpanded()
{
    m_tree->collapseAll();
    for (const QPersistentModelIndex &index : std::as_const(m_expanded))
        m_tree->expand(m_selection->toView(index));
}

void FindField::moveToMatch(bool down)
{
    QModelIndex index = m_tree->currentIndex();
    do {
        index = down ? m_tree->indexBelow(index) : m_tree->indexAbove(index);
    } while (index.isValid() && !m_proxy->isMatch(index));
    if (!index.isValid())
        return;
    m_selection->setCurrent(m_proxy->mapToSource(index));
    showCurrent();
}

// Scrolls the current row into sight, above the field while that covers the tree's last rows.
void FindField::showCurrent()
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return;
    m_tree->scrollTo(current);
    if (!m_open)
        return;
    const int fieldTop = m_tree->viewport()->mapFrom(m_tree, geometry().topLeft()).y();
    QScrollBar *bar = m_tree->verticalScrollBar();
    while (m_tree->visualRect(current).bottom() >= fieldTop && bar->value() < bar->maximum())
        bar->setValue(bar->value() + bar->singleStep());
}

// Across the bottom of the tree's rows, inside its frame and beside its scroll bar.
void FindField::place()
{
    const QRect rows = m_tree->viewport()->geometry();
    const int height = sizeHint().height();
    setGeometry(rows.left(), rows.bottom() + 1 - height, rows.width(), height);
    const int margin = height / 4;
    const int labelWidth = m_noMatch->sizeHint().width();
    m_noMatch->setGeometry(width() - labelWidth - margin, 0, labelWidth, height);
}

bool FindField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_tree)
        return QLineEdit::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && m_open) {
        place();
    } else if (event->type() == QEvent::KeyPress && m_open) {
        // Plain keys stay the tree's own type-ahead: only Ctrl+F opens the field, so that nothing
        // typed into the tree by mistake shows in clear.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            closeFind();
            return true;
        }
    }
    return false;
}

void FindField::keyPressEvent(QKeyEvent *event)
{
    m_idle->start();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        moveToMatch(event->key() == Qt::Key_Down);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Nothing is current when nothing matches.
        if (m_tree->currentIndex().isValid()) {
            closeFind();
            emit taken();
        }
        return;
    case Qt::Key_Escape:
        closeFind();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The keys that take a typo back start a new find after a dropped one.
        if (m_dropped) {
            setDropped(false);
            filter();
            return;
        }
        break;
    default:
        break;
    }
    if (typesText(event) && !takesTyped(event->text())) {
        event->accept();
        return;
    }
    ClipboardGuard::takeBack(
        {QClipboard::Selection}, [this, event] { QLineEdit::keyPressEvent(event); });
}

void FindField::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !takesTyped(event->commitString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

// Decided before the field holds the text, so that no character of a text that matches nothing
// reaches the field, its undo steps or the accessibility bus.
bool FindField::takesTyped(const QString &typed)
{
    if (m_dropped)
        return false;
    QString next = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        next.remove(at, selectionLength());
    }
    next.insert(at, typed);
    if (m_proxy->anyMatch(next))
        return true;
    dropText();
    return false;
}

QVariant FindField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled && m_dropped)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

void FindField::mouseReleaseEvent(QMouseEvent *event)
{
    ClipboardGuard::takeBack(
        {QClipboard::Selection}, [this, event] { QLineEdit::mouseReleaseEvent(event); });
}

void FindField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A menu gives the focus back.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    // Once the event that moved the focus is done: a click on a row takes the row the user saw.
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus())
            closeFind();
    });
}

void FindField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (m_open && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        place();
}
