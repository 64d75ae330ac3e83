#include "Platform/Files/LinkIntoPlace.h"

#include <cerrno>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Files/FileNames.h"

namespace files
{
namespace
{
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

bool LinkIntoPlace(const std::string& existing, const std::string& path, FileError& error)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt)
    {
        const std::string temporary = TemporaryNameOf(path);
        if (::link(existing.c_str(), temporary.c_str()) != 0)
        {
            if (errno == EEXIST)
                continue;
            return Fail(error, FileStep::Publish, errno);
        }
        struct stat linked {};
        const bool known = ::lstat(temporary.c_str(), &linked) == 0;
        if (::rename(temporary.c_str(), path.c_str()) != 0)
        {
            const int renameError = errno;
            ::unlink(temporary.c_str());
            return Fail(error, FileStep::Publish, renameError);
        }
        // A rename onto another name of the same file does nothing and leaves the temporary name;
        // a name of another file there now is not ours to remove.
        struct stat left {};
        if (known && ::lstat(temporary.c_str(), &left) == 0 && SameFile(left, linked))
            ::unlink(temporary.c_str());
        return true;
    }
    return Fail(error, FileStep::Publish, EEXIST);
}
}  // namespace files
