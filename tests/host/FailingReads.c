// A disk that fails under one file, for whole runs of the host: loaded with LD_PRELOAD, it lets
// the reads of the file whose path ends in TV_FAIL_FILE succeed TV_FAIL_AFTER times (counted
// from its TV_FAIL_OPEN-th opening, 1 when unset) and fails every read after with the error
// TV_FAIL_ERRNO (a number, EIO when unset). With TV_FAIL_OPEN_ERRNO, the TV_FAIL_OPEN-th opening
// itself and every one after fail with that error instead (the file gone or made unreadable
// after the host's start check). Every other file reads as usual.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long g_opens;
static long g_reads;

static long Setting(const char* name, long fallback)
{
    const char* text = getenv(name);
    return text && *text ? strtol(text, NULL, 10) : fallback;
}

static int IsFailingPath(const char* path)
{
    const char* suffix = getenv("TV_FAIL_FILE");
    if (!suffix || !*suffix || !path)
        return 0;
    const size_t n = strlen(path);
    const size_t m = strlen(suffix);
    return n >= m && strcmp(path + n - m, suffix) == 0;
}

static int IsFailingFd(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    return IsFailingPath(path);
}

// Whether this read of fd fails.
static int Fails(int fd)
{
    if (!IsFailingFd(fd) || g_opens < Setting("TV_FAIL_OPEN", 1))
        return 0;
    return ++g_reads > Setting("TV_FAIL_AFTER", 0);
}

static void NoteOpen(const char* path, int fd)
{
    if (fd >= 0 && IsFailingPath(path))
        ++g_opens;
}

int open64(const char* path, int flags, ...)
{
    static int (*real)(const char*, int, ...);
    if (!real)
        real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (IsFailingPath(path) && Setting("TV_FAIL_OPEN_ERRNO", 0) != 0 &&
        g_opens + 1 >= Setting("TV_FAIL_OPEN", 1)) {
        errno = (int)Setting("TV_FAIL_OPEN_ERRNO", 0);
        return -1;
    }
    const int fd = real(path, flags, mode);
    NoteOpen(path, fd);
    return fd;
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset)
{
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread64");
    if (Fails(fd)) {
        errno = (int)Setting("TV_FAIL_ERRNO", EIO);
        return -1;
    }
    return real(fd, buf, count, offset);
}
