#include "Quillon/source/io/AppDataFileLock.h"

#include <cerrno>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/SystemError.h"

namespace io {

AppDataFileLock::AppDataFileLock(const std::string& name)
{
    const std::string path = pathBelow(getAppDataPath(), name).getFullPath();
    if (m_lock.Acquire(path))
        return;
    const files::FileError& error = m_lock.Error();
    if (error.step == files::FileStep::Lock && error.error == EWOULDBLOCK)
        throw IOException(lang::Format("Cannot lock {0}: another process holds it", path));
    const char* message = error.step == files::FileStep::Open ? "Cannot open the lock file {0}: {1}" : "Cannot lock {0}: {1}";
    throw IOException(lang::Format(message, path, systemErrorText(error.error)));
}

AppDataFileLock::~AppDataFileLock() = default;

}
