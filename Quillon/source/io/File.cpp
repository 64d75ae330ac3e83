#include "Quillon/source/io/File.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <utime.h>

#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/Path.h"
#include "Quillon/source/io/SystemError.h"

namespace io {
namespace file {

namespace {

[[noreturn]] void throwError(const char* message, const std::string& path, int error)
{
    throw IOException(lang::Format(message, path, static_cast<double>(error), systemErrorText(error)));
}

bool makeFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

// The path's type bits; 0 for a missing path.
mode_t fileType(const std::string& path, const char* failure)
{
    struct ::stat status;
    if (::stat(path.c_str(), &status) == 0)
        return status.st_mode & S_IFMT;
    if (errno != ENOENT)
        throwError(failure, path, errno);
    return 0;
}

int removeEntry(const char* path, const struct ::stat*, int, struct FTW*)
{
    return ::remove(path);
}

}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

void stat(const std::string& path, struct ::stat& status)
{
    if (::stat(path.c_str(), &status) != 0)
        throwError("Failed to stat file '{0}' with errno {1} ({2})", path, errno);
}

int64_t getSize(const std::string& path)
{
    struct ::stat status;
    stat(path, status);
    return static_cast<int64_t>(status.st_size);
}

int64_t getModificationTime(const std::string& path)
{
    struct ::stat status;
    stat(path, status);
    return static_cast<int64_t>(status.st_mtime);
}

void touch(const std::string& path)
{
    if (::utime(path.c_str(), nullptr) == 0)
        return;
    if (errno != ENOENT)
        throwError("utime() failed for file '{0}' with errno {1} ({2})", path, errno);
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);
    if (descriptor < 0)
        throwError("open() failed for file '{0}' with errno {1} ({2})", path, errno);
    if (::close(descriptor) != 0)
        throwError("close() failed for file '{0}' with errno {1} ({2})", path, errno);
}

bool isDirectory(const std::string& path)
{
    return S_ISDIR(fileType(path, "Failed to check if {0} is a directory with errno {1} ({2})"));
}

bool isFile(const std::string& path)
{
    return S_ISREG(fileType(path, "Failed to check if {0} is a file with errno {1} ({2})"));
}

void createDirectory(const std::string& path, bool parents)
{
    const char* message = "Failed to create directory {0} with errno {1} ({2})";
    if (parents)
    {
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        {
            const std::string above = path.substr(0, slash);
            if (!makeFolder(above))
                throwError(message, above, errno);
        }
    }
    if (!makeFolder(path))
        throwError(message, path, errno);
}

void createParentDirectories(const std::string& path)
{
    const std::string parent = Path(path).getParent().getFullPath();
    if (!parent.empty() && !isDirectory(parent))
        createDirectory(parent, true);
}

void remove(const std::string& path)
{
    const char* message = "Failed to remove {0} with errno {1} ({2})";
    struct ::stat status;
    if (::stat(path.c_str(), &status) != 0)
        throwError(message, path, errno);
    if (S_ISREG(status.st_mode))
    {
        if (::unlink(path.c_str()) != 0)
            throwError(message, path, errno);
        return;
    }
    if (!S_ISDIR(status.st_mode))
        throwError(message, path, ENOENT);
    if (::nftw(path.c_str(), &removeEntry, 64, FTW_DEPTH | FTW_PHYS) != 0)
        throwError(message, path, errno);
}

void rename(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
    {
        const int error = errno;
        throw IOException(lang::Format("Failed to rename '{0}' to '{1}' with errno {2} ({3})", from, to,
                                       static_cast<double>(error), systemErrorText(error)));
    }
}

}
}
