// Undoable change of a node's own settings.
#include "gui/setsitesettingscommand.h"

#include "model/treemodel.h"

SetSiteSettingsCommand::SetSiteSettingsCommand(const TreeSelection *selection,
    const QModelIndex &index, const QString &restBefore, const QString &restAfter)
    : TreeCommand(QStringLiteral("Settings for This String"), selection)
    , m_path(pathOf(index))
    , m_before(restBefore)
    , m_after(restAfter)
{
}

void SetSiteSettingsCommand::redo()
{
    apply(m_after);
}

void SetSiteSettingsCommand::undo()
{
    apply(m_before);
}

void SetSiteSettingsCommand::apply(const QString &rest) const
{
    model()->setRestOfLine(indexAt(m_path), rest);
    makeCurrent(m_path);
}
