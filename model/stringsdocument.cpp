// The strings file and the tree read from it.
#include "model/stringsdocument.h"

#include "core/savetarget.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <utility>

StringsDocument::StringsDocument(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
{
}

void StringsDocument::load(const QStringList &headers)
{
    Q_ASSERT(!m_model);
    StringsFile::Reading reading = StringsFile::read(m_filePath, int(headers.size()));
    m_snapshot = reading.snapshot;
    m_report = std::move(reading.report);
    m_report.addLeftoverCopies(StringsFile::name, m_snapshot.target());
    m_model = new TreeModel(headers, std::move(reading.root), this);
}

QString StringsDocument::leadsTo() const
{
    return SaveTarget::resolve(m_filePath);
}

FileSnapshot::Risk StringsDocument::riskOfSaving() const
{
    return m_snapshot.riskOfOverwriting(FileSnapshot::of(m_filePath));
}

bool StringsDocument::restore(const QString &copy, QString *reason)
{
    const QString target = m_snapshot.target();
    if (!SaveTarget::restore(copy, target, reason))
        return false;
    StringsFile::Reading reading = StringsFile::read(target, m_model->columnCount(QModelIndex()));
    m_snapshot = reading.snapshot;
    m_snapshot.setTarget(target);
    while (m_model->rowCount(QModelIndex()) > 0)
        m_model->takeRow(0, QModelIndex());
    TreeNode *root = reading.root.get();
    for (int row = 0; root->countChildren() > 0; ++row)
        m_model->restoreRow(row, QModelIndex(), root->takeChildNode(0));
    return true;
}

SaveResult StringsDocument::save()
{
    // The snapshot becomes that of the bytes written, so the next save knows the file as its own.
    const QString target = m_snapshot.target();
    const SaveResult result = StringsFile::save(m_filePath, m_model->rootNode(), &m_snapshot);
    if (!result.saved) {
        // What is on disk now is what the next save compares with; the file a save writes stays
        // the one that was read.
        m_snapshot = FileSnapshot::of(target);
        m_snapshot.setTarget(target);
    }
    return result;
}
