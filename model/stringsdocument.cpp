// The strings file and the tree read from it.
#include "model/stringsdocument.h"

#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <utility>

StringsDocument::StringsDocument(const QString &directory, QObject *parent)
    : QObject(parent)
    , m_filePath(StringsFile::pathIn(directory))
{
}

void StringsDocument::load(const QStringList &headers)
{
    Q_ASSERT(!m_model);
    StringsFile::Reading reading = StringsFile::read(m_filePath, int(headers.size()));
    m_snapshot = reading.snapshot;
    m_report = std::move(reading.report);
    m_model = new TreeModel(headers, std::move(reading.root), this);
}

FileSnapshot::Risk StringsDocument::riskOfSaving() const
{
    return m_snapshot.riskOfOverwriting(FileSnapshot::of(m_filePath));
}

SaveResult StringsDocument::save()
{
    // The snapshot becomes that of the bytes written, so the next save knows the file as its own.
    return StringsFile::save(m_filePath, m_model->rootNode(), &m_snapshot);
}
