// The import's preview: the tree it adds, what it skips and renames, and the choice of
// "login@host" for sites with several logins.
#pragma once

#include "model/importedsites.h"
#include "model/importtree.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;
class QLabel;
class QTreeView;
class TreeModel;
class TreeNode;

class ImportSitesDialog : public QDialog
{
    Q_OBJECT

public:
    // existing is the tree the import adds to; it must outlive the dialog.
    ImportSitesDialog(
        const ImportedSites::Reading &reading, const TreeNode &existing, QWidget *parent = nullptr);
    ~ImportSitesDialog() override;

    // The whole question: which file, then what it adds. The result's root holds the nodes to
    // add, and is null when the user added nothing; why a file cannot be read is told here.
    static ImportTree::Result ask(QWidget *parent, const TreeNode &existing);
    // What the user must do once the sites are in: change each password, delete the export.
    static void tellWhatIsNext(QWidget *parent, int strings);
    // The same for a file already chosen.
    static ImportTree::Result askAbout(
        const QString &fileName, QWidget *parent, const TreeNode &existing);

    // The tree to add, with the choices the dialog shows.
    ImportTree::Result result() const;

    QCheckBox *loginAtHostBox() const { return m_loginAtHost; }
    QLabel *summaryLabel() const { return m_summary; }
    QTreeView *preview() const { return m_preview; }
    TreeModel *previewModel() const { return m_model; }

private:
    void rebuild();

    const ImportedSites::Reading m_reading;
    const TreeNode &m_existing;
    QCheckBox *m_loginAtHost;
    QLabel *m_summary;
    QTreeView *m_preview;
    QPushButton *m_importButton = nullptr;
    TreeModel *m_model = nullptr;
};
