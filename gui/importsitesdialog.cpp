// The import's preview: the tree it adds, what it skips and renames.
#include "gui/importsitesdialog.h"

#include "model/treemodel.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

// Lets the user judge an import before it happens. ask() picks a file, askAbout() reads it and
// runs the dialog, and result() builds the tree from three inputs: the dialog's own copy of the
// reading, the existing tree, held by reference, and the check box. The preview and the returned
// value come from separate calls of result(), so the preview's model can own its tree while the
// caller gets another built from the same inputs.
ImportSitesDialog::ImportSitesDialog(
    const ImportedSites::Reading &reading, const TreeNode &existing, QWidget *parent)
    : QDialog(parent)
    , m_reading(reading)
    , m_existing(existing)
    , m_loginAtHost(new QCheckBox(
          QStringLiteral("Name each &login of a site with several as login@host"), this))
    , m_summary(new QLabel(this))
    , m_preview(new QTreeView(this))
{
    setWindowTitle(QStringLiteral("Sites to Import"));
    auto *noPasswords = new QLabel(
        QStringLiteral("Read from %1. Varnik stores no passwords: the file's passwords and "
                       "one-time codes were passed over while it was read, are kept nowhere, "
                       "and the file's contents are wiped from memory.")
            .arg(ImportedSites::formatName(reading.format)),
        this);
    noPasswords->setWordWrap(true);
    m_summary->setWordWrap(true);
    // The summary quotes names from the file; as plain text, a name with markup in it is shown
    // literally instead of being rendered.
    m_summary->setTextFormat(Qt::PlainText);
    m_preview->setHeaderHidden(true);
    m_preview->setAccessibleName(QStringLiteral("Strings to add"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_loginAtHost->setChecked(true);
    // Hiding the box does not uncheck it: result() still reads it as checked when no site has
    // several logins.
    m_loginAtHost->setVisible(ImportTree::hasSeveralLogins(reading.sites));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_importButton = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    m_importButton->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(noPasswords);
    layout->addWidget(m_loginAtHost);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
    resize(520, 480);

    connect(m_loginAtHost, &QCheckBox::toggled, this, &ImportSitesDialog::rebuild);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Called last because rebuild() fills the summary and the preview and switches the Import
    // button, which is null until it is added above. The box was checked before its signal was
    // connected, so this is the first build.
    rebuild();
}

ImportSitesDialog::~ImportSitesDialog() = default;

ImportTree::Result ImportSitesDialog::ask(QWidget *parent, const TreeNode &existing)
{
    const QString fileName = QFileDialog::getOpenFileName(parent, QStringLiteral("Import Sites"),
        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
        QStringLiteral("Exported sites (*.csv *.txt);;All files (*)"));
    // Cancelling the file dialog gives an empty name; the default result then has a null root,
    // which callers read as nothing added.
    if (fileName.isEmpty())
        return {};
    return askAbout(fileName, parent, existing);
}

ImportTree::Result ImportSitesDialog::askAbout(
    const QString &fileName, QWidget *parent, const TreeNode &existing)
{
    const ImportedSites::Reading reading = ImportedSites::readFile(fileName);
    if (reading.failure != ImportedSites::Failure::None) {
        QMessageBox::warning(parent, QStringLiteral("Nothing Imported"),
            ImportedSites::failureText(reading), QMessageBox::Ok);
        return {};
    }
    ImportSitesDialog dialog(reading, existing, parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Built after the dialog has closed but while it still exists, so the state of the check box
    // at the moment of Import decides the tree.
    return dialog.result();
}

void ImportSitesDialog::tellWhatIsNext(QWidget *parent, int strings)
{
    QMessageBox::information(parent, QStringLiteral("Sites Imported"),
        QStringLiteral("%1 strings were added: now change each site's password to the one Varnik "
                       "makes for it, and delete the exported file, which holds every old "
                       "password in clear text.")
            .arg(strings),
        QMessageBox::Ok);
}

// Hides QDialog::result(), which returns the accepted or rejected code; that code comes from
// exec() instead. Each call builds a new tree and changes nothing in the dialog, so it can be
// called repeatedly.
ImportTree::Result ImportSitesDialog::result() const
{
    return ImportTree::build(m_reading.sites, m_existing, m_loginAtHost->isChecked());
}

// Runs once from the constructor and again on each toggle of the login box. The counts and the
// preview come from one build, so they agree with each other.
void ImportSitesDialog::rebuild()
{
    ImportTree::Result built = result();
    QStringList lines;
    lines << QStringLiteral("%1 strings in %2 groups will be added at the end of the tree.")
                 .arg(built.strings)
                 .arg(built.groups);
    // One count above zero is enough for the line, so the other may read 0: with 2 in the tree and
    // none repeated it says "Skipped: 2 already in the tree, 0 named twice in the file."
    if (built.inTreeAlready > 0 || built.repeated > 0)
        lines << QStringLiteral("Skipped: %1 already in the tree, %2 named twice in the file.")
                     .arg(built.inTreeAlready)
                     .arg(built.repeated);
    if (m_reading.rowsWithoutName > 0)
        lines
            << QStringLiteral("Skipped: %1 rows that name no site.").arg(m_reading.rowsWithoutName);
    if (m_reading.notLogins > 0)
        lines << QStringLiteral(
            "Skipped: %1 entries that are no logins (notes, cards, identities).")
                     .arg(m_reading.notLogins);
    if (!built.renamed.isEmpty()) {
        QStringList changes;
        // Both names go in with one arg() call, so a name that itself contains "%2" is not taken
        // for a placeholder, as it would be with two chained calls.
        for (const auto &[before, after] : std::as_const(built.renamed))
            changes << QStringLiteral("\"%1\" becomes \"%2\"").arg(before, after);
        lines << QStringLiteral("The strings file holds Latin-1 characters only: %1.")
                     .arg(changes.join(QStringLiteral(", ")));
    }
    m_summary->setText(lines.join(u'\n'));
    // With no strings to add, the button is off and only Cancel is left; toggling the box can
    // switch it on again if the new build has some.
    m_importButton->setEnabled(built.strings > 0);

    // The move leaves built.root null, so built has no tree from here on. The dialog is the
    // model's parent and deletes the last one; earlier ones are deleted below.
    auto *model = new TreeModel({QStringLiteral("Strings")}, std::move(built.root), this);
    m_preview->setModel(model);
    m_preview->expandAll();
    // The old model goes only after the view has been given the new one, so the view does not lose
    // its model in between. On the first run m_model is null and the delete does nothing.
    delete m_model;
    m_model = model;
}
