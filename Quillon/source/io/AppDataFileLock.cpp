#include "Quillon/source/io/AppDataFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/SystemError.h"

namespace io {

AppDataFileLock::AppDataFileLock(const std::string& name)
{
    const std::string path = pathBelow(getAppDataPath(), name).getFullPath();
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
    {
        const int error = errno;
        throw IOException(lang::Format("Cannot open the lock file {0}: {1}", path, systemErrorText(error)));
    }
    int result = 0;
    do
        result = ::flock(descriptor, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        const int error = errno;
        ::close(descriptor);
        throw IOException(lang::Format("Cannot lock {0}: {1}", path, systemErrorText(error)));
    }
    m_descriptor = descriptor;
}

AppDataFileLock::~AppDataFileLock()
{
    // Closing the only descriptor of the open file releases its lock.
    ::close(m_descriptor);
}

}
