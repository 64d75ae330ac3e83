/*
 * Streams a source file through a 64 KiB stack buffer into an AtomicFile that the caller has
 * opened; the commit stays with the caller.
 */
#include "Platform/Files/CopyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace files
{
bool CopyInto(const std::string& source, AtomicFile& file, FileError& error)
{
    const int descriptor = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = FileError{FileStep::Open, errno};
        return false;
    }
    char chunk[64 * 1024];
    bool copied = true;
    for (;;)
    {
        const ssize_t count = ::read(descriptor, chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
        {
            error = FileError{FileStep::Open, errno};
            copied = false;
            break;
        }
        // A count of 0 is the end of the source and leaves `copied` true. A refused Write makes it
        // false without touching `error`, so the caller must then look in the file's Error.
        if (count == 0 || !(copied = file.Write(chunk, static_cast<size_t>(count))))
            break;
    }
    ::close(descriptor);
    return copied;
}
}  // namespace files
