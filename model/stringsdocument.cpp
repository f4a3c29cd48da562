// The strings file and the tree read from it.
#include "model/stringsdocument.h"

#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <utility>

StringsDocument::StringsDocument(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_file(filePath)
{
}

void StringsDocument::load(const QStringList &headers)
{
    Q_ASSERT(!m_model);
    StringsFile::Reading reading = StringsFile::read(m_file.path(), int(headers.size()));
    m_file.setSnapshot(reading.snapshot);
    m_report = std::move(reading.report);
    m_report.addLeftoverCopies(StringsFile::name, m_file.target());
    m_model = new TreeModel(headers, std::move(reading.root), this);
}

bool StringsDocument::restore(const QString &copy, QString *reason)
{
    if (!m_file.restore(copy, reason))
        return false;
    StringsFile::Reading reading
        = StringsFile::read(m_file.target(), m_model->columnCount(QModelIndex()));
    // What was read, which may be less than the file holds.
    m_file.keep(reading.snapshot);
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
    return m_file.save([this](const QString &path, FileSnapshot *snapshot) {
        return StringsFile::save(path, m_model->rootNode(), snapshot);
    });
}
