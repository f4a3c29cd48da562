// Keeps the master password and the derived passwords inside the process: no core file holds
// them, and other programs of the same user cannot read the process's memory.
#include "core/processhardening.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <sys/prctl.h>
#endif
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>

// After windows.h, which it builds on.
#include <aclapi.h>

#include <vector>
#endif

namespace {

#if defined(Q_OS_UNIX)
void disableCoreFiles()
{
    const rlimit none {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}
#endif

#if defined(Q_OS_WIN)
// Replaces the process's access list: the user keeps only the rights to ask about the process,
// wait for it and end it, so other programs of the user can neither read nor write its memory;
// the system keeps full access. The user still owns the process and could grant the rights
// back, but an ordinary program that just opens it is refused.
void restrictProcessAccess()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> userBuffer(size);
    const bool haveUser
        = size > 0 && GetTokenInformation(token, TokenUser, userBuffer.data(), size, &size);
    CloseHandle(token);
    if (!haveUser)
        return;
    PSID user = reinterpret_cast<TOKEN_USER *>(userBuffer.data())->User.Sid;

    BYTE system[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof(system);
    if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize))
        return;

    const DWORD aclSize
        = sizeof(ACL) + 2 * sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(user) + GetLengthSid(system);
    std::vector<BYTE> aclBuffer(aclSize);
    auto *acl = reinterpret_cast<PACL>(aclBuffer.data());
    if (!InitializeAcl(acl, aclSize, ACL_REVISION)
        || !AddAccessAllowedAce(acl, ACL_REVISION,
            PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, user)
        || !AddAccessAllowedAce(acl, ACL_REVISION, PROCESS_ALL_ACCESS, system))
        return;
    SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT,
        DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, acl,
        nullptr);
}
#endif

} // namespace

void ProcessHardening::apply()
{
#if defined(Q_OS_LINUX)
    // A process that is not dumpable writes no core file, and only a privileged process may
    // attach to it with ptrace or read its memory and environment under /proc.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
#if defined(Q_OS_UNIX)
    // Both limits, so that the process cannot raise its own again.
    disableCoreFiles();
#endif
#if defined(Q_OS_MACOS)
    // macOS has no switch a process can set for itself without ending when started under a
    // debugger (PT_DENY_ATTACH): the hardened runtime of a signed build keeps other programs of
    // the user from attaching.
#endif
#if defined(Q_OS_WIN)
    restrictProcessAccess();
    // Windows has no core-file limit of its own: crash dumps follow the system's Windows Error
    // Reporting settings.
#endif
}
