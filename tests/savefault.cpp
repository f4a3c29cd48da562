// Test helper, preloaded into a program that saves: the program is killed right before its Nth
// change to a file (VARNIK_FAULT_AT=N), as a crash or a power cut would stop it there. Changes
// are writes into regular files and the calls that reserve, cut, name, rename or remove files.
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Stands in front of the C library's file calls: each function below has the name and C linkage of
// a library function, so the preloaded definition is found first. It reports the coming change to
// beforeChange() and then hands the unchanged arguments to the real function found by next(). This
// one count is shared by all of them, so N runs over writes, renames and removals together, in the
// order the program makes them.
int changes = 0;

void beforeChange()
{
    // Read once, at the first change. Without the variable nothing is counted and the program runs
    // as usual.
    static const char *const setting = std::getenv("VARNIK_FAULT_AT");
    // With VARNIK_FAULT_AT=3 two changes go through and the third is never made. Counting starts
    // at 1, so 0 or text that is no number never matches. SIGKILL cannot be caught, so no handler,
    // destructor or buffer flush tidies up afterwards.
    if (setting && ++changes == std::atoi(setting))
        std::raise(SIGKILL);
}

// Writes to the program's output and other pipes are no file changes.
void beforeWriteTo(int descriptor)
{
    struct stat status = {};
    const int saved = errno;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        beforeChange();
    // A failing fstat sets errno, which the program would otherwise see after a write that
    // succeeded.
    errno = saved;
}

template<typename Function> Function next(const char *name)
{
    // RTLD_NEXT starts the search behind this library; a plain lookup could give back the wrapper
    // itself, which would then call itself without end. The cast checks nothing, so Function has
    // to match the real signature exactly.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int descriptor, const void *data, size_t size)
{
    beforeWriteTo(descriptor);
    return next<ssize_t (*)(int, const void *, size_t)>("write")(descriptor, data, size);
}

ssize_t pwrite(int descriptor, const void *data, size_t size, off_t offset)
{
    beforeWriteTo(descriptor);
    return next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite")(
        descriptor, data, size, offset);
}

// The 64-bit offset variants are symbols of their own: a program built to call them would slip
// past the count if only the plain names were wrapped.
ssize_t pwrite64(int descriptor, const void *data, size_t size, off64_t offset)
{
    beforeWriteTo(descriptor);
    return next<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64")(
        descriptor, data, size, offset);
}

int ftruncate(int descriptor, off_t length)
{
    beforeChange();
    return next<int (*)(int, off_t)>("ftruncate")(descriptor, length);
}

int ftruncate64(int descriptor, off64_t length)
{
    beforeChange();
    return next<int (*)(int, off64_t)>("ftruncate64")(descriptor, length);
}

int posix_fallocate(int descriptor, off_t offset, off_t length)
{
    // The result is an error number, not -1 with errno, and is passed on as it is.
    beforeChange();
    return next<int (*)(int, off_t, off_t)>("posix_fallocate")(descriptor, offset, length);
}

int posix_fallocate64(int descriptor, off64_t offset, off64_t length)
{
    beforeChange();
    return next<int (*)(int, off64_t, off64_t)>("posix_fallocate64")(descriptor, offset, length);
}

int rename(const char *from, const char *to)
{
    // A kill here leaves both names as they were before the call.
    beforeChange();
    return next<int (*)(const char *, const char *)>("rename")(from, to);
}

int renameat(int fromDirectory, const char *from, int toDirectory, const char *to)
{
    beforeChange();
    return next<int (*)(int, const char *, int, const char *)>("renameat")(
        fromDirectory, from, toDirectory, to);
}

int renameat2(
    int fromDirectory, const char *from, int toDirectory, const char *to, unsigned int flags)
{
    beforeChange();
    return next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(
        fromDirectory, from, toDirectory, to, flags);
}

int link(const char *from, const char *to)
{
    beforeChange();
    return next<int (*)(const char *, const char *)>("link")(from, to);
}

int linkat(int fromDirectory, const char *from, int toDirectory, const char *to, int flags)
{
    beforeChange();
    return next<int (*)(int, const char *, int, const char *, int)>("linkat")(
        fromDirectory, from, toDirectory, to, flags);
}

int unlink(const char *name)
{
    // The count goes up before the outcome is known, so removing a name that does not exist uses
    // up a number as well.
    beforeChange();
    return next<int (*)(const char *)>("unlink")(name);
}

int unlinkat(int directory, const char *name, int flags)
{
    beforeChange();
    return next<int (*)(int, const char *, int)>("unlinkat")(directory, name, flags);
}
}
