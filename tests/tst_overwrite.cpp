// Save Strings never overwrites silently what it did not show: a file that another window, a sync
// tool or an editor changed since, or strings that could not be read at start. And saves through
// symbolic links keep the links.
#include "modalwatcher.h"
#include "obeypermissions.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// The name is also written out in changedText and unreadText, so a change here has to be made
// there too.
const QString stringsName = QStringLiteral("varnikstrings.txt");
// Both overwrite questions come under the one title "Strings Changed on Disk", so only the box
// text tells a changed file from one that could not be read. The tests therefore compare the whole
// text, not just the title.
const QString changedText
    = QStringLiteral("varnikstrings.txt was changed by another program since "
                     "Varnik read it. Overwrite it with the strings shown here?");
const QString unreadText = QStringLiteral("varnikstrings.txt holds strings that Varnik could not "
                                          "read. Overwrite it with the strings shown here?");

// Presses the given button in the overwrite question, and OK in every other box.
struct Answerer
{
    // Cancel unless the test says otherwise, so overwriting has to be asked for.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Once false it stays false, whatever later boxes do, so one look after the save covers each
    // question asked during it.
    bool cancelIsDefault = true;

    // Expects a QMessageBox for each modal widget it is handed. The default button is looked at
    // before the click, because the click ends the box.
    void operator()(QWidget *modal)
    {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box->windowTitle() == QLatin1String("Strings Changed on Disk")) {
            cancelIsDefault
                = cancelIsDefault && box->defaultButton() == box->button(QMessageBox::Cancel);
            box->button(answer)->click();
        } else {
            box->button(QMessageBox::Ok)->click();
        }
    }
};

// Ctrl+S in the window; the titles of the boxes it showed, answered as given.
QStringList save(
    WindowFixture &f, QMessageBox::StandardButton answer, QList<ModalWatcher::Box> *boxes = nullptr)
{
    Answerer answerer;
    answerer.answer = answer;
    // std::ref makes the watcher call this very object. On a copy, cancelIsDefault would be
    // cleared there and the check below would still see true.
    ModalWatcher watcher(std::ref(answerer));
    f.key(Qt::Key_S, Qt::ControlModifier);
    QStringList titles;
    for (const ModalWatcher::Box &box : watcher.boxes)
        titles << box.title;
    // Filled only on request, for tests that also compare text, icon and buttons; most callers
    // need just the titles.
    if (boxes)
        *boxes = watcher.boxes;
    // The extra entry makes a comparison with saved, asked or askedAndSaved fail, so each caller
    // checks the default button without code of its own.
    if (!answerer.cancelIsDefault)
        titles << QStringLiteral("<Cancel is not the default>");
    return titles;
}

// Adds a child with the given text under the first node, or at the top of an empty tree.
bool addString(WindowFixture &f, const QString &text)
{
    // The new child's editor opens on Ctrl+N, and typeText fills it in. The result is that of
    // typeText, so callers wrap the call in QVERIFY.
    f.setCurrent(f.at({0}));
    f.key(Qt::Key_N, Qt::ControlModifier);
    return f.typeText(text);
}

// Every entry below the directory: a link as its target, a file as its bytes.
QMap<QString, QByteArray> snapshot(const QString &directory)
{
    QMap<QString, QByteArray> entries;
    // System is needed for dangling links, which Qt leaves out otherwise, and Hidden for names
    // such as ".config". Links to directories are listed but not followed, as FollowSymlinks is
    // not given.
    QDirIterator it(directory,
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Names relative to the directory, such as "app/varnik.ini", let a test look up and
        // replace a single entry.
        const QString name = QDir(directory).relativeFilePath(info.filePath());
        // The link test has to come first: isDir and reading the bytes both follow a link, so a
        // link would otherwise pass for its target, and a dangling one has nothing to read.
        entries[name] = info.isSymLink() ? "-> " + QFile::encodeName(info.symLinkTarget())
            : info.isDir()               ? QByteArray("<dir>")
                                         : fileBytes(info.filePath());
    }
    return entries;
}

// The title lists that save returns, in the order of the boxes. Saved alone means that no question
// came up, asked alone that Cancel stopped the save.
const QStringList saved {QStringLiteral("Strings saved")};
const QStringList asked {QStringLiteral("Strings Changed on Disk")};
const QStringList askedAndSaved {
    QStringLiteral("Strings Changed on Disk"), QStringLiteral("Strings saved")};
} // namespace

// Each test works in a temporary directory of its own: it writes the files, starts a window there,
// alters the disk or the tree, saves, and then compares both the boxes shown and the bytes on
// disk.
class TestOverwrite : public QObject
{
    Q_OBJECT

private slots:
    void twoWindows();
    void changedOnDisk_data();
    void changedOnDisk();
    void unreadStrings_data();
    void unreadStrings();
    void savesKeepLinks_data();
    void savesKeepLinks();
    void savesWhereRead_data();
    void savesWhereRead();
};

// Varnik started twice on the same folder: each window's save asks before it drops what the
// other one saved, and a window asks nothing about a file it saved itself.
void TestOverwrite::twoWindows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    QVERIFY(writeAll(path, "bank\n"));
    // Both windows have to start before either saves, so that both have read "bank" alone.
    WindowFixture first(dir.path());
    WindowFixture second(dir.path());

    QVERIFY(first.showActive());
    QVERIFY(addString(first, QStringLiteral("from the first")));
    // Cancel is given where no question is expected: if one came up after all, the list would hold
    // its title and the file would stay unwritten.
    QCOMPARE(save(first, QMessageBox::Cancel), saved);
    QCOMPARE(readAll(path), QByteArray("bank\n    from the first\n"));

    QVERIFY(second.showActive());
    QVERIFY(addString(second, QStringLiteral("from the second")));
    QList<ModalWatcher::Box> boxes;
    QCOMPARE(save(second, QMessageBox::Cancel, &boxes), asked);
    QCOMPARE(boxes.first().text, changedText);
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(boxes.first().buttons, QMessageBox::Save | QMessageBox::Cancel);
    QCOMPARE(readAll(path), QByteArray("bank\n    from the first\n"));

    // The cancelled save has not settled the matter, so the same question comes again. Save then
    // writes the second window's tree as it is: nothing is merged, and "from the first" is gone.
    QCOMPARE(save(second, QMessageBox::Save), askedAndSaved);
    QCOMPARE(readAll(path), QByteArray("bank\n    from the second\n"));
    QCOMPARE(save(second, QMessageBox::Cancel), saved);

    QVERIFY(first.showActive());
    // The first window has saved this file itself before, but what lies there now is the second
    // window's text, so it has to ask.
    QCOMPARE(save(first, QMessageBox::Cancel), asked);
    QCOMPARE(readAll(path), QByteArray("bank\n    from the second\n"));
}

// The change column picks a branch in changedOnDisk, and an empty one leaves the disk alone. A new
// name here needs a branch there, or the row tests nothing.
void TestOverwrite::changedOnDisk_data()
{
    QTest::addColumn<bool>("existsAtStart");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("boxesOnCancel");

    QTest::newRow("unchanged") << true << "" << saved;
    QTest::newRow("replaced, time stamp kept") << true << "replace" << asked;
    QTest::newRow("edited by hand") << true << "append" << asked;
    QTest::newRow("emptied") << true << "empty" << asked;
    QTest::newRow("made unreadable") << true << "unreadable" << asked;
    // With the file gone there is nothing on disk to lose, so the save just writes it anew.
    QTest::newRow("deleted") << true << "delete" << saved;
    // Opening for append creates the missing file, which then holds only "bank".
    QTest::newRow("created since") << false << "append" << asked;
    QTest::newRow("still missing") << false << "" << saved;
}

// The file changes between the start and Ctrl+S. Cancel leaves the change on disk; Save then
// writes the tree shown.
void TestOverwrite::changedOnDisk()
{
    QFETCH(bool, existsAtStart);
    QFETCH(QString, change);
    QFETCH(QStringList, boxesOnCancel);

    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    const QByteArray original("mail\n    work\n");
    if (existsAtStart)
        QVERIFY(writeAll(path, original));
    WindowFixture f(dir.path());
    QVERIFY(f.showActive());
    QVERIFY(addString(f, QStringLiteral("new")));
    // Taken before the disk changes: these are the bytes that the last save has to leave in the
    // file.
    const QByteArray shown = f.saved();

    if (change == "replace") {
        // What a sync tool does: other bytes of the same length, and the old time stamp.
        const QDateTime stamp = QFileInfo(path).lastModified();
        // Both texts are 14 bytes long, and the old time is put back below, so neither size nor
        // time gives the change away; only the contents do.
        QVERIFY(writeAll(path, "mail\n    WORK\n"));
        QFile file(path);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    } else if (change == "append") {
        // The write is buffered and reaches the disk when file goes out of scope, which is before
        // onDisk is read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("bank\n"), 5);
    } else if (change == "empty") {
        QVERIFY(writeAll(path, QByteArray()));
    } else if (change == "delete") {
        QVERIFY(QFile::remove(path));
    }
    // Read while the file still has its permissions, since the "unreadable" row takes them away
    // next.
    const QByteArray onDisk = fileBytes(path);

    if (change == "unreadable") {
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        // Has to live through both the probe and the save, so that the probe tells what the save
        // will meet. Where the file opens in spite of its mode, the row would prove nothing and is
        // skipped.
        ObeyPermissions obey;
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("This process reads a file of mode 0200 all the same.");
        QCOMPARE(save(f, QMessageBox::Cancel), boxesOnCancel);
        // Given back before the bytes are compared and before the second save.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    } else {
        QCOMPARE(save(f, QMessageBox::Cancel), boxesOnCancel);
    }
    // Where no question was expected, the first save has already written the tree, and only the
    // final checks remain.
    if (boxesOnCancel == asked) {
        QCOMPARE(fileBytes(path), onDisk);
        // Readable again and as it was read, the file holds nothing that the save would lose.
        QCOMPARE(save(f, QMessageBox::Save), change == "unreadable" ? saved : askedAndSaved);
    }
    QCOMPARE(fileBytes(path), shown);
    // Hidden files count too, so a temporary or backup file left behind by a save would show up
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {stringsName});
}

void TestOverwrite::unreadStrings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("boxesOnCancel");

    QTest::newRow("mode 0200") << QByteArray("mail\n    work\n") << true << "" << asked;
    // The length is given because a QByteArray made from a plain C string would end at the first
    // NUL.
    QTest::newRow("NUL byte with strings after it")
        << QByteArray("mail\n\0    work\nbank\n", 19) << false << "mail" << asked;
    // The NUL is at offset 70005, past the first 65536 bytes, so looking at the first block alone
    // would miss it. The 70000 newlines before it make no nodes, and the tree shows just "mail".
    QTest::newRow("NUL byte after a first block of 64 KiB")
        << QByteArray(70000, '\n') + QByteArray("mail\n\0bank\n", 11) << false << "mail" << asked;
    // No strings follow the NUL, so nothing went unread and the save has no reason to ask.
    QTest::newRow("NUL byte at the very end")
        << QByteArray("mail\n    work\n\0", 15) << false << "mail{work}" << saved;
}

// What could not be read at start is still on disk at Ctrl+S: the save asks before it replaces
// it; the start itself says nothing.
void TestOverwrite::unreadStrings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, unreadable);
    QFETCH(QString, shown);
    QFETCH(QStringList, boxesOnCancel);

    QTemporaryDir dir;
    const QString path = dir.filePath(stringsName);
    QVERIFY(writeAll(path, bytes));
    if (unreadable)
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    // A pointer, because the window has to be built while obey is in force and yet outlive that
    // scope.
    std::unique_ptr<WindowFixture> f;
    {
        // In place before the window is built, so that a box shown during the start would be
        // recorded.
        ModalWatcher watcher;
        if (unreadable) {
            ObeyPermissions obey;
            QFile probe(path);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("This process reads a file of mode 0200 all the same.");
            f = std::make_unique<WindowFixture>(dir.path());
        } else {
            f = std::make_unique<WindowFixture>(dir.path());
        }
        QVERIFY(watcher.boxes.isEmpty());
    }
    QCOMPARE(dumpTree(f->model), shown);
    QVERIFY(f->showActive());

    QList<ModalWatcher::Box> boxes;
    QCOMPARE(save(*f, QMessageBox::Cancel, &boxes), boxesOnCancel);
    if (boxesOnCancel == asked) {
        QCOMPARE(boxes.first().text, unreadText);
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(save(*f, QMessageBox::Save), askedAndSaved);
        // Now the file holds what the window shows, and the next save asks nothing.
        QCOMPARE(save(*f, QMessageBox::Cancel), saved);
    }
    QCOMPARE(readAll(path), f->saved());
}

// An empty before means that the link's target is not created, which leaves the link dangling. The
// command is an action's object name, and written is a piece of text that the saved file has to
// contain.
void TestOverwrite::savesKeepLinks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("written");

    const QString settings = QStringLiteral("varnik.ini");
    // With no current node the new string goes to the top level, ahead of "mail".
    QTest::newRow("strings file") << stringsName << QByteArray("mail\n") << "saveStringsAction"
                                  << QByteArray("[No data]\nmail\n");
    QTest::newRow("settings file")
        << settings << QByteArray("[General]\nSelectedHashfunction=3\n") << "actionSaveSettings"
        << QByteArray("SelectedHashfunction=3\n");
    QTest::newRow("settings file that does not parse")
        << settings << QByteArray("[General\nbroken") << "actionSaveSettings"
        << QByteArray("SelectedHashfunction=0\n");
    QTest::newRow("link to a settings file not there yet")
        << settings << QByteArray() << "actionSaveSettings"
        << QByteArray("SelectedHashfunction=0\n");
}

// Files kept elsewhere, for example in a synced folder, and linked beside the program: a save
// writes the linked file and the link stays.
void TestOverwrite::savesKeepLinks()
{
#ifdef Q_OS_WIN
    QSKIP("Symbolic links need extra rights on Windows.");
#endif
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(QString, command);
    QFETCH(QByteArray, written);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("app")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("synced")));
    const QString target = dir.filePath(QStringLiteral("synced/") + name);
    const QString link = dir.filePath(QStringLiteral("app/") + name);
    if (!before.isEmpty())
        QVERIFY(writeAll(target, before));
    // The relative target counts from the link's own folder, "app", not from the directory the
    // test runs in.
    QVERIFY(QFile::link(QStringLiteral("../synced/") + name, link));

    WindowFixture f(dir.filePath(QStringLiteral("app")));
    f.setCurrent(QModelIndex());
    f.action("insertChildAction")->trigger();
    // Set up after the insert, so that it records only the boxes of the save. The single one has
    // to be the report: a link that was there at the start is no reason to ask.
    ModalWatcher watcher;
    f.action(command.toLatin1().constData())->trigger();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().icon, QMessageBox::Information);

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    const QByteArray saved = readAll(target);
    // The size matters for the row whose file already holds "SelectedHashfunction=3": there the
    // text would be found even if nothing had been written, but the file has to grow beyond its 33
    // bytes.
    QVERIFY2(saved.contains(written) && saved.size() > before.size(), saved.constData());
    QCOMPARE(QDir(dir.filePath(QStringLiteral("app"))).entryList(QDir::Files | QDir::System),
        QStringList {name});
    QCOMPARE(
        QDir(dir.filePath(QStringLiteral("synced"))).entryList(QDir::Files), QStringList {name});
}

void TestOverwrite::savesWhereRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("change");

    for (const QString &name : {stringsName, QStringLiteral("varnik.ini")}) {
        // Keeps the bytes alive for the rows below, as addRow formats its name from a plain char
        // pointer.
        const QByteArray file = name.toLatin1();
        QTest::addRow("%s: dangling link where a file was", file.constData()) << name << "dangling";
        QTest::addRow("%s: link to another file where a file was", file.constData())
            << name << "link to other";
        QTest::addRow("%s: link that leads elsewhere now", file.constData())
            << name << "retargeted";
        QTest::addRow("%s: file where a link was", file.constData()) << name << "file for link";
    }
}

// After the start, another program, such as a sync peer, puts something else under the file's
// name. A save asks, naming where the name leads now; Cancel writes nothing anywhere, and Save
// writes the file that was read and nothing else.
void TestOverwrite::savesWhereRead()
{
#ifdef Q_OS_WIN
    QSKIP("Symbolic links need extra rights on Windows.");
#endif
    QFETCH(QString, name);
    QFETCH(QString, change);
    const bool strings = name == stringsName;

    QTemporaryDir dir;
    for (const char *folder : {"app", "synced", "other", "home/.config/autostart"})
        QVERIFY(QDir(dir.path()).mkpath(QLatin1String(folder)));
    const QString appFile = dir.filePath(QStringLiteral("app/") + name);
    const QString syncedFile = dir.filePath(QStringLiteral("synced/") + name);
    const QString otherFile = dir.filePath(QStringLiteral("other/") + name);
    const QString autostart
        = dir.filePath(QStringLiteral("home/.config/autostart/updater.desktop"));
    const QByteArray before = strings ? QByteArray("mail\n") : QByteArray("[General]\n");
    // Has contents of its own, so that a save that went through the new link would show in the
    // snapshot.
    QVERIFY(writeAll(otherFile, "another program's file\n"));
    const bool linkAtStart = change == "retargeted" || change == "file for link";
    if (linkAtStart) {
        QVERIFY(writeAll(syncedFile, before));
        QVERIFY(QFile::link(QStringLiteral("../synced/") + name, appFile));
    } else {
        QVERIFY(writeAll(appFile, before));
    }
    // The file whose bytes the window reads at start: the link's target if there is a link,
    // otherwise the file in "app" itself.
    const QString read = linkAtStart ? syncedFile : appFile;

    WindowFixture f(dir.filePath(QStringLiteral("app")));
    // Gives the strings file something new to save. The settings need no such step, since their
    // file starts without the SelectedHashfunction key that the save writes.
    if (strings) {
        f.setCurrent(QModelIndex());
        f.action("insertChildAction")->trigger();
    }

    QString leadsTo;
    // Removes the name in "app" only. If that is a link, the file in "synced" stays, and it is the
    // one that Save has to write later.
    QFile::remove(appFile);
    if (change == "dangling") {
        // The target is not created, so a save that followed the link would bring a new file into
        // being there.
        QVERIFY(QFile::link(QStringLiteral("../home/.config/autostart/updater.desktop"), appFile));
        leadsTo = autostart;
    } else if (change == "link to other" || change == "retargeted") {
        QVERIFY(QFile::link(QStringLiteral("../other/") + name, appFile));
        leadsTo = otherFile;
    } else {
        QVERIFY(writeAll(appFile, "put here by another program\n"));
        leadsTo = appFile;
    }
    // Taken after the swap and before any save: the state that Cancel has to keep and that Save
    // may alter in one entry.
    const QMap<QString, QByteArray> changed = snapshot(dir.path());

    const QString title = strings ? QStringLiteral("Strings File Leads Elsewhere")
                                  : QStringLiteral("Settings File Leads Elsewhere");
    // All the values go into one arg call, which fills the places in a single pass, so a "%" in a
    // path is not taken for another place. %2 and %3 are each filled twice.
    const QString question
        = QStringLiteral(
            "%1 now leads to %2, not to %3, the file Varnik read. Save writes %4 to %3 "
            "and leaves %2 as it is.")
              .arg(name, QDir::toNativeSeparators(leadsTo), QDir::toNativeSeparators(read),
                  strings ? QStringLiteral("the strings shown here")
                          : QStringLiteral("the settings chosen here"));
    const char *command = strings ? "saveStringsAction" : "actionSaveSettings";
    // Makes a handler that presses the given button where the box has it and OK otherwise. With
    // Save, the question gets Save and the report after it, which has no such button, gets OK. The
    // inner lambda copies button, because it runs after answer has returned.
    const auto answer = [](QMessageBox::StandardButton button) {
        return [button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            box->button(box->button(button) ? button : QMessageBox::Ok)->click();
        };
    };
    {
        ModalWatcher watcher(answer(QMessageBox::Cancel));
        f.action(command)->trigger();
        QCOMPARE(watcher.boxes.size(), 1);
        QCOMPARE(watcher.boxes.first().title, title);
        QCOMPARE(watcher.boxes.first().text, question);
        QCOMPARE(watcher.boxes.first().buttons, QMessageBox::Save | QMessageBox::Cancel);
    }
    QCOMPARE(snapshot(dir.path()), changed);

    {
        ModalWatcher watcher(answer(QMessageBox::Save));
        f.action(command)->trigger();
        // The question again, as the cancelled save changed nothing, and then the report.
        QCOMPARE(watcher.boxes.size(), 2);
        QCOMPARE(watcher.boxes.last().icon, QMessageBox::Information);
    }
    QMap<QString, QByteArray> expected = changed;
    const QString readName = QDir(dir.path()).relativeFilePath(read);
    const QByteArray written = fileBytes(read);
    // The read file has to differ from what it held at the start and contain the new entry;
    // otherwise the snapshot comparison below would also accept a save that wrote nothing.
    QVERIFY2(written != before
            && written.contains(
                strings ? QByteArray("[No data]\n") : QByteArray("SelectedHashfunction=")),
        written.constData());
    // Only this entry may differ. Where a link had taken the place of the read file, the entry was
    // "-> " and a target; it now has to be plain bytes, so the save must put a real file there
    // instead of writing through the link.
    expected[readName] = written;
    QCOMPARE(snapshot(dir.path()), expected);
    QVERIFY(!QFileInfo::exists(autostart));
}

QTEST_MAIN(TestOverwrite)
#include "tst_overwrite.moc"
