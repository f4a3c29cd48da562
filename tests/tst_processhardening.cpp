// The process hardening on Linux, tried in child processes: afterwards a process is not
// dumpable, may write no core file, and its /proc entries belong to root, so other programs of
// its user can neither attach to it nor read its memory.
#include "core/processhardening.h"

#include <QTest>

#if defined(Q_OS_LINUX)
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#endif

class TestProcessHardening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void childState_data();
    void childState();
    void procEntriesBelongToRoot();
};

#if defined(Q_OS_LINUX)
namespace {

// What a child reports about itself over a pipe.
struct ChildState
{
    int dumpable = -1;
    rlim_t coreSoft = 1;
    rlim_t coreHard = 1;
};

bool readAll(int descriptor, void *buffer, size_t size)
{
    auto *bytes = static_cast<char *>(buffer);
    while (size > 0) {
        const ssize_t got = read(descriptor, bytes, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

// The owner of one of a child's /proc entries, or -1.
long procOwner(pid_t pid, const char *entry)
{
    struct stat status;
    const QByteArray path = QByteArray("/proc/") + QByteArray::number(pid) + '/' + entry;
    return stat(path.constData(), &status) == 0 ? long(status.st_uid) : -1;
}

} // namespace
#endif

void TestProcessHardening::initTestCase()
{
#if !defined(Q_OS_LINUX)
    QSKIP("checked on Linux only");
#endif
}

void TestProcessHardening::childState_data()
{
    QTest::addColumn<bool>("hardened");

    // The plain child shows that the checks can fail.
    QTest::newRow("plain child") << false;
    QTest::newRow("hardened child") << true;
}

void TestProcessHardening::childState()
{
#if defined(Q_OS_LINUX)
    QFETCH(bool, hardened);

    // Whatever the test process itself allows, the child starts from a core limit above 0.
    const rlimit some {RLIM_INFINITY, RLIM_INFINITY};
    int channel[2];
    QCOMPARE(pipe(channel), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        close(channel[0]);
        setrlimit(RLIMIT_CORE, &some);
        if (hardened)
            ProcessHardening::apply();
        ChildState state;
        state.dumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        rlimit core {};
        getrlimit(RLIMIT_CORE, &core);
        state.coreSoft = core.rlim_cur;
        state.coreHard = core.rlim_max;
        const bool written = write(channel[1], &state, sizeof state) == ssize_t(sizeof state);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    ChildState state;
    const bool received = readAll(channel[0], &state, sizeof state);
    close(channel[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(received);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    if (hardened) {
        QCOMPARE(state.dumpable, 0);
        QCOMPARE(state.coreSoft, rlim_t(0));
        QCOMPARE(state.coreHard, rlim_t(0));
    } else {
        QCOMPARE(state.dumpable, 1);
        QVERIFY(state.coreSoft != 0);
    }
#endif
}

void TestProcessHardening::procEntriesBelongToRoot()
{
#if defined(Q_OS_LINUX)
    // Root owns every entry anyway: the child then runs as nobody.
    const uid_t nobody = 65534;
    int toParent[2];
    int toChild[2];
    QCOMPARE(pipe(toParent), 0);
    QCOMPARE(pipe(toChild), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        char step = 0;
        bool ready = getuid() != 0 || (setgid(nobody) == 0 && setuid(nobody) == 0);
        // Changing the user clears the flag; a program started as that user has it set.
        prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
        write(toParent[1], &ready, 1);
        // Before the hardening, the parent looks once; after it, once more.
        readAll(toChild[0], &step, 1);
        ProcessHardening::apply();
        write(toParent[1], &ready, 1);
        readAll(toChild[0], &step, 1);
        _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    const auto finish = [&] {
        close(toChild[1]);
        close(toParent[0]);
        int status = 0;
        waitpid(child, &status, 0);
    };

    bool ready = false;
    if (!readAll(toParent[0], &ready, 1) || !ready) {
        finish();
        QSKIP("the child could not switch to another user");
    }
    // Its memory, its environment and its state.
    const char *const entries[] = {"mem", "environ", "status"};
    const uid_t childUser = getuid() == 0 ? nobody : getuid();
    QList<long> ownersBefore;
    for (const char *entry : entries)
        ownersBefore.append(procOwner(child, entry));
    const char go = 1;
    write(toChild[1], &go, 1);
    const bool hardened = readAll(toParent[0], &ready, 1);
    QList<long> ownersAfter;
    for (const char *entry : entries)
        ownersAfter.append(procOwner(child, entry));
    write(toChild[1], &go, 1);
    finish();

    QVERIFY(hardened);
    QCOMPARE(ownersBefore, QList<long>(std::size(entries), long(childUser)));
    QCOMPARE(ownersAfter, QList<long>(std::size(entries), 0L));
#endif
}

QTEST_GUILESS_MAIN(TestProcessHardening)
#include "tst_processhardening.moc"
