// Undoable change of a node's own settings.
#include "gui/setsitesettingscommand.h"

#include "model/treemodel.h"

// Keeps the node's path rather than its index, since an index does not stay valid while rows come
// and go.
SetSiteSettingsCommand::SetSiteSettingsCommand(const TreeSelection *selection,
    const QModelIndex &index, const NodeSettings &before, const NodeSettings &after)
    : TreeCommand(QStringLiteral("Settings for This String"), selection)
    , m_path(pathOf(index))
    , m_before(before)
    , m_after(after)
{
}

// Pushing the command on an undo stack calls this, which makes the first change too.
void SetSiteSettingsCommand::redo()
{
    apply(m_after);
}

void SetSiteSettingsCommand::undo()
{
    apply(m_before);
}

// Looks the node up afresh on each call, then makes it current so that the change is in view.
void SetSiteSettingsCommand::apply(const NodeSettings &settings) const
{
    model()->setNodeSettings(indexAt(m_path), settings);
    makeCurrent(m_path);
}
