// Test helper: while it lives, this thread obeys file permissions even as root, which otherwise
// reads a file of mode 0200 all the same.
#pragma once

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

class ObeyPermissions
{
public:
    ObeyPermissions()
    {
#ifdef Q_OS_LINUX
        if (::syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped = ::syscall(SYS_capset, &header, reduced) == 0;
#endif
    }

    ~ObeyPermissions()
    {
#ifdef Q_OS_LINUX
        if (dropped)
            ::syscall(SYS_capset, &header, saved);
#endif
    }

    ObeyPermissions(const ObeyPermissions &) = delete;
    ObeyPermissions &operator=(const ObeyPermissions &) = delete;

private:
#ifdef Q_OS_LINUX
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2] {};
    bool dropped = false;
#endif
};
