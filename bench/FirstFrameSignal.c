/* A library preloaded into a program that presents by reading its frame back (the player headless,
 * bare-egl-loop): glReadPixels passes through, and the first read of a whole frame of
 * FIRST_FRAME_WIDTH x FIRST_FRAME_HEIGHT pixels, once it has returned, writes the monotonic clock's
 * nanoseconds and the CPU nanoseconds the process has used (all its threads), 8 bytes each, to the
 * file descriptor FIRST_FRAME_FD. A benchmark reads them to time a program's start to its first
 * presented frame, whatever the program does after it.
 *
 *     LD_PRELOAD=libfirst-frame-signal.so FIRST_FRAME_FD=5 FIRST_FRAME_WIDTH=960 FIRST_FRAME_HEIGHT=640 player ...
 */
#define _GNU_SOURCE
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);

static int s_Signalled = 0;

static int Setting(const char* name)
{
    const char* value = getenv(name);
    return value != NULL ? atoi(value) : -1;
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels)
{
    static ReadPixels real = NULL;
    if (real == NULL)
        real = (ReadPixels)dlsym(RTLD_NEXT, "glReadPixels");
    if (real != NULL)
        real(x, y, width, height, format, type, pixels);
    if (s_Signalled || width != Setting("FIRST_FRAME_WIDTH") || height != Setting("FIRST_FRAME_HEIGHT"))
        return;
    s_Signalled = 1;
    const int fd = Setting("FIRST_FRAME_FD");
    if (fd < 0)
        return;
    struct timespec now, used;
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    const int64_t nanoseconds[2] = {(int64_t)now.tv_sec * 1000000000 + now.tv_nsec,
                                    (int64_t)used.tv_sec * 1000000000 + used.tv_nsec};
    if (write(fd, nanoseconds, sizeof nanoseconds) != (ssize_t)sizeof nanoseconds)
        return;
    close(fd);
}
