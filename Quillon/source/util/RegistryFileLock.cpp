#include "Quillon/source/util/RegistryFileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/SystemError.h"

namespace util {

const char* const RegistryFileLock::FileName = "quillon.registry.lock";

bool RegistryFileLock::acquire(std::string& problem)
{
    release();
    const std::string path = io::pathBelow(io::getAppDataPath(), FileName).getFullPath();
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
    {
        const int error = errno;
        problem = "cannot open " + path + ": " + io::systemErrorText(error);
        return false;
    }
    int result = 0;
    do
        result = ::flock(descriptor, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        const int error = errno;
        problem = "cannot lock " + path + ": " + io::systemErrorText(error);
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

void RegistryFileLock::release()
{
    if (m_descriptor < 0)
        return;
    // Closing the only descriptor of the open file releases its lock.
    ::close(m_descriptor);
    m_descriptor = -1;
}

}
