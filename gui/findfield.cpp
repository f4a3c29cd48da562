// The find field inside the tree's area, and the filter it shows the tree through.
#include "gui/findfield.h"

#include "gui/findproxymodel.h"
#include "gui/treeselection.h"
#include "model/treemodel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTreeView>

namespace {

// Keys of the tree itself that a find does not start with: expand all children, expand, collapse.
const QString treeKeys = QStringLiteral("*+-");

// A key that types a character into the find field: no command key held, and not white space,
// with which no string starts and which the tree uses to select.
QString typedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace())
        return QString();
    return text;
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
    if (!m_open)
        return;
    m_proxy->setFindText(text());
    const bool finding = !text().isEmpty();
    if (finding) {
        m_tree->expandAll();
    } else {
        // Without a text the tree shows as it did before the field opened.
        restoreExpanded();
    }
    QModelIndex match;
    if (finding) {
        match = m_proxy->index(0, 0);
        while (match.isValid() && !m_proxy->isMatch(match))
            match = m_tree->indexBelow(match);
        m_selection->setCurrent(m_proxy->mapToSource(match));
    } else {
        m_selection->setCurrent(m_currentBefore);
    }
    const bool none = finding && !match.isValid();
    m_noMatch->setVisible(none);
    setAccessibleDescription(none ? noMatchText() : QString());
    showCurrent();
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
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (m_open && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            closeFind();
            return true;
        }
        const QString typed = typedCharacter(key);
        if (typed.isEmpty() || (!m_open && treeKeys.contains(typed)))
            return false;
        openFind(m_open ? text() + typed : typed);
        return true;
    }
    return false;
}

void FindField::keyPressEvent(QKeyEvent *event)
{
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
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void FindField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (m_open && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        place();
}
