// The tree that an import adds: one string per imported site, nested in its folders, without the
// strings the tree holds already.
#include "model/importtree.h"

#include "model/stringsfile.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

// Collects the first-column text of every node below root, groups and strings alike, but not
// root's own text. The pending list stands in for recursion, so a deep tree does not use up the
// call stack.
QSet<QString> textsBelow(const TreeNode &root)
{
    QSet<QString> texts;
    std::vector<const TreeNode *> pending {&root};
    while (!pending.empty()) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        for (int row = 0; row < node->countChildren(); ++row) {
            const TreeNode *child = node->childAt(row);
            texts.insert(child->value(0).toString());
            pending.push_back(child);
        }
    }
    return texts;
}

// Sets make a login that a site lists twice count once. Sites without a login get no entry here,
// so looking them up gives an empty set.
QHash<QString, QSet<QString>> loginsBySite(const QList<ImportedSites::Site> &sites)
{
    QHash<QString, QSet<QString>> logins;
    for (const ImportedSites::Site &site : sites) {
        if (!site.login.isEmpty())
            logins[site.name].insert(site.login);
    }
    return logins;
}

// The new row goes in after the last child, so once it is inserted it is the one at
// countChildren() - 1.
TreeNode *appendChild(TreeNode *parent, const QString &text, int valueCount)
{
    parent->insertChildNodes(parent->countChildren(), 1, valueCount);
    TreeNode *child = parent->childAt(parent->countChildren() - 1);
    child->setValue(0, text);
    return child;
}

} // namespace

bool ImportTree::hasSeveralLogins(const QList<ImportedSites::Site> &sites)
{
    const QHash<QString, QSet<QString>> logins = loginsBySite(sites);
    return std::any_of(logins.cbegin(), logins.cend(),
        [](const QSet<QString> &forSite) { return forSite.size() > 1; });
}

ImportTree::Result ImportTree::build(const QList<ImportedSites::Site> &sites,
    const TreeNode &existing, bool loginAtHost, int valueCount)
{
    Result result;
    result.root = std::make_unique<TreeNode>(QList<QVariant>(valueCount));
    const QSet<QString> inTree = textsBelow(existing);
    const QHash<QString, QSet<QString>> logins = loginsBySite(sites);
    QSet<QString> added;
    QSet<QString> renamedFrom;
    // The text as the file will hold it, with a note of the change where there is one.
    const auto stored = [&](const QString &text) {
        // Every text passes through here before it is compared or added. Two names that come to
        // the same stored text therefore count as one string, and each changed text is noted once
        // however many sites use it.
        const QString kept = StringsFile::storableText(text);
        if (kept != text && !renamedFrom.contains(text)) {
            renamedFrom.insert(text);
            result.renamed.append({text, kept});
        }
        return kept;
    };

    for (const ImportedSites::Site &site : sites) {
        const bool withLogin
            = loginAtHost && !site.login.isEmpty() && logins.value(site.name).size() > 1;
        const QString text = stored(withLogin ? site.login + u'@' + site.name : site.name);
        if (text.isEmpty())
            continue;
        if (inTree.contains(text)) {
            ++result.inTreeAlready;
            continue;
        }
        if (added.contains(text)) {
            ++result.repeated;
            continue;
        }
        // Groups are made only after the site has passed the checks above, so a skipped site
        // leaves no empty group behind.
        added.insert(text);

        TreeNode *parent = result.root.get();
        for (const QString &group : site.groups) {
            const QString name = stored(group);
            // A group without a storable name is left out, and what it holds moves up one level.
            if (name.isEmpty())
                continue;
            TreeNode *found = nullptr;
            for (int row = 0; row < parent->countChildren() && !found; ++row) {
                TreeNode *child = parent->childAt(row);
                // Only a node with children counts as a group, so a string that bears the group's
                // name is never nested under. A group made below gets its first child before the
                // next site is looked at, so it is found again from then on.
                if (child->countChildren() > 0 && child->value(0).toString() == name)
                    found = child;
            }
            if (!found) {
                found = appendChild(parent, name, valueCount);
                ++result.groups;
            }
            parent = found;
        }
        TreeNode *node = appendChild(parent, text, valueCount);
        // A login that is already part of the text is not repeated as a note.
        if (!withLogin && !site.login.isEmpty())
            node->setNote(stored(site.login));
        ++result.strings;
    }
    return result;
}
