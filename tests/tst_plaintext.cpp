// A string's name, a note or a file name shows as the text it is in every message and tool tip:
// markup in it draws nothing, and an image it names is never loaded.
#include "core/filesnapshot.h"
#include "core/readingreport.h"
#include "gui/filequestions.h"
#include "gui/helppages.h"
#include "gui/importsitesdialog.h"
#include "gui/sitesettingsdialog.h"
#include "gui/treequestions.h"
#include "modalwatcher.h"
#include "model/importedsites.h"
#include "model/recoverysheet.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"
#include "model/treenode.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum class Surface {
    LeadsElsewhere,
    StartWarning,
    MoveQuestion,
    MoveRefusal,
    HelpMissing,
    ImportPreviewToolTip,
    SiteSettingsHeading,
    RecoverySheetTree,
};

// What a label or tool tip of the given format shows for text, as a reader sees it.
QString shown(const QString &text, Qt::TextFormat format)
{
    const bool rich = format == Qt::RichText
        || (format == Qt::AutoText && Qt::mightBeRichText(text)) || (format == Qt::MarkdownText);
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// A FIFO whose every reader is noticed and let go: a program that opened it to read would wait
// for a writer for ever.
class FifoTrap
{
public:
    explicit FifoTrap(const QString &path)
        : m_path(QFile::encodeName(path))
    {
#ifdef Q_OS_UNIX
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_watcher = std::thread([this] {
            while (!m_stop) {
                // Opening the writing end without blocking succeeds only while a reader waits;
                // closing it at once gives the reader an empty file.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
#endif
    }
    ~FifoTrap()
    {
        m_stop = true;
        if (m_watcher.joinable())
            m_watcher.join();
    }
    bool made() const
    {
        return m_made;
    }
    bool opened() const
    {
        return m_opened;
    }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_opened {false};
    std::thread m_watcher;
};

// A CSV field that holds text as it stands.
QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    field.replace('"', "\"\"");
    return '"' + field + '"';
}

} // namespace

Q_DECLARE_METATYPE(Surface)

class TestPlainText : public QObject
{
    Q_OBJECT

private slots:
    void userTextShowsAsItIs_data();
    void userTextShowsAsItIs();

private:
    // Shows the surface with text in it and returns what it shows.
    QString showOn(Surface surface, const QString &text, const QString &folder);
    static QString messageShown(const std::function<void()> &ask);
};

void TestPlainText::userTextShowsAsItIs_data()
{
    QTest::addColumn<Surface>("surface");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, Surface>> surfaces = {
        {"link leads elsewhere", Surface::LeadsElsewhere},
        {"start warning", Surface::StartWarning},
        {"move question", Surface::MoveQuestion},
        {"move refused", Surface::MoveRefusal},
        {"help missing", Surface::HelpMissing},
        {"import preview tool tip", Surface::ImportPreviewToolTip},
        {"string settings heading", Surface::SiteSettingsHeading},
        {"recovery sheet", Surface::RecoverySheetTree},
    };
    const QList<QPair<const char *, QString>> texts = {
        {"bold", QStringLiteral("<b>x</b>")},
        {"large red",
            QStringLiteral("<font color=red size=7>Security check: type your master "
                           "password</font>")},
        // %1 is the FIFO.
        {"image", QStringLiteral("<img src=\"%1\">bank")},
        {"entities", QStringLiteral("R&D &lt;team&gt; &amp;")},
    };
    for (const auto &[surfaceName, surface] : surfaces) {
        for (const auto &[textName, text] : texts)
            QTest::addRow("%s, %s", surfaceName, textName) << surface << text;
    }
}

// The text as the user wrote it is what shows, and the FIFO an image names is never opened: a
// label that took the text as markup would draw it, and wait on the FIFO for ever.
void TestPlainText::userTextShowsAsItIs()
{
    QFETCH(Surface, surface);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("picture"));
    const FifoTrap trap(fifo);
#ifdef Q_OS_UNIX
    QVERIFY(trap.made());
#endif
    if (text.contains(QLatin1String("%1")))
        text = text.arg(fifo);

    const QString seen = showOn(surface, text, dir.path());
    QVERIFY2(!trap.opened(), "the FIFO an image names was opened");
    if (surface == Surface::ImportPreviewToolTip)
        QCOMPARE(seen, text);
    else
        QVERIFY2(seen.contains(text), qPrintable(seen));
}

QString TestPlainText::messageShown(const std::function<void()> &ask)
{
    QString seen;
    ModalWatcher watcher([&seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        seen = shown(box->text(), box->textFormat());
        box->reject();
    });
    ask();
    return seen;
}

QString TestPlainText::showOn(Surface surface, const QString &text, const QString &folder)
{
    switch (surface) {
    case Surface::LeadsElsewhere:
        return messageShown([&] {
            FileQuestions::confirmOverwrite(nullptr, FileQuestions::File::Strings,
                StringsFile::name, FileSnapshot::Risk::Redirected, text,
                StringsFile::pathIn(folder));
        });
    case Surface::StartWarning:
        return messageShown([&] {
            ReadingReport report;
            report.add(QStringLiteral("varnikstrings.txt"),
                ReadingReport::Finding::UnreadableOwnSettings, 1, text);
            FileQuestions::warnAboutUnread(nullptr, report);
        });
    case Surface::MoveQuestion:
        return messageShown([&] { TreeQuestions::askAboutPasswords(nullptr, text, 2); });
    case Surface::MoveRefusal:
        return messageShown([&] { TreeQuestions::refuseMoveIntoItself(nullptr, text); });
    case Surface::HelpMissing:
        return messageShown([&] { HelpPages::show(nullptr, {text}); });
    case Surface::ImportPreviewToolTip: {
        const std::unique_ptr<TreeNode> existing = StringsFile::parse(QString());
        QByteArray csv = "name,url,username,password\nShop,https://shop.example/," + csvField(text)
            + ",secret\n";
        ImportSitesDialog dialog(ImportedSites::parse(csv), *existing);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return QStringLiteral("<not shown>");
        auto *view = dialog.findChild<QTreeView *>();
        const QModelIndex row = view->model()->index(0, 0);
        const QPoint at = view->visualRect(row).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
        const QLabel *tip = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("qtooltip_label"))
                tip = qobject_cast<QLabel *>(widget);
        }
        if (!tip || !QToolTip::isVisible())
            return QStringLiteral("<no tool tip>");
        return shown(tip->text(), tip->textFormat());
    }
    case Surface::SiteSettingsHeading: {
        SiteSettingsDialog dialog(
            text, QStringLiteral("the global settings"), SiteSettings(), false);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return QStringLiteral("<not shown>");
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            const QString seen = shown(label->text(), label->textFormat());
            if (seen.contains(QLatin1String("is made with")))
                return seen;
        }
        return QStringLiteral("<no heading>");
    }
    case Surface::RecoverySheetTree: {
        // The name as a string and as its note.
        const std::unique_ptr<TreeNode> root
            = StringsFile::parse(QStringLiteral("%1\t%1\n").arg(text));
        RecoverySheet::Contents contents;
        contents.root = root.get();
        // As the sheet is printed: laid out, with its images.
        QTextDocument document;
        document.setHtml(RecoverySheet::html(contents));
        document.documentLayout()->documentSize();
        return document.toPlainText();
    }
    }
    return QString();
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
