// One node of the public-string tree: its values and the children it owns.
#include "model/treenode.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

namespace {

// Room for three children costs no more heap than room for one, and spares most nodes the
// regrowing of their list as the reader appends their children one by one; stringsfile_bench's
// load rows pay for it.
constexpr std::size_t initialChildCapacity = 3;

} // namespace

// The items [position, position + count) lie within size items.
bool TreeNode::isValidRange(int position, int count, int size)
{
    return position >= 0 && count >= 0 && position <= size && count <= size - position;
}

// count items can go in at position among size items, and the total still fits an int.
bool TreeNode::isValidInsertion(int position, int count, int size)
{
    return position >= 0 && count >= 0 && position <= size && count <= INT_MAX - size;
}

TreeNode::TreeNode(const QList<QVariant> &values, TreeNode *parent)
    : m_values(values.cbegin(), values.cend())
    , m_parentNode(parent)
{
}

TreeNode::TreeNode(int valueCount, TreeNode *parent)
    : m_values(valueCount)
    , m_parentNode(parent)
{
}

TreeNode::~TreeNode()
{
    destroyNodes(std::move(m_childNodes));
}

// Takes each node's children away before the node goes, so no destructor recurses
// however deep the tree is.
void TreeNode::destroyNodes(NodeList nodes)
{
    while (!nodes.empty()) {
        std::unique_ptr<TreeNode> node = std::move(nodes.back());
        nodes.pop_back();
        std::move(node->m_childNodes.begin(), node->m_childNodes.end(), std::back_inserter(nodes));
        node->m_childNodes.clear();
    }
}

TreeNode *TreeNode::childAt(int row) const
{
    if (row < 0 || row >= countChildren())
        return nullptr;
    return m_childNodes[std::size_t(row)].get();
}

int TreeNode::countChildren() const
{
    return int(m_childNodes.size());
}

int TreeNode::countValues() const
{
    return int(m_values.size());
}

QVariant TreeNode::value(int column) const
{
    if (column < 0 || column >= countValues())
        return QVariant();
    return m_values[column];
}

bool TreeNode::setValue(int column, QVariant value)
{
    if (column < 0 || column >= countValues())
        return false;
    m_values[column] = std::move(value);
    return true;
}

TreeNode::Extras &TreeNode::extras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

const QString &TreeNode::note() const
{
    static const QString none;
    return m_extras ? m_extras->note : none;
}

void TreeNode::setNote(const QString &note)
{
    if (m_extras || !note.isEmpty())
        extras().note = note;
}

const NodeSettings &TreeNode::settings() const
{
    static const NodeSettings none;
    return m_extras ? m_extras->settings : none;
}

void TreeNode::setSettings(const NodeSettings &settings)
{
    if (m_extras || !settings.isEmpty())
        extras().settings = settings;
}

TreeNode *TreeNode::parentNode() const
{
    return m_parentNode;
}

int TreeNode::rowInParent() const
{
    Q_ASSERT(!m_parentNode || m_parentNode->m_childNodes[std::size_t(m_row)].get() == this);
    return m_row;
}

void TreeNode::renumberChildNodes(std::size_t from)
{
    for (std::size_t row = from; row < m_childNodes.size(); ++row)
        m_childNodes[row]->m_row = int(row);
}

bool TreeNode::insertChildNodes(int position, int count, int valueCount)
{
    if (!isValidInsertion(position, count, countChildren()) || valueCount < 0)
        return false;
    // The new nodes are made at the end and turned into position, which for the reader's one
    // node per line at the end is no work at all.
    const auto oldCount = qsizetype(m_childNodes.size());
    if (m_childNodes.capacity() == 0)
        m_childNodes.reserve(std::max(std::size_t(count), initialChildCapacity));
    for (int i = 0; i < count; ++i)
        m_childNodes.push_back(std::unique_ptr<TreeNode>(new TreeNode(valueCount, this)));
    std::rotate(
        m_childNodes.begin() + position, m_childNodes.begin() + oldCount, m_childNodes.end());
    renumberChildNodes(std::size_t(position));
    return true;
}

bool TreeNode::removeChildNodes(int position, int count)
{
    if (!isValidRange(position, count, countChildren()))
        return false;
    const auto first = m_childNodes.begin() + position;
    const auto last = first + count;
    NodeList removed(std::make_move_iterator(first), std::make_move_iterator(last));
    m_childNodes.erase(first, last);
    renumberChildNodes(std::size_t(position));
    destroyNodes(std::move(removed));
    return true;
}

std::unique_ptr<TreeNode> TreeNode::takeChildNode(int position)
{
    if (!isValidRange(position, 1, countChildren()))
        return nullptr;
    const auto found = m_childNodes.begin() + position;
    std::unique_ptr<TreeNode> child = std::move(*found);
    m_childNodes.erase(found);
    renumberChildNodes(std::size_t(position));
    child->m_parentNode = nullptr;
    child->m_row = 0;
    return child;
}

bool TreeNode::insertChildNode(int position, std::unique_ptr<TreeNode> child)
{
    if (!child || !isValidInsertion(position, 1, countChildren()))
        return false;
    child->m_parentNode = this;
    m_childNodes.insert(m_childNodes.begin() + position, std::move(child));
    renumberChildNodes(std::size_t(position));
    return true;
}

TreeNode::Subtrees TreeNode::takeChildNodes(int position, int count)
{
    if (!isValidRange(position, count, countChildren()))
        return {};
    const auto first = m_childNodes.begin() + position;
    const auto last = first + count;
    Subtrees taken(std::make_move_iterator(first), std::make_move_iterator(last));
    m_childNodes.erase(first, last);
    renumberChildNodes(std::size_t(position));
    for (const auto &child : taken) {
        child->m_parentNode = nullptr;
        child->m_row = 0;
    }
    return taken;
}

bool TreeNode::insertChildNodes(int position, Subtrees children)
{
    if (!isValidInsertion(
            position, int(std::min<std::size_t>(children.size(), INT_MAX)), countChildren())
        || std::find(children.cbegin(), children.cend(), nullptr) != children.cend())
        return false;
    for (const auto &child : children)
        child->m_parentNode = this;
    m_childNodes.insert(m_childNodes.begin() + position, std::make_move_iterator(children.begin()),
        std::make_move_iterator(children.end()));
    renumberChildNodes(std::size_t(position));
    return true;
}

bool TreeNode::contains(const TreeNode *node) const
{
    for (; node; node = node->m_parentNode) {
        if (node == this)
            return true;
    }
    return false;
}

bool TreeNode::insertValueColumns(int position, int count)
{
    if (!insertOwnValues(position, count))
        return false;
    // Every descendant has as many values as this node, so each call succeeds too.
    walk(*this, [=](TreeNode *node, int) {
        node->insertOwnValues(position, count);
        return true;
    });
    return true;
}

bool TreeNode::removeValueColumns(int position, int count)
{
    if (!removeOwnValues(position, count))
        return false;
    // Every descendant has as many values as this node, so each call succeeds too.
    walk(*this, [=](TreeNode *node, int) {
        node->removeOwnValues(position, count);
        return true;
    });
    return true;
}

bool TreeNode::insertOwnValues(int position, int count)
{
    if (!isValidInsertion(position, count, countValues()))
        return false;
    m_values.insert(position, count, QVariant());
    return true;
}

bool TreeNode::removeOwnValues(int position, int count)
{
    if (!isValidRange(position, count, countValues()))
        return false;
    m_values.remove(position, count);
    return true;
}
